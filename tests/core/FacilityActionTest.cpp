// The facility-data actions once the airport dialog has been answered: every
// question, every stop and every outcome, for register and restore alike.
#include "FacilityAction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MemoryFiles.h"
#include "fs2002/FacilityTables.h"

namespace {

const std::string kFolder = "C:\\FS2002";
const std::string kAfd = kFolder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
const std::string kOrg = kFolder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG";
const std::string kBak = kFolder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_BAK";
// The three contents differ, so the bytes a file ends with show which step last wrote it: the
// facility file copied in, or the backup left as it was.
const std::string kFacility = "the simulator's facility file";
const std::string kFirstBackup = "as it was before the tool";
const std::string kOlderBackup = "as it was before the last run";

using Box = Bilingual FacilityMessages::*;
// Short names keep the answer column of the case table narrow.
const int Y = kAnswerYes, N = kAnswerNo;

// One scenario. The first fields set up the in-memory files and the scripted answer. The rest are
// what must follow: the boxes in order, whether the installer was asked to start, and which
// backups were written.
struct FacilityCase {
  const char* name;
  int answer;
  bool anyAirport;
  bool afdPresent;
  bool afdLocked;      // held open by the simulator, no reader allowed
  bool orgPresent;
  bool orgUnwritable;  // the first backup cannot be made
  bool bakUnwritable;  // the backup of every run cannot be made
  bool installerStarts;
  std::vector<Box> boxes;
  bool started;    // the installer was asked to start
  bool orgMade;    // the first backup holds the facility file
  bool bakMade;    // the backup of every run holds the facility file
};

using M = FacilityMessages;
// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const FacilityCase& c, std::ostream* out) { *out << c.name; }

// Each case runs twice, as register and as restore. In LaterRunKeepsTheFirstBackup, an existing
// first backup leaves only the every-run backup rewritten. In InstallerDoesNotStart, both backups
// are made before the start fails.
const FacilityCase kCases[] = {
    {"Declined", N, true, true, false, false, false, false, true, {&M::question}, false, false, false},
    {"NoAirportChosen", Y, false, true, false, false, false, false, true, {&M::question, &M::noData}, false, false,
     false},
    {"NoFacilityFile", Y, true, false, false, false, false, false, true, {&M::question, &M::notFound}, false, false,
     false},
    {"FacilityFileLocked", Y, true, true, true, false, false, false, true, {&M::question, &M::backupError}, false,
     false, false},
    {"FirstRunMakesBothBackups", Y, true, true, false, false, false, false, true, {&M::question, &M::completion},
     true, true, true},
    {"LaterRunKeepsTheFirstBackup", Y, true, true, false, true, false, false, true, {&M::question, &M::completion},
     true, false, true},
    {"FirstBackupNotWritable", Y, true, true, false, false, true, false, true, {&M::question, &M::backupError},
     false, false, false},
    {"EveryRunBackupFailsUnreported", Y, true, true, false, true, false, true, true, {&M::question, &M::completion},
     true, false, false},
    {"InstallerDoesNotStart", Y, true, true, false, false, false, false, false, {&M::question, &M::startError},
     true, true, true},
};

class FacilityAction : public ::testing::TestWithParam<std::tuple<FacilityCase, bool>> {
 protected:
  const FacilityCase& Case() const { return std::get<0>(GetParam()); }
  const FacilityOperation& Operation() const { return std::get<1>(GetParam()) ? kFacilityRestore : kFacilityRegister; }

  bool Run() {
    const FacilityCase& c = Case();
    if (c.afdPresent) files.Put(kAfd, kFacility);
    if (c.orgPresent) files.Put(kOrg, kFirstBackup);
    // A folder at the first backup's path makes writing that file fail.
    if (c.orgUnwritable) files.MakeFolder(kOrg);
    // An older every-run backup is always present. Afterwards it holds either the facility file or
    // kOlderBackup, which tells whether bakMade happened.
    files.Put(kBak, kOlderBackup, c.bakUnwritable);
    files.failRead = c.afdLocked;
    messages.answers = {c.answer};
    // Preparing clears every selection, so the choices below must follow this call.
    PrepareAirportChoice(Operation(), false, data);
    data.Selected[0] = c.anyAirport;  // RJGG
    data.Selected[2] = c.anyAirport;  // RJCC
    data.Selected[10] = c.anyAirport;  // RJCJ, with RJCC
    // The folder is passed with two trailing backslashes, while kAfd and the other expected paths
    // have one. The checks below therefore require the action to build its paths without a doubled
    // separator.
    return RunFacilityAction(Operation(), machine, kFolder + "\\\\", data);
  }

  MemoryFiles files;
  ScriptedMessages messages;
  std::vector<std::string> started;
  AFD_DATA data{};
  // Each start request is recorded, and the case decides whether it succeeds. This lets
  // InstallerDoesNotStart show startError even though started is true.
  TFacilityMachine machine{files, messages, [this](const std::string& parameters) {
                             started.push_back(parameters);
                             return Case().installerStarts;
                           }};
};

TEST_P(FacilityAction, AsksBacksUpAndStartsAsTheCaseSays) {
  const FacilityCase& c = Case();
  const FacilityMessages& own = Operation().messages;
  const bool done = Run();
  // The action reports success only when it ends on the completion. Declined ends on the question,
  // and every stop ends on an error or warning box.
  EXPECT_EQ(done, c.boxes.back() == &M::completion);

  std::vector<const Bilingual*> expected;
  // The expected texts come from the operation's own message set, so each operation must show its
  // own boxes, not the other's.
  for (const Box box : c.boxes) expected.push_back(&(own.*box));
  EXPECT_EQ(messages.Texts(), expected);
  for (const auto& box : messages.boxes) {
    EXPECT_TRUE(box.argument.empty());
    // The completion pairs "確認" with "Completed"; every other box has its kind's caption.
    if (box.text == &own.completion) {
      EXPECT_EQ(box.kind, BoxKind::Completion);
      EXPECT_EQ(box.caption, &texts::kFacilityCompletionCaption);
    } else {
      EXPECT_EQ(box.caption, &StandardCaption(box.kind));
    }
  }
  const BoxKind lastKind = messages.boxes.back().kind;
  // A missing airport choice ends on a warning. Any other stop after the question ends on an
  // error.
  if (c.boxes.back() == &M::noData) {
    EXPECT_EQ(lastKind, BoxKind::Warning);
  } else if (c.boxes.back() != &M::completion && c.boxes.back() != &M::question) {
    EXPECT_EQ(lastKind, BoxKind::Error);
  }

  if (c.started) {
    // The three chosen airports (indexes 0, 2 and 10) become the installer's parameters, in index
    // order. Their prefix and names depend on the operation's file set.
    const std::string parameters = Operation().files == AfdNewFiles
                                       ? "New\\AFCAD1_RJGG.TXT New\\AFCAD1_RJCC.TXT New\\AFCAD1_RJCJ.TXT"
                                       : "Org\\RJGG.TXT Org\\RJCC.TXT Org\\RJCJ.TXT";
    EXPECT_EQ(started, std::vector<std::string>{parameters});
  } else {
    EXPECT_TRUE(started.empty());
  }

  // The facility file itself is only ever read.
  if (c.afdPresent) {
    EXPECT_EQ(files.Bytes(kAfd), kFacility);
  }
  if (c.orgMade) {
    EXPECT_EQ(files.Bytes(kOrg), kFacility);
  } else if (c.orgPresent) {
    EXPECT_EQ(files.Bytes(kOrg), kFirstBackup) << "the first backup is never overwritten";
  } else {
    EXPECT_FALSE(files.Has(kOrg));
  }
  // For EveryRunBackupFailsUnreported this stays kOlderBackup, even though the action completes.
  EXPECT_EQ(files.Bytes(kBak), c.bakMade ? kFacility : kOlderBackup);
  // Stops before the folder is read leave the record's paths alone.
  const bool pathsSet = c.answer == Y && c.anyAirport;
  EXPECT_EQ(std::string(data.AfdFile), pathsSet ? kAfd : "");
  EXPECT_EQ(std::string(data.OrgFile), pathsSet ? kOrg : "");
  EXPECT_EQ(std::string(data.BakFile), pathsSet ? kBak : "");
  if (!pathsSet) {
    // Stopping at the question or at the empty choice must not touch the file system at all.
    EXPECT_TRUE(files.calls.empty());
  }
}

// 9 cases times two operations give 18 tests, named like FirstRunMakesBothBackupsRestore.
INSTANTIATE_TEST_SUITE_P(Cases, FacilityAction, ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "Restore" : "Register");
                         });

TEST(FacilityActionLimit, AFolderTooLongForTheBackupsIsRefusedBeforeAnyFileIsTouched) {
  // With the 41 characters of "\Scenedb\AFDFILES\scenery\japanafd.MV_ORG", the first backup's path
  // comes to 219 + 41 = 260 characters. The test expects this to be refused.
  const std::string folder = "X:\\" + std::string(216, 'f');  // 219 characters
  MemoryFiles files;
  ScriptedMessages messages;
  bool started = false;
  TFacilityMachine machine{files, messages, [&](const std::string&) { return started = true; }};
  AFD_DATA data{};
  PrepareAirportChoice(kFacilityRegister, false, data);
  data.Selected[0] = 1;
  EXPECT_FALSE(RunFacilityAction(kFacilityRegister, machine, folder, data));
  // The boxes are the question, then the refusal; no completion or backup error follows.
  ASSERT_EQ(messages.boxes.size(), 2u);
  EXPECT_EQ(messages.boxes[1].text, &texts::kPathTooLong);
  EXPECT_EQ(messages.boxes[1].kind, BoxKind::Error);
  // The refusal names the first backup's path, the longest path the action builds here.
  EXPECT_EQ(messages.boxes[1].argument, folder + "\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG");
  EXPECT_TRUE(files.calls.empty());
  EXPECT_FALSE(started);
}

// The dialog shows the verb in the language of the texts and starts with no
// airport chosen, whatever the last run left.
struct VerbCase {
  const FacilityOperation* operation;
  bool japanese;
  const char* verb;
};

TEST(PrepareAirportChoice, VerbInTheLanguageShownAndNothingChosen) {
  const VerbCase cases[] = {
      {&kFacilityRegister, true, u8"登録"},
      {&kFacilityRegister, false, "registers"},
      {&kFacilityRestore, true, u8"復元"},
      {&kFacilityRestore, false, "restores"},
  };
  for (const VerbCase& c : cases) {
    AFD_DATA data{};
    // Every flag and byte starts non-zero, so a selection left set or a verb not written with its
    // NUL would make the checks below fail.
    std::memset(data.Selected, 1, sizeof data.Selected);
    std::memset(data.Verb, 'x', sizeof data.Verb);
    PrepareAirportChoice(*c.operation, c.japanese, data);
    EXPECT_STREQ(data.Verb, c.verb);
    for (const unsigned char flag : data.Selected) EXPECT_EQ(flag, 0);
  }
}

}  // namespace

namespace {

// A first backup whose presence cannot be told (its attributes unreadable)
// may be there: it is never overwritten, and the action stops.
class UnreadableLook : public MemoryFiles {
 public:
  // Only the first backup's presence is unknown. Every other path answers as the in-memory files
  // say.
  Presence Look(const std::string& path) override {
    return path == kOrg ? Presence::Unknown : MemoryFiles::Look(path);
  }
};

TEST(FacilityActionFirstBackup, WhoseLookFailsIsNeitherOverwrittenNorPassedOver) {
  UnreadableLook files;
  files.Put(kAfd, kFacility);
  files.Put(kOrg, kFirstBackup);
  ScriptedMessages messages;
  bool started = false;
  TFacilityMachine machine{files, messages, [&](const std::string&) { return started = true; }};
  AFD_DATA data{};
  // Restore, with Japanese texts and one airport, so the action gets as far as the first backup.
  PrepareAirportChoice(kFacilityRestore, true, data);
  data.Selected[1] = 1;
  EXPECT_FALSE(RunFacilityAction(kFacilityRestore, machine, kFolder, data));
  EXPECT_EQ(messages.Texts(), (std::vector<const Bilingual*>{&kFacilityRestore.messages.question,
                                                             &kFacilityRestore.messages.backupError}));
  EXPECT_EQ(files.Bytes(kOrg), kFirstBackup);
  // kBak was never put here, so its absence shows that no every-run backup was made either.
  EXPECT_FALSE(files.Has(kBak));
  EXPECT_FALSE(started);
}

}  // namespace
