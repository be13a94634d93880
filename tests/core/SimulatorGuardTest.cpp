// The check that no action changes a file while the simulator runs: what the
// user is shown for each sequence of looks and answers, and whether the
// action may go on; then each of the six actions with the simulator running.
#include "SimulatorGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FacilityAction.h"
#include "MemoryFiles.h"
#include "SceneryActions.h"
#include "SceneryTexts.h"
#include "TrafficFile.h"
#include "TrafficTexts.h"
#include "fs2002/FacilityTables.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

constexpr int kAnswerCancel = 2;  // IDCANCEL, also what the close box gives
constexpr int kBoxFailed = 0;     // MessageBox could not show the box

struct GuardCase {
  const char* name;
  std::vector<bool> running;  // what each look finds, in turn
  std::vector<int> answers;   // the user's answer to each warning, in turn
  bool goesOn;
  int warnings;
};

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

const GuardCase kGuardCases[] = {
    {"NotRunning", {false}, {}, true, 0},
    {"RunningThenCancel", {true}, {kAnswerCancel}, false, 1},
    {"RunningThenRetryAfterClosing", {true, false}, {kAnswerRetry}, true, 1},
    {"RetryWhileStillRunningWarnsAgain", {true, true, false}, {kAnswerRetry, kAnswerRetry}, true, 2},
    {"RetryWhileStillRunningThenCancel", {true, true}, {kAnswerRetry, kAnswerCancel}, false, 2},
    // Nothing but Retry lets it look again; Yes or OK cannot come from this box.
    {"AnyOtherAnswerEnds", {true}, {kAnswerYes}, false, 1},
    {"BoxThatCouldNotBeShownEnds", {true}, {kBoxFailed}, false, 1},
};

class SimulatorGuard : public ::testing::TestWithParam<GuardCase> {};

TEST_P(SimulatorGuard, WarnsUntilClosedOrCancelled) {
  const GuardCase& c = GetParam();
  ScriptedMessages messages;
  messages.answers.assign(c.answers.begin(), c.answers.end());
  // Past the script the simulator is closed and the user cancels, so that a
  // wrong loop ends and shows in the counts below instead of hanging.
  messages.defaultAnswer = kAnswerCancel;
  std::size_t looks = 0;
  std::vector<std::string> folders;
  const TSimulatorGuard guard{&texts::kSimulatorRunningFs2004, [&](const std::string& folder) {
                                folders.push_back(folder);
                                const bool running = looks < c.running.size() && c.running[looks];
                                ++looks;
                                return running;
                              }};
  bool warned = false;
  const bool goesOn = SimulatorClosed(messages, guard, "C:\\FS9", &warned);

  EXPECT_EQ(goesOn, c.goesOn);
  EXPECT_EQ(warned, c.warnings > 0);
  EXPECT_EQ(looks, c.running.size()) << "one look at the start and one after each Retry, no more";
  EXPECT_EQ(folders, std::vector<std::string>(looks, "C:\\FS9")) << "every look is for the folder worked on";
  ASSERT_EQ(messages.boxes.size(), static_cast<std::size_t>(c.warnings));
  for (const auto& box : messages.boxes) {
    EXPECT_EQ(box.kind, BoxKind::WarningRetry);
    EXPECT_EQ(box.text, &texts::kSimulatorRunningFs2004);
    EXPECT_EQ(box.caption, &StandardCaption(BoxKind::WarningRetry));
    EXPECT_TRUE(box.argument.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorGuard, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatorGuardText, NamesTheEditionsSimulatorInBothLanguages) {
  struct Case {
    const Bilingual& text;
    const char* japanese;
    const char* english;
  };
  const Case cases[] = {
      {texts::kSimulatorRunningFs2002,
       u8"Flight Simulator 2002 が起動しています。\n"
       u8"Flight Simulator 2002 を終了してから［再試行］を押してください。\n"
       u8"［キャンセル］を押すと処理を中止します。",
       "Flight Simulator 2002 is running.\n"
       "Please exit Flight Simulator 2002, then press \"Retry\".\n"
       "Press \"Cancel\" to stop the process."},
      {texts::kSimulatorRunningFs2004,
       u8"Flight Simulator 2004 が起動しています。\n"
       u8"Flight Simulator 2004 を終了してから［再試行］を押してください。\n"
       u8"［キャンセル］を押すと処理を中止します。",
       "Flight Simulator 2004 is running.\n"
       "Please exit Flight Simulator 2004, then press \"Retry\".\n"
       "Press \"Cancel\" to stop the process."},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(c.text.Pick(true), c.japanese);
    EXPECT_STREQ(c.text.Pick(false), c.english);
  }
}

// ---------------------------------------------------------------------------
// The six actions, each with the simulator running when the user says Yes.

enum class Action { RegisterScenery, DeleteScenery, AddTraffic, RemoveTraffic, RegisterFacility, RestoreFacility };

struct ActionCase {
  const char* name;
  Action action;
  // What the action shows after the warning once the simulator is closed.
  std::vector<const Bilingual*> afterWarning;
  const Bilingual* simulatorRunning;  // the edition's warning
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.name; }

const FacilityMessages& OwnMessages(Action action) {
  return (action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore).messages;
}

const ActionCase kActionCases[] = {
    {"RegisterScenery", Action::RegisterScenery, {&texts::kRegisterCompleted}, &texts::kSimulatorRunningFs2004},
    {"DeleteScenery", Action::DeleteScenery, {&texts::kDeleteCompleted}, &texts::kSimulatorRunningFs2002},
    {"AddTraffic", Action::AddTraffic, {&texts::kTrafficAdded}, &texts::kSimulatorRunningFs2004},
    {"RemoveTraffic", Action::RemoveTraffic, {&texts::kTrafficRemoved}, &texts::kSimulatorRunningFs2004},
    {"RegisterFacility", Action::RegisterFacility, {&kFacilityRegister.messages.completion},
     &texts::kSimulatorRunningFs2002},
    {"RestoreFacility", Action::RestoreFacility, {&kFacilityRestore.messages.completion},
     &texts::kSimulatorRunningFs2002},
};

const Bilingual& QuestionOf(Action action) {
  switch (action) {
    case Action::RegisterScenery: return texts::kRegisterQuestion;
    case Action::DeleteScenery: return texts::kDeleteQuestion;
    case Action::AddTraffic: return texts::kTrafficAddQuestion;
    case Action::RemoveTraffic: return texts::kTrafficRemoveQuestion;
    case Action::RegisterFacility:
    case Action::RestoreFacility: return OwnMessages(action).question;
  }
  return texts::kRegisterQuestion;
}

// Whether a call changes a file of the user's; the removal of a leftover
// temporary file ("~" in its extension) is the tool's own.
bool ChangesAFile(const std::string& call) {
  for (const char* verb : {"Copy ", "Replace ", "SetArchiveOnly "})
    if (call.rfind(verb, 0) == 0) return true;
  return call.rfind("Remove ", 0) == 0 && call.find('~') == std::string::npos;
}

// A world in which each action runs to its end, and the simulator that the
// machines look for in the folder field's folder: running for the looks that
// `running` marks, by number from 0.
class ActionWorld : public ::testing::Test {
 protected:
  ActionWorld() {
    for (auto& entry : fs2002::AData) entry = A_DATA{};
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    files.Put("C:\\FS\\scenery.cfg", "[General]\r\nTitle=World\r\n\r\n");
    files.Put("D:\\Addon\\Addon Scenery\\Mirtaval\\RJGG\\Scenery\\rjgg.bgl", "BGL");
    files.Put(kTrafficSource, "traffic");
    files.Put("C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl", "traffic in place");
    files.Put("C:\\FS\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl", "facility file");
  }

  bool Run(const ActionCase& c) {
    const TSimulatorGuard guard{c.simulatorRunning, [this](const std::string& folder) {
                                  folders.push_back(folder);
                                  return running(looks++);
                                }};
    TSceneryMachine scenery{files, messages, nullptr, [] { return false; }, guard};
    TTrafficMachine traffic{files, messages, [this] { return ++registryLooks, true; }, guard};
    TFacilityMachine facility{files, messages, [this](const std::string&) { return ++installerStarts, true; },
                              guard};
    const TSceneryFolders folders{"C:\\FS\\", "D:\\Addon"};
    switch (c.action) {
      case Action::RegisterScenery: return RegisterSceneryAction(fs2004::SceneryEdition, scenery, folders);
      case Action::DeleteScenery: return DeleteSceneryAction(fs2002::SceneryEdition, scenery, folders);
      case Action::AddTraffic: return AddTrafficFile(traffic, "C:\\FS\\");
      case Action::RemoveTraffic: return RemoveTrafficFile(traffic, "C:\\FS\\");
      case Action::RegisterFacility:
      case Action::RestoreFacility: {
        const FacilityOperation& operation =
            c.action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore;
        AFD_DATA data{};
        PrepareAirportChoice(operation, false, data);
        data.Selected[2] = data.Selected[10] = 1;  // RJCC, and RJCJ with it
        return RunFacilityAction(operation, facility, "C:\\FS\\", data);
      }
    }
    return false;
  }

  std::vector<std::string> FileChanges() const {
    std::vector<std::string> changes;
    for (const auto& call : files.calls)
      if (ChangesAFile(call)) changes.push_back(call);
    return changes;
  }

  MemoryFiles files;
  ScriptedMessages messages;
  std::function<bool(int look)> running = [](int) { return false; };
  int looks = 0;
  std::vector<std::string> folders;
  int registryLooks = 0;
  int installerStarts = 0;
};

class ActionWithSimulator : public ActionWorld, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionWithSimulator, CancelEndsBeforeAnythingIsReadWrittenOrStarted) {
  const ActionCase& c = GetParam();
  running = [](int) { return true; };
  messages.answers = {kAnswerYes, kAnswerCancel};
  EXPECT_FALSE(Run(c));
  EXPECT_EQ(messages.Texts(), (std::vector<const Bilingual*>{&QuestionOf(c.action), c.simulatorRunning}));
  EXPECT_EQ(files.calls, std::vector<std::string>{}) << "no file may be looked at, read or written";
  EXPECT_EQ(registryLooks, 0);
  EXPECT_EQ(installerStarts, 0);
}

TEST_P(ActionWithSimulator, RetryAfterClosingRunsTheActionToItsEnd) {
  const ActionCase& c = GetParam();
  running = [](int look) { return look < 2; };  // still running at the first Retry
  messages.answers = {kAnswerYes, kAnswerRetry, kAnswerRetry};
  EXPECT_TRUE(Run(c));
  std::vector<const Bilingual*> expected{&QuestionOf(c.action), c.simulatorRunning, c.simulatorRunning};
  expected.insert(expected.end(), c.afterWarning.begin(), c.afterWarning.end());
  EXPECT_EQ(messages.Texts(), expected);
  EXPECT_EQ(looks, 4) << "three until closed, one more before the first change";
}

TEST_P(ActionWithSimulator, LooksAfterTheYesAndBeforeTheFirstChangeForTheFolderWorkedOn) {
  const ActionCase& c = GetParam();
  EXPECT_TRUE(Run(c));
  std::vector<const Bilingual*> expected{&QuestionOf(c.action)};
  expected.insert(expected.end(), c.afterWarning.begin(), c.afterWarning.end());
  EXPECT_EQ(messages.Texts(), expected);
  // The field's trailing backslash trimmed, as for every path of the action.
  EXPECT_EQ(folders, (std::vector<std::string>{"C:\\FS", "C:\\FS"}));
}

TEST_P(ActionWithSimulator, StartedAfterTheYesStopsTheActionBeforeItsFirstChange) {
  const ActionCase& c = GetParam();
  running = [](int look) { return look >= 1; };
  messages.answers = {kAnswerYes, kAnswerCancel};
  EXPECT_FALSE(Run(c));
  EXPECT_EQ(messages.Texts(), (std::vector<const Bilingual*>{&QuestionOf(c.action), c.simulatorRunning}));
  EXPECT_EQ(FileChanges(), std::vector<std::string>{});
  EXPECT_EQ(installerStarts, 0);
}

TEST_P(ActionWithSimulator, NoLookBeforeTheYes) {
  const ActionCase& c = GetParam();
  running = [](int) { return true; };
  messages.answers = {kAnswerNo};
  EXPECT_FALSE(Run(c));
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&QuestionOf(c.action)});
  EXPECT_EQ(looks, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionWithSimulator, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The read-only question may stay open while the user starts the simulator:
// the look just before the first change sees it, and Cancel leaves every file
// as it was.
struct OpenQuestionCase {
  const char* name;
  Action action;
  const char* readOnlyFile;
  const Bilingual* question;
};

std::ostream& operator<<(std::ostream& out, const OpenQuestionCase& c) { return out << c.name; }

const OpenQuestionCase kOpenQuestionCases[] = {
    {"RegisterScenery", Action::RegisterScenery, "C:\\FS\\scenery.cfg", &texts::kReadOnlyUpdate},
    {"DeleteScenery", Action::DeleteScenery, "C:\\FS\\scenery.cfg", &texts::kReadOnlyUpdate},
    {"AddTraffic", Action::AddTraffic, "C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl",
     &texts::kTrafficOverwriteReadOnly},
    {"RemoveTraffic", Action::RemoveTraffic, "C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl",
     &texts::kTrafficDeleteReadOnly},
};

class SimulatorStartedWhileAQuestionWasOpen : public ActionWorld,
                                              public ::testing::WithParamInterface<OpenQuestionCase> {};

TEST_P(SimulatorStartedWhileAQuestionWasOpen, StopsBeforeTheFirstChange) {
  const OpenQuestionCase& c = GetParam();
  const ActionCase* action = nullptr;
  for (const auto& candidate : kActionCases)
    if (candidate.action == c.action) action = &candidate;
  ASSERT_TRUE(action);
  files.Put(c.readOnlyFile, files.Bytes(c.readOnlyFile), true);
  running = [](int look) { return look >= 1; };
  messages.answers = {kAnswerYes, kAnswerYes, kAnswerCancel};
  EXPECT_FALSE(Run(*action));
  EXPECT_EQ(messages.Texts(),
            (std::vector<const Bilingual*>{&QuestionOf(c.action), c.question, action->simulatorRunning}));
  EXPECT_EQ(FileChanges(), std::vector<std::string>{});
  EXPECT_TRUE(files.At(c.readOnlyFile).readOnly) << "the attribute is cleared only after the last look";
}

INSTANTIATE_TEST_SUITE_P(Actions, SimulatorStartedWhileAQuestionWasOpen, ::testing::ValuesIn(kOpenQuestionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
