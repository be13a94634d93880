// The scenery operations on real files, with one Windows file call failing in
// turn, for every call the operation makes and the ways a machine fails: a
// full disk (also half-way through a write, or a write that reports success
// with nothing written), a denied access, another program's lock. After each
// run the user's files must be whole and the user told whether it worked.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "../../fs2004/SceneryCatalog.h"
#include "../core/MemoryFiles.h"
#include "Scenery.h"
#include "ScratchFolder.h"
#include "WinFiles.h"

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
} plan;

bool Trips(const char* call) {
  if (++plan.counted != plan.failAt) return false;
  plan.failedCall = call;
  SetLastError(plan.fault.error);
  return true;
}

DWORD WINAPI FailingGetFileAttributes(LPCSTR path) {
  return Trips("GetFileAttributesA") ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path);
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
BOOL WINAPI FailingFlushFileBuffers(HANDLE file) { return !Trips("FlushFileBuffers") && FlushFileBuffers(file); }
BOOL WINAPI FailingCloseHandle(HANDLE handle) {
  // The handle is closed all the same: a failed close still ends the handle.
  const bool fails = Trips("CloseHandle");
  return CloseHandle(handle) && !fails;
}
BOOL WINAPI FailingMoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
  return !Trips("MoveFileExA") && MoveFileExA(from, to, flags);
}
BOOL WINAPI FailingDeleteFile(LPCSTR path) { return !Trips("DeleteFileA") && DeleteFileA(path); }
HANDLE WINAPI FailingFindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATAA found) {
  return Trips("FindFirstFileA") ? INVALID_HANDLE_VALUE : FindFirstFileA(pattern, found);
}
BOOL WINAPI FailingFindNextFile(HANDLE search, LPWIN32_FIND_DATAA found) {
  return !Trips("FindNextFileA") && FindNextFileA(search, found);
}

TWinFileCalls FailingCalls() {
  TWinFileCalls calls;
  calls.getFileAttributes = FailingGetFileAttributes;
  calls.setFileAttributes = FailingSetFileAttributes;
  calls.createFile = FailingCreateFile;
  calls.getFileSizeEx = FailingGetFileSizeEx;
  calls.readFile = FailingReadFile;
  calls.writeFile = FailingWriteFile;
  calls.flushFileBuffers = FailingFlushFileBuffers;
  calls.closeHandle = FailingCloseHandle;
  calls.moveFileEx = FailingMoveFileEx;
  calls.deleteFile = FailingDeleteFile;
  calls.findFirstFile = FailingFindFirstFile;
  calls.findNextFile = FailingFindNextFile;
  return calls;
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  TWinFiles files;
  if (files.Read(path, bytes) != IFiles::ReadResult::Ok) return "(unreadable)";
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

  // The user's folder before the run: their file, an older backup.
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
    std::vector<std::string> names;
    std::string boxes;  // what the user saw, for the failure messages
  };

  Outcome Run(const std::string& config, int failAt, const Fault& fault, bool removal) {
    Arrange(config);
    for (auto& entry : fs2004::AData) entry = A_DATA{};
    plan = Plan{failAt, fault};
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
    }
    outcome.config = ReadWhole(Config());
    outcome.backup = ReadWhole(Backup());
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
  const int total = calls;
  ASSERT_GT(total, 20);
  const std::vector<std::string> expectedNames = {"scenery.MV_BAK", "scenery.cfg"};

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
      EXPECT_EQ(run.names, expectedNames) << "no temporary file may be left";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WinFaultTest, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
