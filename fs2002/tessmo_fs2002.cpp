// Start-up of the FS2002 edition.
#include <windows.h>

#include <exception>

#include "SystemCodePage.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "toolkit/Application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    UseSystemCodePage();
    Application.Initialize();
    Application.Title = "Setup Tool";
    Application.CreateForm(MainF);
    // The dialogs read what the main window's constructor set (the language).
    Application.CreateForm(Form2);
    Application.CreateForm(Form3, MainF->AddonPath);
    Application.Run();
  } catch (const std::exception& error) {
    Application.ShowException(error);
  }
  return 0;
}
