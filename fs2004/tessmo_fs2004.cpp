// Start-up of the FS2004 edition.
#include <windows.h>

#include <exception>

#include "SystemCodePage.h"
#include "Unit1.h"
#include "Unit3.h"
#include "toolkit/Application.h"

// The code page is set before any form is built. Form3 reads MainF's AddonPath, so MainF must be
// created first. A std::exception is shown and 0 is still returned.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  try {
    UseSystemCodePage();
    Application.Initialize();
    Application.Title = "Setup Tool";
    Application.CreateForm(MainF);
    Application.CreateForm(Form3, MainF->AddonPath);
    Application.Run();
  } catch (const std::exception& error) {
    Application.ShowException(error);
  }
  return 0;
}
