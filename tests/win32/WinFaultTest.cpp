// The actions on real files, with one Windows file call failing in turn, for
// every call the action makes and the ways a machine fails: a
// full disk (also half-way through a write, or a write that reports success
// with nothing written), a denied access, another program's lock. After each
// run the user's files must be whole and the user told whether it worked.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "ActionOutcome.h"
#include "FacilityAction.h"
#include "MemoryFiles.h"
#include "Scenery.h"
#include "SceneryTexts.h"
#include "ScratchFolder.h"
#include "TrafficFile.h"
#include "WinFiles.h"
#include "fs2002/FacilityTables.h"
#include "fs2004/SceneryCatalog.h"

namespace {

enum class Way { Error, WriteHalfThenDiskFull, WriteNothingButSucceed };

struct Fault {
  const char* name;
  Way way;
  DWORD error;
};

const Fault kFaults[] = {
    {"DiskFull", Way::Error, ERROR_DISK_FULL},
    {"AccessDenied", Way::Error, ERROR_ACCESS_DENIED},
    {"SharingViolation", Way::Error, ERROR_SHARING_VIOLATION},
    {"WriteHalfThenDiskFull", Way::WriteHalfThenDiskFull, ERROR_DISK_FULL},
    {"WriteNothingButSucceed", Way::WriteNothingButSucceed, ERROR_SUCCESS},
};

// The plan the failing calls follow: which call fails, and how. Plain
// functions take no state, so it is the test's one global.
struct Plan {
  int failAt = 0;  // counting from 1; 0: none fails
  Fault fault{};
  int counted = 0;
  std::string failedCall;
  // Every move over an existing file of this name refused ("*": of any
  // name), as a rename out of the user's VirtualStore may be.
  std::string refuseMovesOver;
  // Every call from failAt on fails too: a disk that stays full, a drive
  // that is gone.
  bool staysFailing = false;
} plan;

bool Trips(const char* call) {
  ++plan.counted;
  if (plan.failAt == 0 || plan.counted < plan.failAt || (plan.counted > plan.failAt && !plan.staysFailing))
    return false;
  if (plan.counted == plan.failAt) plan.failedCall = call;
  SetLastError(plan.fault.error);
  return true;
}

bool MoveRefusedOver(LPCSTR to) {
  if (plan.refuseMovesOver.empty() || GetFileAttributesA(to) == INVALID_FILE_ATTRIBUTES) return false;
  const std::string target(to);
  const std::string name = target.substr(target.find_last_of('\\') + 1);
  return plan.refuseMovesOver == "*" || lstrcmpiA(name.c_str(), plan.refuseMovesOver.c_str()) == 0;
}

DWORD WINAPI FailingGetFileAttributes(LPCSTR path) {
  return Trips("GetFileAttributesA") ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path);
}
BOOL WINAPI FailingGetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID data) {
  return !Trips("GetFileAttributesExA") && GetFileAttributesExA(path, level, data);
}
BOOL WINAPI FailingSetFileAttributes(LPCSTR path, DWORD attributes) {
  return !Trips("SetFileAttributesA") && SetFileAttributesA(path, attributes);
}
HANDLE WINAPI FailingCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                DWORD disposition, DWORD flags, HANDLE model) {
  if (Trips("CreateFileA")) return INVALID_HANDLE_VALUE;
  return CreateFileA(path, access, share, security, disposition, flags, model);
}
BOOL WINAPI FailingGetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  return !Trips("GetFileSizeEx") && GetFileSizeEx(file, size);
}
BOOL WINAPI FailingReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
  return !Trips("ReadFile") && ReadFile(file, buffer, size, read, overlapped);
}
BOOL WINAPI FailingWriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  if (!Trips("WriteFile")) return WriteFile(file, buffer, size, written, overlapped);
  *written = 0;
  switch (plan.fault.way) {
    case Way::Error: return FALSE;
    case Way::WriteHalfThenDiskFull:
      WriteFile(file, buffer, size / 2, written, overlapped);
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    case Way::WriteNothingButSucceed: return TRUE;
  }
  return FALSE;
}
BOOL WINAPI FailingSetEndOfFile(HANDLE file) { return !Trips("SetEndOfFile") && SetEndOfFile(file); }
BOOL WINAPI FailingSetFileTime(HANDLE file, const FILETIME* created, const FILETIME* accessed,
                               const FILETIME* written) {
  return !Trips("SetFileTime") && SetFileTime(file, created, accessed, written);
}
BOOL WINAPI FailingFlushFileBuffers(HANDLE file) { return !Trips("FlushFileBuffers") && FlushFileBuffers(file); }
BOOL WINAPI FailingCloseHandle(HANDLE handle) {
  // The handle is closed all the same: a failed close still ends the handle.
  const bool fails = Trips("CloseHandle");
  return CloseHandle(handle) && !fails;
}
BOOL WINAPI FailingMoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
  if (Trips("MoveFileExA")) return FALSE;
  if (MoveRefusedOver(to)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return MoveFileExA(from, to, flags);
}
BOOL WINAPI FailingDeleteFile(LPCSTR path) { return !Trips("DeleteFileA") && DeleteFileA(path); }
HANDLE WINAPI FailingFindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
  return Trips("FindFirstFileA") ? INVALID_HANDLE_VALUE : FindFirstFileA(pattern, found);
}
BOOL WINAPI FailingFindNextFile(HANDLE search, LPWIN32_FIND_DATAA found) {
  return !Trips("FindNextFileA") && FindNextFileA(search, found);
}
BOOL WINAPI FailingSetFilePointerEx(HANDLE file, LARGE_INTEGER to, PLARGE_INTEGER at, DWORD method) {
  return !Trips("SetFilePointerEx") && SetFilePointerEx(file, to, at, method);
}
// The waits between tries of a held-up step cost no time here.
int waits = 0;
void WINAPI NoWait(DWORD) { ++waits; }

TWinFileCalls FailingCalls() {
  TWinFileCalls calls;
  calls.getFileAttributes = FailingGetFileAttributes;
  calls.getFileAttributesEx = FailingGetFileAttributesEx;
  calls.setFileAttributes = FailingSetFileAttributes;
  calls.createFile = FailingCreateFile;
  calls.getFileSizeEx = FailingGetFileSizeEx;
  calls.readFile = FailingReadFile;
  calls.writeFile = FailingWriteFile;
  calls.setEndOfFile = FailingSetEndOfFile;
  calls.setFileTime = FailingSetFileTime;
  calls.flushFileBuffers = FailingFlushFileBuffers;
  calls.closeHandle = FailingCloseHandle;
  calls.moveFileEx = FailingMoveFileEx;
  calls.deleteFile = FailingDeleteFile;
  calls.findFirstFile = FailingFindFirstFile;
  calls.findNextFile = FailingFindNextFile;
  calls.setFilePointerEx = FailingSetFilePointerEx;
  calls.sleep = NoWait;
  return calls;
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  TWinFiles files;
  if (ReadBack(files, path, bytes) != IFiles::ReadResult::Ok) return "(unreadable)";
  return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

struct Scenario {
  const char* name;
  bool removal;
  bool readOnly;
};

const Scenario kScenarios[] = {
    {"Registration", false, false},
    {"RegistrationOfAReadOnlyFile", false, true},
    {"Removal", true, false},
};

class WinFaultTest : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    CreateDirectoryA(simulator.c_str(), nullptr);
    CreateDirectoryA(addon.c_str(), nullptr);
    for (const auto& row : fs2004::SceneryCatalog) {
      const std::string rest = std::string(row.Local) + "\\Scenery";
      for (std::size_t cut = 0; cut != std::string::npos;) {
        cut = rest.find('\\', cut + 1);
        CreateDirectoryA((addon + "\\" + rest.substr(0, cut)).c_str(), nullptr);
      }
      WriteWhole(addon + "\\" + rest + "\\area.bgl", "bgl");
    }
  }

  std::string Config() const { return simulator + "\\scenery.cfg"; }
  std::string Backup() const { return simulator + "\\scenery.MV_BAK"; }
  std::string FirstBackup() const { return simulator + "\\scenery.MV_ORG"; }

  // The user's folder before the run: their file, an older backup, no first
  // backup yet (the run makes it, under the same faults).
  void Arrange(const std::string& config) {
    for (const auto& name : NamesIn(simulator)) {
      SetFileAttributesA((simulator + "\\" + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA((simulator + "\\" + name).c_str());
    }
    WriteWhole(Config(), config);
    WriteWhole(Backup(), kOlderBackup);
    if (GetParam().readOnly) SetFileAttributesA(Config().c_str(), FILE_ATTRIBUTE_READONLY);
  }

  struct Outcome {
    bool completed = false;
    bool errorShown = false;
    std::string config;
    std::string backup;
    std::optional<std::string> firstBackup;
    std::vector<std::string> names;
    std::string boxes;  // what the user saw, for the failure messages
    const Bilingual* lastText = nullptr;
  };

  Outcome Run(const std::string& config, int failAt, const Fault& fault, bool removal,
              const std::string& refuseMovesOver = {}, bool staysFailing = false) {
    Arrange(config);
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    plan = Plan{failAt, fault, 0, {}, refuseMovesOver, staysFailing};
    TWinFiles files(FailingCalls());
    ScriptedMessages messages;  // Yes to the read-only prompt and to keeping an area
    TSceneryMachine machine{files, messages, nullptr, [] { return false; }};
    const TSceneryFolders folders{simulator, addon};
    Outcome outcome;
    outcome.completed = removal ? DeleteScenery(fs2004::SceneryEdition, machine, folders)
                                           : RegisterScenery(fs2004::SceneryEdition, machine, folders);
    calls = plan.counted;
    plan.failAt = 0;
    for (const auto& box : messages.boxes) {
      outcome.errorShown = outcome.errorShown || box.kind == BoxKind::Error;
      outcome.boxes += box.text->english + std::string(" [") + box.argument + "]\n";
      outcome.lastText = box.text;
    }
    outcome.config = ReadWhole(Config());
    outcome.backup = ReadWhole(Backup());
    if (GetFileAttributesA(FirstBackup().c_str()) != INVALID_FILE_ATTRIBUTES) outcome.firstBackup = ReadWhole(FirstBackup());
    outcome.names = NamesIn(simulator);
    return outcome;
  }

  static inline const std::string kOlderBackup = "[General]\r\nTitle=an older state\r\n\r\n";
  static inline const std::string kUsersFile =
      "[General]\r\nTitle=FS9 World Scenery\r\n\r\n"
      "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nLayer=1\r\nActive=TRUE\r\n\r\n";

  ScratchFolder root{"tessmo-faults"};
  const std::string simulator = root.path() + "\\FS9";
  const std::string addon = root.path() + "\\Harvolen4";
  int calls = 0;
};

TEST_P(WinFaultTest, EveryFailedCallLeavesTheOldOrTheNewFileAndNoTemporaryOne) {
  // The starting file: for a removal, the add-on registered already.
  std::string old = kUsersFile;
  if (GetParam().removal) {
    const Outcome registered = Run(kUsersFile, 0, kFaults[0], false);
    ASSERT_TRUE(registered.completed) << registered.boxes;
    old = registered.config;
  }
  const Outcome clean = Run(old, 0, kFaults[0], GetParam().removal);
  ASSERT_TRUE(clean.completed) << clean.boxes;
  ASSERT_NE(clean.config, old) << clean.boxes;
  ASSERT_EQ(clean.backup, old);
  ASSERT_EQ(clean.firstBackup, old);
  const int total = calls;
  ASSERT_GT(total, 20);
  const std::vector<std::string> withoutFirstBackup = {"scenery.MV_BAK", "scenery.cfg"};
  const std::vector<std::string> withFirstBackup = {"scenery.MV_BAK", "scenery.MV_ORG", "scenery.cfg"};

  for (const Fault& fault : kFaults) {
    for (int n = 1; n <= total; ++n) {
      const Outcome run = Run(old, n, fault, GetParam().removal);
      SCOPED_TRACE(std::string(fault.name) + " at call " + std::to_string(n) + " (" + plan.failedCall + ")");
      if (run.completed) {
        EXPECT_EQ(run.config, clean.config);
        EXPECT_FALSE(run.errorShown) << run.boxes;
      } else {
        EXPECT_EQ(run.config, old) << run.boxes;
        EXPECT_TRUE(run.errorShown) << "the user must hear why nothing changed";
      }
      EXPECT_TRUE(run.backup == kOlderBackup || run.backup == old) << "the backup must be whole";
      EXPECT_TRUE(!run.firstBackup || *run.firstBackup == old) << "the first backup must be whole";
      if (run.completed) EXPECT_EQ(run.firstBackup, old) << "a completed run has made the first backup";
      EXPECT_TRUE(run.names == withoutFirstBackup || run.names == withFirstBackup)
          << "no temporary file may be left: " << ::testing::PrintToString(run.names);
    }
  }
}

// Where a rename over scenery.cfg is refused for good, the new content is
// written into the file itself, behind the backup just made. A backup is
// never written so: refused over it too, the action stops before
// scenery.cfg is touched.
TEST_P(WinFaultTest, MoveRefusedWritesSceneryCfgInPlaceButNeverTheBackup) {
  std::string old = kUsersFile;
  if (GetParam().removal) old = Run(kUsersFile, 0, kFaults[0], false).config;
  const Outcome clean = Run(old, 0, kFaults[0], GetParam().removal);
  // The first backup is a new file: a move to a name not yet there is not refused.
  const std::vector<std::string> names = {"scenery.MV_BAK", "scenery.MV_ORG", "scenery.cfg"};

  const Outcome inPlace = Run(old, 0, kFaults[0], GetParam().removal, "scenery.cfg");
  EXPECT_TRUE(inPlace.completed) << inPlace.boxes;
  EXPECT_FALSE(inPlace.errorShown) << inPlace.boxes;
  EXPECT_EQ(inPlace.config, clean.config);
  EXPECT_EQ(inPlace.backup, old);
  EXPECT_EQ(inPlace.names, names);

  const Outcome everywhere = Run(old, 0, kFaults[0], GetParam().removal, "*");
  EXPECT_FALSE(everywhere.completed);
  EXPECT_EQ(everywhere.lastText, &texts::kBackupNotMade) << everywhere.boxes;
  EXPECT_EQ(everywhere.config, old);
  EXPECT_EQ(everywhere.backup, kOlderBackup);
  EXPECT_EQ(everywhere.firstBackup, old);
  EXPECT_EQ(everywhere.names, names);
}

// The write into scenery.cfg itself, with each of its calls failing in turn,
// once or from then on: whatever the file holds, the user is told the truth.
// Completed: the new content. "Not changed": the old one, put back. "May be
// damaged": only when putting it back failed too, and the backup holds it.
TEST_P(WinFaultTest, WriteInPlaceUnderFaultsTellsWhatTheFileHolds) {
  std::string old = kUsersFile;
  if (GetParam().removal) old = Run(kUsersFile, 0, kFaults[0], false).config;
  const Outcome clean = Run(old, 0, kFaults[0], GetParam().removal, "scenery.cfg");
  ASSERT_TRUE(clean.completed) << clean.boxes;
  const int total = calls;
  int damaged = 0;
  for (const bool stays : {false, true}) {
    for (const Fault& fault : kFaults) {
      for (int n = 1; n <= total; ++n) {
        const Outcome run = Run(old, n, fault, GetParam().removal, "scenery.cfg", stays);
        SCOPED_TRACE(std::string(fault.name) + (stays ? " from" : " at") + " call " + std::to_string(n) + " (" +
                     plan.failedCall + ")");
        if (run.completed) {
          EXPECT_EQ(run.config, clean.config);
          EXPECT_FALSE(run.errorShown) << run.boxes;
        } else if (run.lastText == &texts::kSceneryCfgMayBeDamaged) {
          EXPECT_TRUE(stays) << "one failed call must not keep the old bytes from going back";
          EXPECT_EQ(run.backup, old) << "the message sends the user to the backup";
          ++damaged;
        } else {
          EXPECT_TRUE(run.errorShown) << "the user must hear why nothing changed";
          EXPECT_EQ(run.config, old) << run.boxes;
        }
        EXPECT_TRUE(run.backup == kOlderBackup || run.backup == old) << "the backup must be whole";
      }
    }
  }
  EXPECT_GT(damaged, 0) << "no fault reached the write-back";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WinFaultTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

std::string Pattern(std::size_t size, char seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
  return bytes;
}

// The write in place at the seam, its old bytes read and its new ones
// written over more than one chunk, growing and shrinking the file: each call
// failing in turn, once or from then on. The result is the file's state.
TEST(WinInPlaceTest, EachCallFailingLeavesTheNewOrTheOldBytesOrSaysItMayBeDamaged) {
  ScratchFolder scratch{"tessmo-in-place"};
  const std::string path = scratch.path() + "\\scenery.cfg";
  const struct {
    const char* name;
    std::string before;
    std::string after;
  } cases[] = {
      {"grows", Pattern((1 << 20) + 10, 'a'), Pattern((2 << 20) + 10, 'b')},
      {"shrinks", Pattern((2 << 20) + 10, 'c'), Pattern((1 << 20) + 10, 'd')},
  };
  const Fault faults[] = {kFaults[0], kFaults[3], kFaults[4]};
  using Result = IFiles::ReplaceResult;
  for (const auto& c : cases) {
    auto replace = [&](int failAt, const Fault& fault, bool stays) {
      WriteWhole(path, c.before);
      plan = Plan{failAt, fault, 0, {}, "scenery.cfg", stays};
      TWinFiles files(FailingCalls());
      const Result result = files.ReplaceInPieces(path, [&](const IFiles::PutPiece& put) { return put(c.after); });
      plan.failAt = 0;
      return result;
    };
    ASSERT_EQ(replace(0, kFaults[0], false), Result::Replaced) << c.name;
    ASSERT_EQ(ReadWhole(path), c.after) << c.name;
    const int total = plan.counted;
    int damaged = 0;
    for (const bool stays : {false, true}) {
      for (const Fault& fault : faults) {
        for (int n = 1; n <= total; ++n) {
          const Result result = replace(n, fault, stays);
          SCOPED_TRACE(std::string(c.name) + ", " + fault.name + (stays ? " from" : " at") + " call " +
                       std::to_string(n) + " (" + plan.failedCall + ")");
          const std::string now = ReadWhole(path);
          switch (result) {
            case Result::Replaced: EXPECT_TRUE(now == c.after) << "not the new content"; break;
            case Result::Unchanged: EXPECT_TRUE(now == c.before) << "said unchanged, but changed"; break;
            case Result::MayBeDamaged:
              EXPECT_TRUE(stays) << "one failed call must not keep the old bytes from going back";
              ++damaged;
              break;
          }
          // A temporary file whose deletion failed is the next action's to remove.
          if (!stays && plan.failedCall != "DeleteFileA")
            EXPECT_EQ(NamesIn(scratch.path()), std::vector<std::string>{"scenery.cfg"});
        }
      }
    }
    EXPECT_GT(damaged, 0) << c.name << ": no fault reached the write-back";
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The traffic file and the facility data on real files, under the same faults.

namespace {

struct ActionScenario {
  const char* name;
  // Puts the user's files in place below the scratch folder: the simulator
  // folder "Sim" and the program's folder "Program", which is the current one.
  void (*arrange)(const std::string& root);
  bool (*run)(IFiles& files, IMessages& messages, const std::string& simulator);
  std::vector<std::string> watched;    // files below the scratch folder
  std::vector<std::string> folders;    // whose names must not gain a stray file
  std::vector<std::string> essential;  // what a completion promises to have changed
};

void MakeFolders(const std::string& root, const std::string& below) {
  for (std::size_t cut = 0; cut != std::string::npos;) {
    cut = below.find('\\', cut + 1);
    CreateDirectoryA((root + "\\" + below.substr(0, cut)).c_str(), nullptr);
  }
}

const char kTrafficFolder[] = "Sim\\Scenery\\World\\scenery";
const char kTrafficTarget[] = "Sim\\Scenery\\World\\scenery\\Traffic_Harvo4.bgl";
const char kAfdFolder[] = "Sim\\Scenedb\\AFDFILES\\scenery";
const char kAfd[] = "Sim\\Scenedb\\AFDFILES\\scenery\\japanafd.bgl";
const char kOrg[] = "Sim\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG";
const char kBak[] = "Sim\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_BAK";

void TrafficSource(const std::string& root) {
  MakeFolders(root, "Program\\Traffic");
  MakeFolders(root, kTrafficFolder);
  WriteWhole(root + "\\Program\\" + kTrafficSource, "traffic");
}

bool AddTraffic(IFiles& files, IMessages& messages, const std::string& simulator) {
  TTrafficMachine machine{files, messages, [] { return true; }};
  return AddTrafficFile(machine, simulator);
}

bool RemoveTraffic(IFiles& files, IMessages& messages, const std::string& simulator) {
  TTrafficMachine machine{files, messages, [] { return true; }};
  return RemoveTrafficFile(machine, simulator);
}

void FacilityFile(const std::string& root) {
  MakeFolders(root, kAfdFolder);
  WriteWhole(root + "\\" + kAfd, "facilities");
}

bool Facility(const FacilityOperation& operation, IFiles& files, IMessages& messages, const std::string& simulator) {
  TFacilityMachine machine{files, messages, [](const std::string&) { return true; }};
  AFD_DATA data{};
  PrepareAirportChoice(operation, false, data);
  data.Selected[7] = 1;
  return RunFacilityAction(operation, machine, simulator, data);
}

const ActionScenario kActions[] = {
    {"TrafficAdd", TrafficSource, AddTraffic, {kTrafficTarget}, {kTrafficFolder}, {kTrafficTarget}},
    {"TrafficAddOverAReadOnlyFile",
     [](const std::string& root) {
       TrafficSource(root);
       WriteWhole(root + "\\" + kTrafficTarget, "older traffic");
       SetFileAttributesA((root + "\\" + kTrafficTarget).c_str(), FILE_ATTRIBUTE_READONLY);
     },
     AddTraffic, {kTrafficTarget}, {kTrafficFolder}, {kTrafficTarget}},
    {"TrafficRemoveOfAReadOnlyFile",
     [](const std::string& root) {
       MakeFolders(root, kTrafficFolder);
       WriteWhole(root + "\\" + kTrafficTarget, "traffic");
       SetFileAttributesA((root + "\\" + kTrafficTarget).c_str(), FILE_ATTRIBUTE_READONLY);
     },
     RemoveTraffic, {kTrafficTarget}, {kTrafficFolder}, {kTrafficTarget}},
    {"FacilityRegisterFirstRun", FacilityFile,
     [](IFiles& f, IMessages& m, const std::string& s) { return Facility(kFacilityRegister, f, m, s); },
     {kAfd, kOrg, kBak}, {kAfdFolder}, {kOrg}},
    {"FacilityRestoreLaterRun",
     [](const std::string& root) {
       FacilityFile(root);
       WriteWhole(root + "\\" + kOrg, "as shipped");
       WriteWhole(root + "\\" + kBak, "as before the last run");
     },
     [](IFiles& f, IMessages& m, const std::string& s) { return Facility(kFacilityRestore, f, m, s); },
     {kAfd, kOrg, kBak}, {kAfdFolder}, {}},
};

class WinActionFaultTest : public ::testing::TestWithParam<ActionScenario> {
 protected:
  void SetUp() override {
    GetCurrentDirectoryA(MAX_PATH, previousFolder);
  }
  void TearDown() override { SetCurrentDirectoryA(previousFolder); }

  // The scratch folder made afresh, the files arranged (their state kept in
  // `before`), the action run with call `failAt` failing (0: none).
  ActionRun Run(int failAt, const Fault& fault) {
    SetCurrentDirectoryA(previousFolder);
    RemoveTree(root());
    CreateDirectoryA(root().c_str(), nullptr);
    GetParam().arrange(root());
    SetCurrentDirectoryA((root() + "\\Program").c_str());
    before = {};
    Look(before);
    plan = Plan{failAt, fault, 0, {}};
    TWinFiles files(FailingCalls());
    ScriptedMessages messages;  // Yes to every question
    ActionRun run;
    run.completed = GetParam().run(files, messages, root() + "\\Sim");
    calls = plan.counted;
    plan.failAt = 0;
    run.Heard(messages);
    Look(run.files);
    return run;
  }

  // Each watched file, and in each folder the names of any other file: a
  // temporary one left behind.
  void Look(std::map<std::string, std::string>& states) const {
    for (const auto& path : GetParam().watched) {
      std::string bytes;
      TWinFiles files;
      states[path] = ReadBack(files, root() + "\\" + path, bytes) == IFiles::ReadResult::Ok ? bytes : "(absent)";
    }
    for (const auto& folder : GetParam().folders) {
      std::string others;
      for (const auto& name : NamesIn(root() + "\\" + folder))
        if (!states.count(folder + "\\" + name)) others += name + " ";
      states["other files in " + folder] = others;
    }
  }
  std::string root() const { return scratch.path() + "\\run"; }

  ScratchFolder scratch{"tessmo-action-faults"};
  char previousFolder[MAX_PATH] = {};
  int calls = 0;
  std::map<std::string, std::string> before;
};

TEST_P(WinActionFaultTest, EveryFailedCallLeavesEachFileAsItWasOrAsIntended) {
  const ActionRun clean = Run(0, kFaults[0]);
  const int total = calls;
  ExpectCleanRun(clean, before, GetParam().essential);
  ASSERT_GE(total, 3);

  for (const Fault& fault : kFaults) {
    for (int n = 1; n <= total; ++n) {
      const ActionRun run = Run(n, fault);
      SCOPED_TRACE(std::string(fault.name) + " at call " + std::to_string(n) + " (" + plan.failedCall + ")");
      ExpectAsItWasOrAsIntended(run, before, clean, GetParam().essential);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Actions, WinActionFaultTest, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
