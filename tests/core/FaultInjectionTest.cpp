// Every file call an operation makes is failed in turn, and after each run the
// user's files must be whole: scenery.cfg exactly as it was or exactly as the
// operation meant it, scenery.MV_BAK a whole copy of an earlier state, and an
// error shown whenever the operation did not complete.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../../fs2002/SceneryCatalog.h"
#include "../../fs2004/SceneryCatalog.h"
#include "MemoryFiles.h"
#include "Scenery.h"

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
  bool SetArchiveOnly(const std::string& path) override {
    return !Trips("SetArchiveOnly") && MemoryFiles::SetArchiveOnly(path);
  }
  bool Copy(const std::string& from, const std::string& to) override {
    return !Trips("Copy") && MemoryFiles::Copy(from, to);
  }
  ReadResult Read(const std::string& path, std::string& bytes) override {
    if (Trips("Read")) return failure == Failure::Vanished ? ReadResult::NotFound : ReadResult::Failed;
    return MemoryFiles::Read(path, bytes);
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
