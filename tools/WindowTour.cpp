// Saves a picture of every window of both programs in both languages, at
// 100 % and at 150 % display scale (144 DPI), for the README and for a
// person to look at:
//   window_tour --fs2002=PATH --fs2004=PATH --simulator=PATH --out=FOLDER
// It drives the real programs in a sandbox, as the end-to-end tests do, and
// reads the pictures off the screen as 24-bit BMP files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "CheckListDriver.h"
#include "ControlIds.h"
#include "Deadline.h"
#include "Editions.h"
#include "Picture.h"
#include "ProgramUnderTest.h"
#include "RunningSimulator.h"
#include "Sandbox.h"
#include "Text.h"
#include "WindowDriver.h"

namespace {

using namespace ui;

std::wstring outFolder;

bool SavePicture(HWND window, const std::string& name) {
  const bool saved = SaveWindowPicture(window, outFolder + L"\\" + Wide(name) + L".bmp");
  std::printf("%s %s\n", saved ? "saved" : "FAILED", name.c_str());
  return saved;
}

// The display scale of the pictures being taken; those at another scale
// than 100 % carry it in their names.
int tourDpi = 96;

std::string Stem(Edition edition, Language language) {
  return std::string(edition == Edition::Fs2002 ? "fs2002" : "fs2004") + "-" +
         (language == Language::Japanese ? "ja" : "en");
}

// A picture's name: the window's, then the scale where it is not 100 %.
std::string Named(Edition edition, Language language, const char* window) {
  const std::string name = Stem(edition, language) + "-" + window;
  return tourDpi == 96 ? name : name + "-" + std::to_string(tourDpi) + "dpi";
}

bool TourMainAndSupport(Edition edition, Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  sandbox.InstallBoth(edition, language);
  ProgramUnderTest run(edition);
  HWND main = run.WaitForMainWindow();
  if (!main) return false;
  bool ok = SavePicture(main, Named(edition, language, "main"));
  Click(Control(main, IdButtonSupport));
  if (HWND support = WaitForTopLevel(run.pid(), L"TForm3")) {
    ok = SavePicture(support, Named(edition, language, "support")) && ok;
    Click(Control(support, IdSupportOk));
  } else {
    ok = false;
  }
  PostClose(main);
  return run.WaitForExit().has_value() && ok;
}

// The FS2002 edition's airport selection dialog, opened for a register, with
// New Chitose checked as a user would.
bool TourAirportDialog(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  sandbox.InstallBoth(Edition::Fs2002, language);
  ProgramUnderTest run(Edition::Fs2002);
  HWND main = run.WaitForMainWindow();
  if (!main) return false;
  Click(Control(main, IdAction3));
  HWND dialog = WaitForTopLevel(run.pid(), L"TForm2");
  if (!dialog) return false;
  bool ok = ClickItemCheckBox(Control(dialog, IdAirportList), 2);
  ok = SavePicture(dialog, Named(Edition::Fs2002, language, "airports")) && ok;
  Click(Control(dialog, IdAirportCancel));
  PostClose(main);
  return run.WaitForExit().has_value() && ok;
}

bool TourAddonMissing(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  sandbox.UseLanguage(language);
  ProgramUnderTest run(Edition::Fs2004);
  const auto box = WaitForMessageBox(run.pid());
  if (!box) return false;
  const bool ok = SavePicture(box->window, Named(Edition::Fs2004, language, "addon-missing"));
  Answer(*box, IDOK);
  return run.WaitForExit().has_value() && ok;
}

// The warning an action shows while the simulator runs from the chosen folder
// (the stand-in for it shows a window of the simulator's class), over the FS2004 edition's
// registration of the scenery library.
bool TourSimulatorRunning(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  sandbox.InstallBoth(Edition::Fs2004, language);
  RunningSimulator simulator(Edition::Fs2004, sandbox.SimulatorFolder());
  bool ok = simulator.IsUp();
  ProgramUnderTest run(Edition::Fs2004);
  HWND main = run.WaitForMainWindow();
  ok = main && ok;
  if (ok) {
    Click(Control(main, IdAction1));
    if (const auto question = WaitForMessageBox(run.pid())) {
      Answer(*question, IDYES);
      WaitUntil([&] { return !IsVisible(question->window); });
      if (const auto warning = WaitForMessageBox(run.pid())) {
        ok = SavePicture(warning->window, Named(Edition::Fs2004, language, "simulator-running"));
        Answer(*warning, IDCANCEL);
      } else {
        ok = false;
      }
    } else {
      ok = false;
    }
    PostClose(main);
    ok = run.WaitForExit().has_value() && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--fs2002=", 9) == 0)
      SetProgramPath(Edition::Fs2002, ToWindowsPath(argv[i] + 9));
    else if (std::strncmp(argv[i], "--fs2004=", 9) == 0)
      SetProgramPath(Edition::Fs2004, ToWindowsPath(argv[i] + 9));
    else if (std::strncmp(argv[i], "--simulator=", 12) == 0)
      SetStubSimulatorPath(ToWindowsPath(argv[i] + 12));
    else if (std::strncmp(argv[i], "--out=", 6) == 0)
      outFolder = ToWindowsPath(argv[i] + 6);
  }
  if (ProgramPath(Edition::Fs2002).empty() || ProgramPath(Edition::Fs2004).empty() ||
      StubSimulatorPath().empty() || outFolder.empty()) {
    std::fprintf(stderr, "usage: window_tour --fs2002=PATH --fs2004=PATH --simulator=PATH --out=FOLDER\n");
    return 2;
  }
  BecomeDpiAware();
  CreateDirectoryW(outFolder.c_str(), nullptr);
  bool ok = true;
  for (int dpi : {96, 144}) {
    tourDpi = dpi;
    for (Edition edition : {Edition::Fs2002, Edition::Fs2004})
      for (Language language : {Language::English, Language::Japanese})
        ok = TourMainAndSupport(edition, language) && ok;
    for (Language language : {Language::English, Language::Japanese}) ok = TourAirportDialog(language) && ok;
    for (Language language : {Language::English, Language::Japanese}) ok = TourAddonMissing(language) && ok;
    for (Language language : {Language::English, Language::Japanese}) ok = TourSimulatorRunning(language) && ok;
  }
  return ok ? 0 : 1;
}
