#pragma once
// The FS2002 edition's facility-data actions as the end-to-end tests drive
// them: the program run from a folder of its own beside the stub installer,
// the airport dialog, the boxes, and what the installer recorded.
#include <sstream>
#include <string>
#include <vector>

#include "CheckListDriver.h"
#include "DiskFiles.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {

inline constexpr char kOriginal[] = "facility data as the simulator shipped it";

inline int ActionButton(FacilityAction action) { return action == FacilityAction::Register ? IdAction3 : IdAction4; }

// One start of the stub installer, as it recorded it.
struct InstallerRun {
  std::string args;
  std::string cwd;
};

// The records of the stub's log; only whole records count.
inline std::vector<InstallerRun> InstallerRuns(const std::wstring& log) {
  std::vector<InstallerRun> runs;
  std::istringstream lines(ReadBytes(log).value_or(""));
  InstallerRun run;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("args ", 0) == 0) run.args = line.substr(5);
    if (line.rfind("cwd ", 0) == 0) run.cwd = line.substr(4);
    if (line == "end") runs.push_back(run);
  }
  return runs;
}

// The parameters the installer must get for RJCC alone: RJCJ follows it.
inline std::string RjccAloneParameters(FacilityAction action) {
  return action == FacilityAction::Register ? "New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCJ.TXT"
                                            : "Org\\RJCC.TXT Org\\RJCJ.TXT";
}

// The FS2002 edition installed and started from a folder of its own, with
// what lies beside it: New\ and Org\ with the eleven text files each, and the
// stub installer as Quorvane.exe. The simulator folder holds japanafd.bgl.
// A test changes this world in Arrange before the program starts.
class FacilityTest : public UiTest {
 protected:
  void Arrange(Language language) {
    this->language = language;
    sandbox.InstallBoth(Edition::Fs2002, language);
    const std::wstring& program = sandbox.ProgramFolder();
    for (const wchar_t* folder : {L"\\New", L"\\Org"}) {
      MakeFolders(program + folder);
      WriteBytes(program + folder + L"\\AFCAD1_RJCC.TXT", "text file of the vendor's");
    }
    ASSERT_FALSE(StubInstallerPath().empty()) << "the stub installer's path was not given (--installer=PATH)";
    ASSERT_TRUE(CopyFileW(StubInstallerPath().c_str(), Installer().c_str(), FALSE)) << "cannot copy the stub";
    MakeFolders(SceneryFolder());
    WriteBytes(AfdFile(), kOriginal);
  }

  void Start() {
    main = StartCopyToMainWindow(run, Edition::Fs2002);
    ASSERT_TRUE(main);
    idle = EnabledStatesOf(main);
  }


 public:
  // Where things lie, for the cases' own arrangements.
  std::wstring SceneryFolder() const { return sandbox.SimulatorFolder() + L"\\Scenedb\\AFDFILES\\scenery"; }
  std::wstring AfdFile() const { return SceneryFolder() + L"\\japanafd.bgl"; }
  std::wstring OrgFile() const { return SceneryFolder() + L"\\japanafd.MV_ORG"; }
  std::wstring BakFile() const { return SceneryFolder() + L"\\japanafd.MV_BAK"; }
  std::wstring Installer() { return sandbox.ProgramFolder() + L"\\Quorvane.exe"; }
  std::wstring InstallerLog() { return sandbox.ProgramFolder() + L"\\Quorvane.log"; }

 protected:
  // Opens the action's dialog, checks the items marked '1' in `items` (item 0
  // first) or, with `allBox`, the all-box, and presses OK.
  void Choose(FacilityAction action, const char* items, bool allBox = false) {
    Click(Control(main, ActionButton(action)));
    HWND dialog = WaitForTopLevel(run->pid(), L"TForm2");
    ASSERT_TRUE(dialog) << "the airport dialog did not open";
    HWND list = Control(dialog, IdAirportList);
    if (allBox) {
      ASSERT_TRUE(ClickNow(Control(dialog, IdAirportAll)));
    }
    for (int i = 0; items[i]; ++i) {
      if (items[i] == '1') {
        ASSERT_TRUE(ClickItemCheckBox(list, i)) << "item " << i;
      }
    }
    Click(Control(dialog, IdAirportOk));
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog); })) << "the dialog did not close";
  }

  // Waits for the action's box with that message, checks it and presses `answer`.
  void ExpectBox(FacilityAction action, FacilityMessage message, int answer = IDOK) {
    SCOPED_TRACE(std::string("expecting the box ") + Name(message));
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no box";
    const Message& expected = FacilityBox(action, message);
    EXPECT_TEXT(box->text, BoxText(expected, language));
    EXPECT_TEXT(box->caption, BoxCaption(expected, language));
    EXPECT_EQ(box->buttons, BoxButtons(expected));
    EXPECT_FALSE(box->owner) << "the tool's boxes have no owner window";
    Answer(*box, answer);
    // Gone before anything looks for the next box.
    ASSERT_TRUE(WaitUntil([&] { return !IsVisible(box->window); })) << "the box did not close";
  }

  // The question box is up and the main window busy; `answer` is pressed.
  void AnswerQuestion(FacilityAction action, int answer) {
    const auto question = WaitForMessageBox(run->pid());
    ASSERT_TRUE(question) << "no question";
    const EnabledStates allDisabled{false, false, false, false, {false, false, false, false}};
    EXPECT_EQ(EnabledStatesOf(main), allDisabled) << "the main window must be busy while it asks";
    ExpectBox(action, FacilityMessage::Question, answer);
  }

  // The action is over: the main window is idle again and no box is left.
  void ExpectIdle() {
    EXPECT_TRUE(WaitUntil([&] { return EnabledStatesOf(main) == idle && IsEnabled(main); }))
        << "main window controls: " << EnabledStatesOf(main) << ", before: " << idle;
    EXPECT_FALSE(FindMessageBox(run->pid())) << "a box is left open";
  }

  std::vector<InstallerRun> WaitForInstallerRuns(size_t count) {
    std::vector<InstallerRun> runs;
    WaitUntil([&] { return (runs = InstallerRuns(InstallerLog())).size() >= count; });
    return runs;
  }

  // The installer was not started: no record appears, even a little later.
  void ExpectNoInstallerRun() {
    EXPECT_TRUE(NeverWithin([&] { return IsFile(InstallerLog()); }, 700ms)) << "the installer was started";
  }

  Language language = Language::English;
  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
  EnabledStates idle{};
};

}  // namespace ui
