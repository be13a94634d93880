// Every file call an action makes is failed in turn, and after each run the
// user's files must be whole: scenery.cfg exactly as it was or exactly as the
// operation meant it, scenery.MV_BAK a whole copy of an earlier state, and an
// error shown whenever the operation did not complete.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ActionOutcome.h"
#include "FacilityAction.h"
#include "MemoryFiles.h"
#include "Scenery.h"
#include "TrafficFile.h"
#include "fs2002/FacilityTables.h"
#include "fs2002/SceneryCatalog.h"
#include "fs2004/SceneryCatalog.h"

namespace {

// How a call fails. At the seam a full disk, a denied access and a sharing
// violation all come back as a failed call; a file that vanished under the
// tool is the one failure a read tells apart.
enum class Failure { Error, Vanished };

// Fails the Nth call that can fail, counting from 1; 0 fails none.
class FaultyFiles : public MemoryFiles {
 public:
  int failAt = 0;
  Failure failure = Failure::Error;
  int counted = 0;
  std::string failedCall;

  bool Exists(const std::string& path) override { return !Trips("Exists") && MemoryFiles::Exists(path); }
  bool IsReadOnly(const std::string& path) override { return !Trips("IsReadOnly") && MemoryFiles::IsReadOnly(path); }
  bool CanRead(const std::string& path) override { return !Trips("CanRead") && MemoryFiles::CanRead(path); }
  // A look that fails cannot tell; only a read tells a vanished file apart.
  Presence Look(const std::string& path) override {
    return Trips("Look") ? Presence::Unknown : MemoryFiles::Look(path);
  }
  bool SetArchiveOnly(const std::string& path) override {
    return !Trips("SetArchiveOnly") && MemoryFiles::SetArchiveOnly(path);
  }
  bool Copy(const std::string& from, const std::string& to) override {
    return !Trips("Copy") && MemoryFiles::Copy(from, to);
  }
  bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) override {
    return !Trips("Copy") && MemoryFiles::CopyHeld(from, bytes, to);
  }
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override {
    if (Trips("Read")) return failure == Failure::Vanished ? ReadResult::NotFound : ReadResult::Failed;
    return MemoryFiles::Read(path, bytes, limit, size);
  }
  bool Replace(const std::string& path, std::string_view bytes) override {
    return !Trips("Replace") && MemoryFiles::Replace(path, bytes);
  }
  bool Remove(const std::string& path) override { return !Trips("Remove") && MemoryFiles::Remove(path); }
  MatchResult AnyMatch(const std::string& pattern) override {
    return Trips("AnyMatch") ? MatchResult::Failed : MemoryFiles::AnyMatch(pattern);
  }

 private:
  bool Trips(const char* verb) {
    if (++counted != failAt) return false;
    failedCall = verb;
    return true;
  }
};

const std::string kConfig = "C:\\FS9\\scenery.cfg";
const std::string kBackup = "C:\\FS9\\scenery.MV_BAK";
const std::string kTemporary = "C:\\FS9\\scenery.~~~";
const std::string kAddon = "D:\\Harvo4";
const std::string kOlderBackup = "[General]\r\nTitle=an older state\r\n";

// A small but real file: other areas above and below, a comment, keys the
// tool does not know.
std::string UsersFile() {
  return "[General]\r\nTitle=FS9 World Scenery\r\nClean_on_Exit=TRUE\r\n\r\n"
         "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n\r\n"
         "; my airports\r\n"
         "[Area.002]\r\nTitle=Tokyo Tower\r\nLocal=Addon Scenery\\Tower\r\nLayer=2\r\nActive=TRUE\r\n"
         "Texture_ID=2\r\n\r\n";
}

struct Scenario {
  const char* name;
  const TSceneryEdition* edition;
  bool removal;
  // Puts the user's folder in place; rows present get their .bgl files.
  std::function<void(MemoryFiles&, const TSceneryEdition&)> arrange;
};

void Present(MemoryFiles& files, const SceneryRow& row) {
  files.Put(kAddon + "\\" + row.Local + "\\Scenery\\area.bgl", "bgl");
}

void AllPresent(MemoryFiles& files, const TSceneryEdition& edition) {
  for (int row = 0; row < edition.rows; ++row) Present(files, edition.catalog[row]);
}

// The add-on registered already, then the files of rows 3 and 7 deleted.
void RegisteredThenTwoGone(MemoryFiles& files, const TSceneryEdition& edition) {
  std::string config = UsersFile();
  for (int row = 0; row < edition.rows; ++row) {
    config += "[Area." + std::to_string(100 + row) + "]\r\nTitle=" + edition.catalog[row].Title + "\r\nLocal=" +
              kAddon + "\\" + edition.catalog[row].Local + "\r\nLayer=" + std::to_string(3 + row) +
              "\r\nActive=TRUE\r\n\r\n";
    if (row != 3 && row != 7) Present(files, edition.catalog[row]);
  }
  files.Put(kConfig, config);
}

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const Scenario& c, std::ostream* out) { *out << c.name; }

const Scenario kScenarios[] = {
    {"Fs2004FirstRegistration", &fs2004::SceneryEdition, false,
     [](MemoryFiles& f, const TSceneryEdition& e) { AllPresent(f, e); }},
    {"Fs2002RegistrationRemovesAndAdds", &fs2002::SceneryEdition, false,
     [](MemoryFiles& f, const TSceneryEdition& e) {
       RegisteredThenTwoGone(f, e);
       // Two rows not yet registered: their areas are taken out of the file.
       std::string config = f.Bytes(kConfig);
       for (const int row : {0, 12}) {
         const std::string local = "Local=" + kAddon + "\\" + e.catalog[row].Local + "\r\n";
         config.replace(config.find(local), local.size(), "Local=elsewhere\r\n");
       }
       f.Put(kConfig, config);
     }},
    {"Fs2004RemovalOfEveryArea", &fs2004::SceneryEdition, true, RegisteredThenTwoGone},
    {"Fs2002RemovalOfAReadOnlyFile", &fs2002::SceneryEdition, true,
     [](MemoryFiles& f, const TSceneryEdition& e) {
       RegisteredThenTwoGone(f, e);
       f.Put(kConfig, f.Bytes(kConfig), true);
     }},
    {"Fs2004RegistrationOverAStaleTemporaryFile", &fs2004::SceneryEdition, false,
     [](MemoryFiles& f, const TSceneryEdition& e) {
       AllPresent(f, e);
       f.Put(kTemporary, "half a file from a killed run");
     }},
};

struct Outcome {
  bool completed = false;
  bool errorShown = false;
  int calls = 0;
  std::string failedCall;
  std::string config;
  bool backupExists = false;
  std::string backup;
  bool temporaryLeft = false;
};

// One run of the scenario with call `failAt` failing (0: none).
Outcome RunWithFault(const Scenario& scenario, int failAt, Failure failure) {
  for (auto& entry : fs2004::AData) entry = A_DATA{};
  for (auto& entry : fs2002::AData) entry = A_DATA{};
  FaultyFiles files;
  files.Put(kConfig, UsersFile());
  files.Put(kBackup, kOlderBackup);
  scenario.arrange(files, *scenario.edition);
  files.failAt = failAt;
  files.failure = failure;

  ScriptedMessages messages;  // Yes to every question: the read-only prompt, keeping an area
  TSceneryMachine machine{files, messages, nullptr, [] { return false; }};
  const TSceneryFolders folders{"C:\\FS9\\", kAddon};

  Outcome outcome;
  outcome.completed = scenario.removal ? DeleteScenery(*scenario.edition, machine, folders)
                                       : RegisterScenery(*scenario.edition, machine, folders);
  for (const auto& box : messages.boxes) outcome.errorShown = outcome.errorShown || box.kind == BoxKind::Error;
  outcome.calls = files.counted;
  outcome.failedCall = files.failedCall;
  outcome.config = files.Has(kConfig) ? files.Bytes(kConfig) : "(gone)";
  outcome.backupExists = files.Has(kBackup);
  if (outcome.backupExists) outcome.backup = files.Bytes(kBackup);
  outcome.temporaryLeft = files.Has(kTemporary);
  return outcome;
}

class FaultAtEveryCall : public ::testing::TestWithParam<Scenario> {};

TEST_P(FaultAtEveryCall, LeavesTheOldFileOrTheNewOneAndSaysWhich) {
  const Scenario& scenario = GetParam();
  std::string old;
  {
    FaultyFiles files;
    files.Put(kConfig, UsersFile());
    scenario.arrange(files, *scenario.edition);
    old = files.Bytes(kConfig);
  }
  const Outcome clean = RunWithFault(scenario, 0, Failure::Error);
  ASSERT_TRUE(clean.completed);
  ASSERT_FALSE(clean.errorShown);
  ASSERT_NE(clean.config, old) << "the scenario must change the file";
  ASSERT_EQ(clean.backup, old);
  ASSERT_FALSE(clean.temporaryLeft);
  ASSERT_GT(clean.calls, 3);

  for (const Failure failure : {Failure::Error, Failure::Vanished}) {
    for (int n = 1; n <= clean.calls; ++n) {
      const Outcome run = RunWithFault(scenario, n, failure);
      SCOPED_TRACE("call " + std::to_string(n) + " (" + run.failedCall + ") failed" +
                   (failure == Failure::Vanished ? " as vanished" : ""));
      if (run.completed) {
        EXPECT_EQ(run.config, clean.config);
        EXPECT_FALSE(run.errorShown);
        EXPECT_FALSE(run.temporaryLeft);
      } else {
        EXPECT_EQ(run.config, old);
        EXPECT_TRUE(run.errorShown) << "the user must hear why nothing changed";
      }
      ASSERT_TRUE(run.backupExists);
      EXPECT_TRUE(run.backup == kOlderBackup || run.backup == old) << "the backup must be whole";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, FaultAtEveryCall, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---------------------------------------------------------------------------
// The traffic file and the facility data under the same faults: after every
// run each file the action may change is as it was or as the clean run left
// it, and the user heard which.

namespace {

const std::string kTrafficTarget = "C:\\FS9\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
const std::string kAfdFolder = "C:\\FS2002\\Scenedb\\AFDFILES\\scenery\\";
const std::string kAfd = kAfdFolder + "japanafd.bgl";
const std::string kOrg = kAfdFolder + "japanafd.MV_ORG";
const std::string kBak = kAfdFolder + "japanafd.MV_BAK";

struct ActionScenario {
  const char* name;
  std::function<void(MemoryFiles&)> arrange;
  std::function<bool(IFiles&, IMessages&)> run;
  std::vector<std::string> watched;    // every file the action may change
  std::vector<std::string> essential;  // what a completion promises to have changed
};

bool AddTraffic(IFiles& files, IMessages& messages) {
  TTrafficMachine machine{files, messages, [] { return true; }};
  return AddTrafficFile(machine, "C:\\FS9");
}

bool RemoveTraffic(IFiles& files, IMessages& messages) {
  TTrafficMachine machine{files, messages, [] { return true; }};
  return RemoveTrafficFile(machine, "C:\\FS9");
}

std::function<bool(IFiles&, IMessages&)> Facility(const FacilityOperation& operation) {
  return [&operation](IFiles& files, IMessages& messages) {
    TFacilityMachine machine{files, messages, [](const std::string&) { return true; }};
    AFD_DATA data{};
    PrepareAirportChoice(operation, false, data);
    data.Selected[4] = 1;
    return RunFacilityAction(operation, machine, "C:\\FS2002", data);
  };
}

// Shown by its name wherever GoogleTest prints the parameter, not as bytes.
void PrintTo(const ActionScenario& c, std::ostream* out) { *out << c.name; }

const ActionScenario kActions[] = {
    {"TrafficAdd",
     [](MemoryFiles& f) { f.Put(kTrafficSource, "traffic"); },
     AddTraffic, {kTrafficTarget}, {kTrafficTarget}},
    {"TrafficAddOverAReadOnlyFile",
     [](MemoryFiles& f) {
       f.Put(kTrafficSource, "traffic");
       f.Put(kTrafficTarget, "older traffic", true);
     },
     AddTraffic, {kTrafficTarget}, {kTrafficTarget}},
    {"TrafficRemoveOfAReadOnlyFile", [](MemoryFiles& f) { f.Put(kTrafficTarget, "traffic", true); }, RemoveTraffic,
     {kTrafficTarget}, {kTrafficTarget}},
    {"FacilityRegisterFirstRun", [](MemoryFiles& f) { f.Put(kAfd, "facilities"); }, Facility(kFacilityRegister),
     {kAfd, kOrg, kBak}, {kOrg}},
    {"FacilityRestoreLaterRun",
     [](MemoryFiles& f) {
       f.Put(kAfd, "facilities");
       f.Put(kOrg, "as shipped");
       f.Put(kBak, "as before the last run");
     },
     Facility(kFacilityRestore), {kAfd, kOrg, kBak}, {}},
};

// A file as a test compares it: its bytes, or absent. Its read-only flag is
// left out: once the user has agreed to clear it, it may stay cleared when the
// copy or deletion that follows fails, and the contents are what they were.
std::string StateOf(const MemoryFiles& files, const std::string& path) {
  return files.Has(path) ? files.Bytes(path) : "(absent)";
}

ActionRun RunAction(const ActionScenario& scenario, int failAt, Failure failure, int* calls = nullptr,
                    std::string* failedCall = nullptr) {
  FaultyFiles files;
  scenario.arrange(files);
  files.failAt = failAt;
  files.failure = failure;
  ScriptedMessages messages;  // Yes to every question
  ActionRun run;
  run.completed = scenario.run(files, messages);
  run.Heard(messages);
  if (calls) *calls = files.counted;
  if (failedCall) *failedCall = files.failedCall;
  for (const auto& path : scenario.watched) run.files[path] = StateOf(files, path);
  return run;
}

class ActionFaultAtEveryCall : public ::testing::TestWithParam<ActionScenario> {};

TEST_P(ActionFaultAtEveryCall, LeavesEachFileAsItWasOrAsIntendedAndSaysWhich) {
  const ActionScenario& scenario = GetParam();
  std::map<std::string, std::string> before;
  {
    MemoryFiles files;
    scenario.arrange(files);
    for (const auto& path : scenario.watched) before[path] = StateOf(files, path);
  }
  int calls = 0;
  const ActionRun clean = RunAction(scenario, 0, Failure::Error, &calls);
  ExpectCleanRun(clean, before, scenario.essential);
  ASSERT_GE(calls, 2);

  for (const Failure failure : {Failure::Error, Failure::Vanished}) {
    for (int n = 1; n <= calls; ++n) {
      std::string failedCall;
      const ActionRun run = RunAction(scenario, n, failure, nullptr, &failedCall);
      SCOPED_TRACE("call " + std::to_string(n) + " (" + failedCall + ") failed" +
                   (failure == Failure::Vanished ? " as vanished" : ""));
      ExpectAsItWasOrAsIntended(run, before, clean, scenario.essential);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, ActionFaultAtEveryCall, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
