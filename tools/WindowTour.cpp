// Saves a picture of every window and every kind of box of both programs in
// both languages, at 100 % and at 150 % display scale (144 DPI), for the
// guides, the README and a person to look at:
//   window_tour --fs2002=PATH --fs2004=PATH --simulator=PATH --out=FOLDER
// It drives the real programs as the end-to-end tests do, on folders where a
// user's machine has them (a test's sandbox path in a guide would puzzle its
// reader), and reads the pictures off the screen as 24-bit BMP files.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "CheckListDriver.h"
#include "DiskFiles.h"
#include "ControlIds.h"
#include "Deadline.h"
#include "Editions.h"
#include "Picture.h"
#include "ProgramUnderTest.h"
#include "RunningSimulator.h"
#include "Sandbox.h"
#include "Text.h"
#include "VirtualizedFolder.h"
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

// The simulator and the add-on where their installers put them, made for one
// picture and removed after it, with the registry pointing at them as the
// installers leave it (the simulator's folder with a trailing backslash).
class UsersFolders {
 public:
  UsersFolders(Sandbox& sandbox, Edition edition, Language language)
      : simulator_(std::wstring(L"C:\\Program Files (x86)\\Microsoft Games\\") +
                   (edition == Edition::Fs2002 ? L"Flight Simulator 2002" : L"Flight Simulator 9")),
        addon_(L"C:\\Program Files (x86)\\Mirtaval\\Harvolen4") {
    Make(simulator_);
    Make(addon_);
    sandbox.UseLanguage(language);
    sandbox.SetAddonKey(addon_);
    sandbox.SetSimulatorKey(edition, simulator_ + L"\\");
  }
  ~UsersFolders() {
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) DeleteFolderTree(*folder);
  }
  UsersFolders(const UsersFolders&) = delete;
  UsersFolders& operator=(const UsersFolders&) = delete;

  const std::wstring& Simulator() const { return simulator_; }
  const std::wstring& Addon() const { return addon_; }

  // A file in one of the folders (which are made when missing); it goes with them.
  void Write(const std::wstring& path, const std::string& bytes) {
    Make(path.substr(0, path.find_last_of(L'\\')));
    WriteBytes(path, bytes);
  }

 private:
  // Each missing folder on the way, remembered so that only those go again.
  void Make(const std::wstring& folder) {
    for (size_t at = folder.find(L'\\', 3); ; at = folder.find(L'\\', at + 1)) {
      const std::wstring part = folder.substr(0, at);
      if (!IsFolder(part) && CreateDirectoryW(part.c_str(), nullptr)) made_.push_back(part);
      if (at == std::wstring::npos) break;
    }
  }

  std::wstring simulator_;
  std::wstring addon_;
  std::vector<std::wstring> made_;
};

bool TourMainAndSupport(Edition edition, Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  UsersFolders folders(sandbox, edition, language);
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
  UsersFolders folders(sandbox, Edition::Fs2002, language);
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

// Clicks the registration of the scenery library, answers its question Yes,
// takes a picture of the box that follows and answers that.
bool PictureOfBoxAfterRegisterYes(ProgramUnderTest& run, HWND main, const std::string& name, int answer) {
  Click(Control(main, IdAction1));
  const auto question = WaitForMessageBox(run.pid());
  if (!question) return false;
  Answer(*question, IDYES);
  WaitUntil([&] { return !IsVisible(question->window); });
  const auto box = WaitForMessageBox(run.pid());
  if (!box) return false;
  const bool ok = SavePicture(box->window, name);
  Answer(*box, answer);
  return ok;
}

// The warning an action shows while the simulator runs, over the FS2004
// edition's registration of the scenery library. The stand-in for the
// simulator (a window of its class) runs as the simulator's program in the
// simulator's folder, as the real one would.
bool TourSimulatorRunning(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  UsersFolders folders(sandbox, Edition::Fs2004, language);
  RunningSimulator simulator(Edition::Fs2004, folders.Simulator());
  ProgramUnderTest run(Edition::Fs2004);
  HWND main = run.WaitForMainWindow();
  if (!main) return false;
  const bool ok = simulator.IsUp() &&
                  PictureOfBoxAfterRegisterYes(run, main, Named(Edition::Fs2004, language, "simulator-running"), IDCANCEL);
  PostClose(main);
  return run.WaitForExit().has_value() && ok;
}

// The question before an action and the completion box after it: the FS2004
// edition registers one airport of the add-on in a small scenery library.
bool TourRegistration(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  UsersFolders folders(sandbox, Edition::Fs2004, language);
  folders.Write(folders.Simulator() + L"\\scenery.cfg",
                "[General]\r\nTitle=FS9 World Scenery\r\nDescription=FS9 Scenery Data\r\nClean_on_Exit=TRUE\r\n\r\n"
                "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n"
                "Required=TRUE\r\n\r\n");
  folders.Write(folders.Addon() + L"\\Addon Scenery\\Mirtaval\\RJGG\\Scenery\\RJGG.bgl", std::string(64, '\0'));
  ProgramUnderTest run(Edition::Fs2004);
  HWND main = run.WaitForMainWindow();
  if (!main) return false;
  bool ok = false;
  Click(Control(main, IdAction1));
  if (const auto question = WaitForMessageBox(run.pid())) {
    ok = SavePicture(question->window, Named(Edition::Fs2004, language, "question"));
    Answer(*question, IDYES);
    WaitUntil([&] { return !IsVisible(question->window); });
    if (const auto done = WaitForMessageBox(run.pid())) {
      ok = SavePicture(done->window, Named(Edition::Fs2004, language, "completed")) && ok;
      Answer(*done, IDOK);
    } else {
      ok = false;
    }
  }
  PostClose(main);
  return run.WaitForExit().has_value() && ok;
}

// The warning that the tool and the simulator would see two different
// scenery.cfg files, over the FS2004 edition's registration: a copy of
// scenery.cfg in the user's VirtualStore, where a simulator started normally
// reads it; Wine runs the tool as administrator.
bool TourSeparateViews(Language language) {
  Sandbox sandbox;
  sandbox.UseDpi(tourDpi);
  UsersFolders folders(sandbox, Edition::Fs2004, language);
  const std::string library = "[General]\r\nTitle=FS9 World Scenery\r\n\r\n";
  folders.Write(folders.Simulator() + L"\\scenery.cfg", library);
  folders.Write(VirtualStoreCopyOf(folders.Simulator() + L"\\scenery.cfg"), library);
  ProgramUnderTest run(Edition::Fs2004);
  HWND main = run.WaitForMainWindow();
  if (!main) return false;
  const bool ok = PictureOfBoxAfterRegisterYes(run, main, Named(Edition::Fs2004, language, "separate-views"), IDNO);
  PostClose(main);
  return run.WaitForExit().has_value() && ok;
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
    for (Language language : {Language::English, Language::Japanese}) ok = TourRegistration(language) && ok;
    for (Language language : {Language::English, Language::Japanese}) ok = TourSeparateViews(language) && ok;
  }
  return ok ? 0 : 1;
}
