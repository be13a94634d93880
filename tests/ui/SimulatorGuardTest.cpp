// No action changes a file while Flight Simulator runs from the folder it
// works on. A stand-in, copied there under the simulator's name, shows a
// window of the simulator's class; each action, after the user's Yes to its
// first question and again just before its first change, warns with Retry
// and Cancel for as long as that window is there. Cancel (or the close box)
// ends the action with nothing read, written or started; Retry once the
// stand-in has ended lets the action run as usual. The same stand-in run
// from another folder does not stop anything.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "CheckListDriver.h"
#include "DiskFiles.h"
#include "FacilityFixture.h"
#include "RunningSimulator.h"
#include "Messages.h"
#include "UiTest.h"

namespace ui {
namespace {

// ---------------------------------------------------------------------------
// The six actions, the scenery ones in both editions.

enum class Action { RegisterScenery, DeleteScenery, RegisterFacility, RestoreFacility, AddTraffic, RemoveTraffic };

struct GuardCase {
  const char* name;
  Edition edition;
  Action action;
  Language language;
};

std::ostream& operator<<(std::ostream& out, const GuardCase& c) { return out << c.name; }

const GuardCase kGuardCases[] = {
    {"RegisterScenery2", Edition::Fs2002, Action::RegisterScenery, Language::English},
    {"DeleteScenery2", Edition::Fs2002, Action::DeleteScenery, Language::Japanese},
    {"RegisterScenery4", Edition::Fs2004, Action::RegisterScenery, Language::Japanese},
    {"DeleteScenery4", Edition::Fs2004, Action::DeleteScenery, Language::English},
    {"RegisterFacility", Edition::Fs2002, Action::RegisterFacility, Language::Japanese},
    {"RestoreFacility", Edition::Fs2002, Action::RestoreFacility, Language::English},
    {"AddTraffic", Edition::Fs2004, Action::AddTraffic, Language::English},
    {"RemoveTraffic", Edition::Fs2004, Action::RemoveTraffic, Language::Japanese},
};

const std::string kLibrary =
    "[General]\r\nTitle=FS Scenery\r\n\r\n"
    "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\Base\r\nLayer=1\r\nActive=TRUE\r\n\r\n";
const std::string kTrafficSource = "traffic file of the add-on";
const std::string kTrafficInPlace = "traffic file in the simulator";

// Every file below a folder with its bytes (nullopt: could not be read).
using Snapshot = std::map<std::wstring, std::optional<std::string>>;

void AddTree(Snapshot& snapshot, const std::wstring& folder) {
  for (const auto& name : NamesIn(folder)) {
    const std::wstring path = folder + L"\\" + name;
    if (IsFolder(path))
      AddTree(snapshot, path);
    else
      snapshot[path] = ReadBytes(path);
  }
}

class SimulatorRunningTest : public UiTest {
 protected:
  void Arrange(const GuardCase& c) {
    guard = c;
    sandbox.InstallBoth(c.edition, c.language);
    WriteBytes(InSimulator(L"\\scenery.cfg"), kLibrary);
    // The add-on's RJGG scenery, in both catalogues.
    WriteBytes(sandbox.AddonFolder() + L"\\Addon Scenery\\Mirtaval\\RJGG\\Scenery\\sample.bgl", "BGL");
    switch (c.action) {
      case Action::RegisterFacility:
      case Action::RestoreFacility:
        for (const wchar_t* folder : {L"\\New", L"\\Org"}) MakeFolders(sandbox.ProgramFolder() + folder);
        ASSERT_FALSE(StubInstallerPath().empty()) << "--installer=PATH not given";
        ASSERT_TRUE(CopyFileW(StubInstallerPath().c_str(), Installer().c_str(), FALSE));
        WriteBytes(AfdFile(), kOriginal);
        break;
      case Action::AddTraffic:
        sandbox.SetTrafficKey();
        WriteBytes(TrafficSource(), kTrafficSource);
        MakeFolders(InSimulator(L"\\Scenery\\World\\scenery"));
        break;
      case Action::RemoveTraffic: WriteBytes(TrafficTarget(), kTrafficInPlace); break;
      default: break;
    }
  }

  void Start() {
    main = StartCopyToMainWindow(run, guard.edition);
    ASSERT_TRUE(main);
  }

  std::wstring InSimulator(const wchar_t* path) const { return sandbox.SimulatorFolder() + path; }
  std::wstring AfdFile() const { return InSimulator(L"\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl"); }
  std::wstring Installer() { return sandbox.ProgramFolder() + L"\\Quorvane.exe"; }
  std::wstring InstallerLog() { return sandbox.ProgramFolder() + L"\\Quorvane.log"; }
  std::wstring TrafficSource() { return sandbox.ProgramFolder() + L"\\Traffic\\Traffic_Harvo4.bgl"; }
  std::wstring TrafficTarget() const { return InSimulator(L"\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl"); }

  bool IsFacility() const {
    return guard.action == Action::RegisterFacility || guard.action == Action::RestoreFacility;
  }
  FacilityAction Facility() const {
    return guard.action == Action::RegisterFacility ? FacilityAction::Register : FacilityAction::Restore;
  }

  // The file the action would open first once past the guard: held without
  // sharing, any read of it would end in an error box.
  std::wstring FirstFileRead() {
    switch (guard.action) {
      case Action::RegisterScenery:
      case Action::DeleteScenery: return InSimulator(L"\\scenery.cfg");
      case Action::RegisterFacility:
      case Action::RestoreFacility: return AfdFile();
      case Action::AddTraffic: return TrafficSource();
      case Action::RemoveTraffic: return TrafficTarget();
    }
    return {};
  }

  const Message& Question() const {
    switch (guard.action) {
      case Action::RegisterScenery: return kRegisterQuestion;
      case Action::DeleteScenery: return kDeleteQuestion;
      case Action::RegisterFacility:
      case Action::RestoreFacility: return FacilityBox(Facility(), FacilityMessage::Question);
      case Action::AddTraffic: return kTrafficAddQuestion;
      case Action::RemoveTraffic: return kTrafficRemoveQuestion;
    }
    return kRegisterQuestion;
  }

  // The box that ends the action when it runs to its end.
  const Message& Completion() const {
    switch (guard.action) {
      case Action::RegisterScenery: return kRegisterDone;
      case Action::DeleteScenery: return kDeleteDone;
      case Action::RegisterFacility:
      case Action::RestoreFacility: return FacilityBox(Facility(), FacilityMessage::Completion);
      case Action::AddTraffic: return kTrafficAdded;
      case Action::RemoveTraffic: return kTrafficRemoved;
    }
    return kRegisterDone;
  }

  int Button() const {
    switch (guard.action) {
      case Action::RegisterScenery: return IdAction1;
      case Action::DeleteScenery: return IdAction2;
      case Action::RegisterFacility:
      case Action::AddTraffic: return IdAction3;
      case Action::RestoreFacility:
      case Action::RemoveTraffic: return IdAction4;
    }
    return 0;
  }

  // Clicks the action's button, chooses RJCC in the airport dialog where
  // there is one, and answers Yes to the first question.
  void Begin() {
    Click(Control(main, Button()));
    if (IsFacility()) {
      HWND dialog = WaitForTopLevel(run->pid(), L"TForm2");
      ASSERT_TRUE(dialog) << "the airport dialog did not open";
      ASSERT_TRUE(ClickItemCheckBox(Control(dialog, IdAirportList), 2));
      Click(Control(dialog, IdAirportOk));
      ASSERT_TRUE(WaitUntil([&] { return !IsVisible(dialog); })) << "the dialog did not close";
    }
    const auto question = WaitForMessageBox(run->pid());
    ASSERT_TRUE(question) << "no question";
    EXPECT_TEXT(question->text, BoxText(Question(), guard.language));
    Answer(*question, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(question->window) || !IsVisible(question->window); }));
  }

  // The warning is up, ownerless, over a busy window; `button` is pressed
  // (0: the close box), after `meanwhile` has run.
  void ExpectWarning(int button, const std::function<void()>& meanwhile = {}) {
    const auto box = WaitForMessageBox(run->pid());
    ASSERT_TRUE(box) << "no warning about the running simulator";
    EXPECT_TEXT(box->text, BoxText(SimulatorRunning(guard.edition), guard.language));
    EXPECT_TEXT(box->caption, BoxCaption(SimulatorRunning(guard.edition), guard.language));
    EXPECT_EQ(box->buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    EXPECT_FALSE(box->owner) << "the tool's boxes have no owner window";
    EXPECT_EQ(EnabledActionCount(main), 0) << "the window must be busy while the warning is up";
    if (meanwhile) meanwhile();
    if (button == 0)
      PressCloseBox(box->window);
    else
      Answer(*box, button);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box->window) || !IsVisible(box->window); }))
        << "the warning did not close";
  }

  // The action is over: no box, even a little later, and the window idle.
  void ExpectEndedQuietly() {
    const bool noBox = NeverWithin([&] { return FindMessageBox(run->pid()).has_value(); }, 700ms);
    const auto box = FindMessageBox(run->pid());
    EXPECT_TRUE(noBox) << "a box after Cancel: \"" << Utf8(box ? box->text : L"") << "\"";
    EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";
  }

  // The paths whose content differs between two snapshots, or that only one holds.
  static std::vector<std::string> Changed(const Snapshot& before, const Snapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : after) {
      const auto old = before.find(path);
      if (old == before.end() || old->second != bytes) changed.push_back(Utf8(path));
    }
    for (const auto& [path, bytes] : before)
      if (!after.count(path)) changed.push_back(Utf8(path) + " (removed)");
    return changed;
  }

  Snapshot Files() {
    Snapshot snapshot;
    AddTree(snapshot, sandbox.SimulatorFolder());
    AddTree(snapshot, sandbox.AddonFolder());
    AddTree(snapshot, sandbox.ProgramFolder());
    return snapshot;
  }

  // Cancel, or the close box (button 0), with the simulator still running.
  void CancelWhileRunning(int button) {
    RunningSimulator simulator(guard.edition, sandbox.SimulatorFolder());
    ASSERT_TRUE(simulator.IsUp()) << "the stand-in did not show its window (--simulator=PATH)";
    ASSERT_NO_FATAL_FAILURE(Start());
    const Snapshot before = Files();
    {
      HeldOpen held(FirstFileRead(), 0);
      ASSERT_TRUE(held.IsOpen());
      ASSERT_NO_FATAL_FAILURE(Begin());
      ASSERT_NO_FATAL_FAILURE(ExpectWarning(button));
      ASSERT_NO_FATAL_FAILURE(ExpectEndedQuietly());
    }
    EXPECT_EQ(Changed(before, Files()), std::vector<std::string>{}) << "files written, added or removed";
    EXPECT_FALSE(IsFile(InstallerLog())) << "the installer was started";
  }

  GuardCase guard{};
  ProgramUnderTest* run = nullptr;
  HWND main = nullptr;
};

class SimulatorRunning : public SimulatorRunningTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(SimulatorRunning, CancelEndsTheActionWithNothingReadWrittenOrStarted) {
  ASSERT_NO_FATAL_FAILURE(Arrange(GetParam()));
  CancelWhileRunning(IDCANCEL);
}

TEST_P(SimulatorRunning, RetryAfterTheSimulatorEndedRunsTheAction) {
  ASSERT_NO_FATAL_FAILURE(Arrange(GetParam()));
  RunningSimulator simulator(guard.edition, sandbox.SimulatorFolder());
  ASSERT_TRUE(simulator.IsUp()) << "the stand-in did not show its window (--simulator=PATH)";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Begin());
  // Retry while it still runs: the check is made again, and warns again.
  ASSERT_NO_FATAL_FAILURE(ExpectWarning(IDRETRY));
  ASSERT_NO_FATAL_FAILURE(ExpectWarning(IDRETRY, [&] { ASSERT_TRUE(simulator.End()) << "the stand-in did not end"; }));

  const auto done = WaitForMessageBox(run->pid());
  ASSERT_TRUE(done) << "the action did not report its end";
  EXPECT_TEXT(done->text, BoxText(Completion(), guard.language));
  EXPECT_TEXT(done->caption, BoxCaption(Completion(), guard.language));
  Answer(*done, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";

  switch (guard.action) {
    case Action::RegisterScenery:
      EXPECT_EQ(ReadBytes(InSimulator(L"\\scenery.MV_ORG")), kLibrary);
      EXPECT_EQ(ReadBytes(InSimulator(L"\\scenery.MV_BAK")), kLibrary);
      EXPECT_NE(ReadBytes(InSimulator(L"\\scenery.cfg")).value_or("").find("Title=Mirtaval - RJGG"),
                std::string::npos);
      break;
    case Action::DeleteScenery:
      EXPECT_EQ(ReadBytes(InSimulator(L"\\scenery.MV_BAK")), kLibrary);
      EXPECT_EQ(ReadBytes(InSimulator(L"\\scenery.cfg")), kLibrary);
      break;
    case Action::RegisterFacility:
    case Action::RestoreFacility:
      EXPECT_EQ(ReadBytes(InSimulator(L"\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG")), kOriginal);
      EXPECT_TRUE(WaitUntil([&] { return InstallerRuns(InstallerLog()).size() == 1; })) << "the installer was not started once";
      break;
    case Action::AddTraffic: EXPECT_EQ(ReadBytes(TrafficTarget()), kTrafficSource); break;
    case Action::RemoveTraffic: EXPECT_FALSE(IsFile(TrafficTarget())); break;
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, SimulatorRunning, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The warning's close box counts as Cancel.
class SimulatorRunningCloseBox : public SimulatorRunningTest {};

TEST_F(SimulatorRunningCloseBox, CountsAsCancel) {
  ASSERT_NO_FATAL_FAILURE(Arrange({"RegisterScenery4", Edition::Fs2004, Action::RegisterScenery, Language::English}));
  CancelWhileRunning(0);
}

// A simulator run from another folder (the other edition, a second copy)
// touches nothing the action changes: no warning, the action runs to its end.
// The folder's name begins with the chosen one's, so that no common beginning
// passes for the same folder.
class SimulatorElsewhere : public SimulatorRunningTest, public ::testing::WithParamInterface<Edition> {};

TEST_P(SimulatorElsewhere, LetsTheActionRunToItsEnd) {
  const Edition edition = GetParam();
  ASSERT_NO_FATAL_FAILURE(Arrange({"RegisterScenery", edition, Action::RegisterScenery, Language::English}));
  const std::wstring elsewhere = sandbox.SimulatorFolder() + L" 2";
  MakeFolders(elsewhere);
  RunningSimulator simulator(edition, elsewhere);
  ASSERT_TRUE(simulator.IsUp()) << "the stand-in did not show its window (--simulator=PATH)";
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Begin());
  const auto done = WaitForMessageBox(run->pid());
  ASSERT_TRUE(done) << "the action did not report its end";
  EXPECT_TEXT(done->text, BoxText(kRegisterDone, guard.language));
  Answer(*done, IDOK);
  EXPECT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; })) << "the busy state did not end";
  EXPECT_NE(ReadBytes(InSimulator(L"\\scenery.cfg")).value_or("").find("Title=Mirtaval - RJGG"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Editions, SimulatorElsewhere, UI_ALL_EDITIONS, EditionName);

// The simulator started while the keep question is open: the look just
// before the first change sees it, and Cancel leaves every file as it was.
class SimulatorStartedDuringAQuestion : public SimulatorRunningTest {};

TEST_F(SimulatorStartedDuringAQuestion, StopsTheRemovalBeforeItsWrite) {
  ASSERT_NO_FATAL_FAILURE(Arrange({"DeleteScenery4", Edition::Fs2004, Action::DeleteScenery, Language::Japanese}));
  // AFCAD2 present and registered, so that its keep question is asked.
  WriteBytes(sandbox.AddonFolder() + L"\\Addon Scenery\\Mirtaval\\AFCAD2\\Scenery\\sample.bgl", "BGL");
  ASSERT_NO_FATAL_FAILURE(Start());
  Click(Control(main, IdAction1));
  for (const Message* box : {&kRegisterQuestion, &kRegisterDone}) {
    const auto shown = WaitForMessageBox(run->pid());
    ASSERT_TRUE(shown) << Utf8(box->english);
    EXPECT_TEXT(shown->text, BoxText(*box, guard.language));
    Answer(*shown, box == &kRegisterQuestion ? IDYES : IDOK);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(shown->window) || !IsVisible(shown->window); }));
  }
  ASSERT_TRUE(WaitUntil([&] { return EnabledActionCount(main) == 4; }));
  ASSERT_NE(ReadBytes(InSimulator(L"\\scenery.cfg")).value_or("").find("Title=Mirtaval - AFCAD2"), std::string::npos);

  ASSERT_NO_FATAL_FAILURE(Begin());
  const auto keep = WaitForMessageBox(run->pid());
  ASSERT_TRUE(keep) << "no keep question";
  EXPECT_TEXT(keep->text, BoxText(kKeepAfcad2, guard.language));
  RunningSimulator simulator(guard.edition, sandbox.SimulatorFolder());
  ASSERT_TRUE(simulator.IsUp()) << "the stand-in did not show its window (--simulator=PATH)";
  const Snapshot before = Files();
  Answer(*keep, IDNO);
  ASSERT_NO_FATAL_FAILURE(ExpectWarning(IDCANCEL));
  ASSERT_NO_FATAL_FAILURE(ExpectEndedQuietly());
  EXPECT_EQ(Changed(before, Files()), std::vector<std::string>{}) << "files written, added or removed";
}

}  // namespace
}  // namespace ui
