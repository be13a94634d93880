// The check that no action changes a file while the simulator runs: what the
// user is shown for each sequence of looks and answers, and whether the
// action may go on; then each of the six actions with the simulator running.
#include "SimulatorGuard.h"

#include <gtest/gtest.h>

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
  const bool goesOn = SimulatorClosed(messages, [&] {
    const bool running = looks < c.running.size() && c.running[looks];
    ++looks;
    return running;
  });

  EXPECT_EQ(goesOn, c.goesOn);
  EXPECT_EQ(looks, c.running.size()) << "one look at the start and one after each Retry, no more";
  ASSERT_EQ(messages.boxes.size(), static_cast<std::size_t>(c.warnings));
  for (const auto& box : messages.boxes) {
    EXPECT_EQ(box.kind, BoxKind::WarningRetry);
    EXPECT_EQ(box.text, &texts::kSimulatorRunning);
    EXPECT_EQ(box.caption, &StandardCaption(BoxKind::WarningRetry));
    EXPECT_TRUE(box.argument.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SimulatorGuard, ::testing::ValuesIn(kGuardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulatorGuardText, AsksToCloseTheSimulatorInBothLanguages) {
  EXPECT_STREQ(texts::kSimulatorRunning.Pick(true),
               u8"Flight Simulator が起動しています。\n"
               u8"Flight Simulator を終了してから［再試行］を押してください。\n"
               u8"［キャンセル］を押すと処理を中止します。");
  EXPECT_STREQ(texts::kSimulatorRunning.Pick(false),
               "Flight Simulator is running.\n"
               "Please exit Flight Simulator, then press \"Retry\".\n"
               "Press \"Cancel\" to stop the process.");
}

// ---------------------------------------------------------------------------
// The six actions, each with the simulator running when the user says Yes.

enum class Action { RegisterScenery, DeleteScenery, AddTraffic, RemoveTraffic, RegisterFacility, RestoreFacility };

struct ActionCase {
  const char* name;
  Action action;
  // What the action shows after the warning once the simulator is closed.
  std::vector<const Bilingual*> afterWarning;
};

std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.name; }

const FacilityMessages& OwnMessages(Action action) {
  return (action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore).messages;
}

const ActionCase kActionCases[] = {
    {"RegisterScenery", Action::RegisterScenery, {&texts::kNoSceneryToRegister, &texts::kRegisterCompleted}},
    {"DeleteScenery", Action::DeleteScenery, {&texts::kDeleteCompleted}},
    {"AddTraffic", Action::AddTraffic, {&texts::kTrafficAdded}},
    {"RemoveTraffic", Action::RemoveTraffic, {&texts::kTrafficRemoved}},
    {"RegisterFacility", Action::RegisterFacility, {&kFacilityRegister.messages.completion}},
    {"RestoreFacility", Action::RestoreFacility, {&kFacilityRestore.messages.completion}},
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

// A world in which each action runs to its end, and the simulator that the
// machines look for: running for the first `runningLooks` looks.
class ActionWithSimulator : public ::testing::TestWithParam<ActionCase> {
 protected:
  ActionWithSimulator() {
    for (auto& entry : fs2002::AData) entry = A_DATA{};
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    files.Put("C:\\FS\\scenery.cfg", "[General]\r\nTitle=World\r\n\r\n");
    files.Put(kTrafficSource, "traffic");
    files.Put("C:\\FS\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl", "traffic in place");
    files.Put("C:\\FS\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl", "facility file");
  }

  bool Run(Action action) {
    const auto running = [this] { return looks++ < runningLooks; };
    TSceneryMachine scenery{files, messages, nullptr, [] { return false; }, running};
    TTrafficMachine traffic{files, messages, [this] { return ++registryLooks, true; }, running};
    TFacilityMachine facility{files, messages, [this](const std::string&) { return ++installerStarts, true; }, running};
    const TSceneryFolders folders{"C:\\FS", "D:\\Addon"};
    switch (action) {
      case Action::RegisterScenery: return RegisterSceneryAction(fs2004::SceneryEdition, scenery, folders);
      case Action::DeleteScenery: return DeleteSceneryAction(fs2002::SceneryEdition, scenery, folders);
      case Action::AddTraffic: return AddTrafficFile(traffic, "C:\\FS");
      case Action::RemoveTraffic: return RemoveTrafficFile(traffic, "C:\\FS");
      case Action::RegisterFacility:
      case Action::RestoreFacility: {
        const FacilityOperation& operation =
            action == Action::RegisterFacility ? kFacilityRegister : kFacilityRestore;
        AFD_DATA data{};
        PrepareAirportChoice(operation, false, data);
        data.Selected[2] = data.Selected[10] = 1;  // RJCC, and RJCJ with it
        return RunFacilityAction(operation, facility, "C:\\FS", data);
      }
    }
    return false;
  }

  MemoryFiles files;
  ScriptedMessages messages;
  int runningLooks = 0;
  int looks = 0;
  int registryLooks = 0;
  int installerStarts = 0;
};

TEST_P(ActionWithSimulator, CancelEndsBeforeAnythingIsReadWrittenOrStarted) {
  const ActionCase& c = GetParam();
  runningLooks = 1000;
  messages.answers = {kAnswerYes, kAnswerCancel};
  EXPECT_FALSE(Run(c.action));
  EXPECT_EQ(messages.Texts(), (std::vector<const Bilingual*>{&QuestionOf(c.action), &texts::kSimulatorRunning}));
  EXPECT_EQ(files.calls, std::vector<std::string>{}) << "no file may be looked at, read or written";
  EXPECT_EQ(registryLooks, 0);
  EXPECT_EQ(installerStarts, 0);
}

TEST_P(ActionWithSimulator, RetryAfterClosingRunsTheActionToItsEnd) {
  const ActionCase& c = GetParam();
  runningLooks = 2;  // still running at the first Retry
  messages.answers = {kAnswerYes, kAnswerRetry, kAnswerRetry};
  EXPECT_TRUE(Run(c.action));
  std::vector<const Bilingual*> expected{&QuestionOf(c.action), &texts::kSimulatorRunning, &texts::kSimulatorRunning};
  expected.insert(expected.end(), c.afterWarning.begin(), c.afterWarning.end());
  EXPECT_EQ(messages.Texts(), expected);
  EXPECT_EQ(looks, 3);
}

TEST_P(ActionWithSimulator, NoWarningWhenTheSimulatorIsClosed) {
  const ActionCase& c = GetParam();
  EXPECT_TRUE(Run(c.action));
  std::vector<const Bilingual*> expected{&QuestionOf(c.action)};
  expected.insert(expected.end(), c.afterWarning.begin(), c.afterWarning.end());
  EXPECT_EQ(messages.Texts(), expected);
  EXPECT_EQ(looks, 1) << "one look, right after the Yes";
}

TEST_P(ActionWithSimulator, NoLookBeforeTheYes) {
  const ActionCase& c = GetParam();
  runningLooks = 1000;
  messages.answers = {kAnswerNo};
  EXPECT_FALSE(Run(c.action));
  EXPECT_EQ(messages.Texts(), std::vector<const Bilingual*>{&QuestionOf(c.action)});
  EXPECT_EQ(looks, 0);
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionWithSimulator, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
