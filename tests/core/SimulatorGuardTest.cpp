// The check that no action changes a file while the simulator runs: what the
// user is shown for each sequence of looks and answers, and whether the
// action may go on.
#include "SimulatorGuard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MemoryFiles.h"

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

}  // namespace
