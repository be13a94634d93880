// Start-up of the FS2002 edition.
#include <windows.h>

#include "DllSearch.h"
#include "SystemCodePage.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "toolkit/Application.h"

// The program's first code, ahead of wWinMain and of the C runtime's own
// start-up, which already has the system load DLLs by name (the stack
// canary's seed comes from the crypto provider). 101 is the first priority a
// program may give; constructors without one run after it.
__attribute__((constructor(101))) static void LimitDllSearchFirst() { LimitDllSearchToSystemFolder(); }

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
  } catch (...) {
    Application.HandleException();
  }
  return 0;
}
