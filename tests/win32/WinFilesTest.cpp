#include "WinFiles.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Machine.h"
#include "ScratchFolder.h"

namespace {

class WinFilesTest : public ::testing::Test {
 protected:
  std::string In(const std::string& name) const { return folder + "\\" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(files.Replace(In(name), bytes));
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(ReadBack(files, In(name), bytes), IFiles::ReadResult::Ok);
    return bytes;
  }
  // Every flag set, as on Windows: read-only last, since under Wine an
  // ordinary user can no longer give a read-only file the hidden flag.
  void SetAttributes(const std::string& path, DWORD attributes) {
    const DWORD others = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
    if (others != attributes && others) {
      ASSERT_TRUE(SetFileAttributesA(path.c_str(), others));
    }
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
    ASSERT_EQ(GetFileAttributesA(path.c_str()) & attributes, attributes) << "this file system keeps not every flag";
  }

  ScratchFolder scratch{"tessmo-files"};
  const std::string& folder = scratch.path();
  TWinFiles files;
};

TEST_F(WinFilesTest, ReplaceWritesEveryByteAndLeavesNoTemporaryFile) {
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  Write("scenery.cfg", "old");
  Write("scenery.cfg", bytes);
  EXPECT_TRUE(Read("scenery.cfg") == bytes);
  EXPECT_FALSE(files.Exists(In("scenery.~~~")));
  Write("scenery.cfg", "");
  EXPECT_EQ(Read("scenery.cfg"), "");
}

TEST_F(WinFilesTest, ReplaceWorksWithARelativePath) {
  char previous[MAX_PATH];
  GetCurrentDirectoryA(MAX_PATH, previous);
  SetCurrentDirectoryA(folder.c_str());
  const bool replaced = files.Replace("scenery.cfg", "relative");
  SetCurrentDirectoryA(previous);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(Read("scenery.cfg"), "relative");
}

TEST_F(WinFilesTest, FailedReplaceKeepsTheOriginalAndCleansUp) {
  Write("scenery.cfg", "original");
  // A folder in the temporary file's place: the new content cannot be written.
  ASSERT_TRUE(CreateDirectoryA(In("scenery.~~~").c_str(), nullptr));
  EXPECT_FALSE(files.Replace(In("scenery.cfg"), "new"));
  EXPECT_EQ(Read("scenery.cfg"), "original");
  RemoveDirectoryA(In("scenery.~~~").c_str());
  // A folder in the target's place: nothing to move over.
  ASSERT_TRUE(CreateDirectoryA(In("target.cfg").c_str(), nullptr));
  EXPECT_FALSE(files.Replace(In("target.cfg"), "new"));
  EXPECT_FALSE(files.Exists(In("target.~~~"))) << "the temporary file must go";
}

TEST_F(WinFilesTest, ReadTellsMissingFromUnreadable) {
  std::string bytes = "untouched";
  EXPECT_EQ(ReadBack(files, In("missing.cfg"), bytes), IFiles::ReadResult::NotFound);
  EXPECT_EQ(ReadBack(files, In("no folder\\missing.cfg"), bytes), IFiles::ReadResult::NotFound);
  ASSERT_TRUE(CreateDirectoryA(In("a folder").c_str(), nullptr));
  EXPECT_EQ(ReadBack(files, In("a folder"), bytes), IFiles::ReadResult::Failed);
}

TEST_F(WinFilesTest, ExistsAndReadOnlyFollowTheAttributes) {
  Write("file", "x");
  ASSERT_TRUE(CreateDirectoryA(In("folder").c_str(), nullptr));
  EXPECT_TRUE(files.Exists(In("file")));
  EXPECT_FALSE(files.Exists(In("folder"))) << "a folder is not a file";
  EXPECT_FALSE(files.Exists(In("none")));
  SetAttributes(In("file"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  EXPECT_TRUE(files.IsReadOnly(In("file")));
  EXPECT_TRUE(files.SetArchiveOnly(In("file")));
  EXPECT_EQ(GetFileAttributesA(In("file").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_FALSE(files.IsReadOnly(In("file")));
}

TEST_F(WinFilesTest, CopyOverwritesAndFailsOntoAFolder) {
  Write("a.cfg", "first");
  Write("b.bak", "second");
  EXPECT_TRUE(files.Copy(In("a.cfg"), In("b.bak")));
  EXPECT_EQ(Read("b.bak"), "first");
  EXPECT_FALSE(files.Exists(In("b.~~~"))) << "the copy goes through a temporary file that must go";
  ASSERT_TRUE(CreateDirectoryA(In("folder").c_str(), nullptr));
  EXPECT_FALSE(files.Copy(In("a.cfg"), In("folder")));
  EXPECT_FALSE(files.Copy(In("missing"), In("c")));
}

// A copy cut short must not cost the user the backup they had.
TEST_F(WinFilesTest, FailedCopyLeavesTheTargetWhole) {
  Write("scenery.cfg", "new state");
  Write("scenery.MV_BAK", "the earlier backup");
  ASSERT_TRUE(CreateDirectoryA(In("scenery.~~~~~~").c_str(), nullptr));
  EXPECT_FALSE(files.Copy(In("scenery.cfg"), In("scenery.MV_BAK")));
  EXPECT_EQ(Read("scenery.MV_BAK"), "the earlier backup");
  RemoveDirectoryA(In("scenery.~~~~~~").c_str());
  // A source held by another program without sharing: nothing is read, nothing written.
  const HANDLE held = CreateFileA(In("scenery.cfg").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(files.Copy(In("scenery.cfg"), In("scenery.MV_BAK")));
  CloseHandle(held);
  EXPECT_EQ(Read("scenery.MV_BAK"), "the earlier backup");
}

// A file of the given size that costs no disk: a sparse file, as the tests
// of huge scenery.cfg files need.
bool MakeSparse(const std::string& path, std::uint64_t size) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return made;
}

TEST_F(WinFilesTest, ReadRefusesAFileOverTheLimitBeforeHoldingIt) {
  const struct {
    std::uint64_t size;
    std::uint64_t limit;
    IFiles::ReadResult result;
  } cases[] = {
      {0, 0, IFiles::ReadResult::Ok},
      {10, 10, IFiles::ReadResult::Ok},
      {11, 10, IFiles::ReadResult::TooLarge},
      {1610612736, 64 << 20, IFiles::ReadResult::TooLarge},
      // Its low 32 bits are a small size.
      {4294967299, 64 << 20, IFiles::ReadResult::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
    ASSERT_TRUE(MakeSparse(In("scenery.cfg"), c.size));
    std::string bytes;
    std::uint64_t size = 0;
    EXPECT_EQ(files.Read(In("scenery.cfg"), bytes, c.limit, size), c.result);
    EXPECT_EQ(size, c.size);
    if (c.result == IFiles::ReadResult::TooLarge) {
      EXPECT_LT(bytes.capacity(), 1024u) << "nothing held";
    }
  }
}

// Another program appends to the file after its size was taken: the read goes
// on to the end it finds, or stops once the file is past the limit.
std::string grownFile;
std::string appended;  // what the other program adds before the first read

BOOL WINAPI ReadAfterAnotherProgramAppends(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read,
                                           LPOVERLAPPED overlapped) {
  if (!appended.empty()) {
    const HANDLE other = CreateFileA(grownFile.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD written = 0;
    WriteFile(other, appended.data(), static_cast<DWORD>(appended.size()), &written, nullptr);
    CloseHandle(other);
    appended.clear();
  }
  return ReadFile(file, buffer, size, read, overlapped);
}

TEST_F(WinFilesTest, ReadFollowsAFileThatGrowsWhileRead) {
  TWinFileCalls calls;
  calls.readFile = ReadAfterAnotherProgramAppends;
  TWinFiles growing(calls);
  grownFile = In("scenery.cfg");
  const struct {
    std::size_t added;
    std::uint64_t limit;
    IFiles::ReadResult result;
  } cases[] = {
      {5, 100, IFiles::ReadResult::Ok},
      {89, 100, IFiles::ReadResult::Ok},  // the file's 11 bytes and these: the limit itself
      {90, 100, IFiles::ReadResult::TooLarge},
      {3 << 20, 2 << 20, IFiles::ReadResult::TooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.added) + " bytes added, limit " + std::to_string(c.limit));
    Write("scenery.cfg", "[General]\r\n");
    appended.assign(c.added, 'x');
    std::string bytes;
    std::uint64_t size = 0;
    ASSERT_EQ(growing.Read(grownFile, bytes, c.limit, size), c.result);
    if (c.result == IFiles::ReadResult::Ok) {
      EXPECT_EQ(bytes, "[General]\r\n" + std::string(c.added, 'x'));
    } else {
      EXPECT_GT(size, c.limit);
      EXPECT_TRUE(bytes.empty());
    }
  }
}

// The comparing read that tells whether scenery.cfg is still what an action
// read before its questions: only the very same bytes count, over several of
// its chunks too.
TEST_F(WinFilesTest, HoldsOnlyTheVerySameBytes) {
  std::string large(200000, 'a');
  for (std::size_t i = 0; i < large.size(); i += 7) large[i] = static_cast<char>('0' + i % 10);
  std::string lastByte = large;
  lastByte.back() = 'z';
  std::string secondChunk = large;
  secondChunk[70000] = '#';
  const struct {
    const char* name;
    std::string onDisk;
    std::string held;
    bool same;
  } cases[] = {
      {"empty", "", "", true},
      {"same", "[A]\r\nx=1\r\n", "[A]\r\nx=1\r\n", true},
      {"one byte differs", "[A]\r\nx=1\r\n", "[A]\r\nx=2\r\n", false},
      {"shorter on disk", "[A]\r\n", "[A]\r\nx=1\r\n", false},
      {"longer on disk", "[A]\r\nx=1\r\n", "[A]\r\n", false},
      {"large, same", large, large, true},
      {"large, its last byte differs", large, lastByte, false},
      {"large, a byte in a later chunk differs", large, secondChunk, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("scenery.cfg", c.onDisk);
    EXPECT_EQ(files.Holds(In("scenery.cfg"), c.held), c.same);
  }
  EXPECT_FALSE(files.Holds(In("absent.cfg"), ""));
  EXPECT_FALSE(files.Holds(folder, "")) << "a folder holds no bytes";
}

TEST_F(WinFilesTest, HoldsNotWhenTheFileGrowsWhileCompared) {
  TWinFileCalls calls;
  calls.readFile = ReadAfterAnotherProgramAppends;
  TWinFiles growing(calls);
  grownFile = In("scenery.cfg");
  Write("scenery.cfg", "[General]\r\n");
  appended = "x=1\r\n";
  EXPECT_FALSE(growing.Holds(grownFile, "[General]\r\n"));
}

FILETIME LastWriteOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

bool operator==(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// As the system's copy does: the source's last-write time and attributes go
// with it, a read-only source giving a read-only copy.
TEST_F(WinFilesTest, CopyCarriesTheSourcesTimeAndAttributes) {
  const DWORD kinds[] = {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN,
                         FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
  // More than one chunk of the copy, not a multiple of it.
  std::string bytes(2 * 1024 * 1024 + 5, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
  for (const DWORD attributes : kinds) {
    SCOPED_TRACE("source attributes " + std::to_string(attributes));
    for (const char* name : {"Traffic_Harvo4.bgl", "copy.bgl"}) SetFileAttributesA(In(name).c_str(), FILE_ATTRIBUTE_NORMAL);
    Write("Traffic_Harvo4.bgl", bytes);
    Write("copy.bgl", "an older copy");
    const HANDLE source = CreateFileA(In("Traffic_Harvo4.bgl").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    const FILETIME shipped{0x2A5C8000, 0x01C4B5E8};  // autumn 2004
    ASSERT_TRUE(SetFileTime(source, nullptr, nullptr, &shipped));
    CloseHandle(source);
    SetAttributes(In("Traffic_Harvo4.bgl"), attributes);

    ASSERT_TRUE(files.Copy(In("Traffic_Harvo4.bgl"), In("copy.bgl")));
    EXPECT_TRUE(Read("copy.bgl") == bytes);
    EXPECT_TRUE(LastWriteOf(In("copy.bgl")) == shipped);
    EXPECT_EQ(GetFileAttributesA(In("copy.bgl").c_str()), GetFileAttributesA(In("Traffic_Harvo4.bgl").c_str()));
    EXPECT_TRUE(GetFileAttributesA(In("copy.bgl").c_str()) & attributes);
    EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"Traffic_Harvo4.bgl", "copy.bgl"}));
  }
  // A read-only copy is not replaced: the callers ask first, as the system's copy would refuse.
  Write("other.bgl", "other");
  EXPECT_FALSE(files.Copy(In("other.bgl"), In("copy.bgl")));
  EXPECT_FALSE(files.Exists(In("copy.~~~")));
}

// The backup of scenery.cfg is written from the bytes the action read, with
// the file's time and attributes, without reading it a second time.
TEST_F(WinFilesTest, CopyHeldWritesTheHeldBytesWithTheSourcesTimeAndAttributes) {
  Write("scenery.cfg", "as read");
  Write("scenery.MV_BAK", "an older backup");
  const HANDLE source =
      CreateFileA(In("scenery.cfg").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const FILETIME older{0x2A5C8000, 0x01C4B5E8};
  ASSERT_TRUE(SetFileTime(source, nullptr, nullptr, &older));
  CloseHandle(source);
  ASSERT_TRUE(SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(files.CopyHeld(In("scenery.cfg"), "as read", In("scenery.MV_BAK")));
  EXPECT_EQ(Read("scenery.MV_BAK"), "as read");
  EXPECT_TRUE(LastWriteOf(In("scenery.MV_BAK")) == older);
  EXPECT_EQ(GetFileAttributesA(In("scenery.MV_BAK").c_str()), GetFileAttributesA(In("scenery.cfg").c_str()));
  // A source that is gone has no time to give: no backup, the old one kept.
  EXPECT_FALSE(files.CopyHeld(In("gone.cfg"), "as read", In("scenery.MV_BAK")));
  EXPECT_TRUE(LastWriteOf(In("scenery.MV_BAK")) == older);
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"scenery.MV_BAK", "scenery.cfg"}));
}

TEST_F(WinFilesTest, ReplaceKeepsAHiddenOrSystemFileSo) {
  const DWORD kinds[] = {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE};
  for (const DWORD attributes : kinds) {
    SCOPED_TRACE("attributes " + std::to_string(attributes));
    SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
    Write("scenery.cfg", "old");
    ASSERT_TRUE(SetFileAttributesA(In("scenery.cfg").c_str(), attributes));
    ASSERT_TRUE(files.Replace(In("scenery.cfg"), "new"));
    EXPECT_EQ(Read("scenery.cfg"), "new");
    EXPECT_EQ(GetFileAttributesA(In("scenery.cfg").c_str()) & ~FILE_ATTRIBUTE_ARCHIVE,
              attributes & ~FILE_ATTRIBUTE_ARCHIVE);
  }
}

// A rename over the user's file may be refused for good while a write into
// it is allowed. scenery.cfg is then written in place; a copy (a backup, the
// traffic file) never is. The refusals that are the user's to hear about
// still stop it: a read-only file, one another program holds.
BOOL WINAPI RefuseMove(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
void WINAPI NoWait(DWORD) {}

TEST_F(WinFilesTest, MoveRefusedWritesSceneryCfgInPlaceButNoCopy) {
  TWinFileCalls calls;
  calls.moveFileEx = RefuseMove;
  calls.sleep = NoWait;
  TWinFiles refusing(calls);
  Write("scenery.cfg", "a longer old content");
  ASSERT_TRUE(SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(refusing.Replace(In("scenery.cfg"), "new"));
  EXPECT_EQ(Read("scenery.cfg"), "new");
  EXPECT_TRUE(GetFileAttributesA(In("scenery.cfg").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  Write("Traffic_Harvo4.bgl", "traffic");
  Write("copy.bgl", "an older copy, longer");
  EXPECT_FALSE(refusing.Copy(In("Traffic_Harvo4.bgl"), In("copy.bgl")));
  EXPECT_EQ(Read("copy.bgl"), "an older copy, longer");
  EXPECT_FALSE(refusing.CopyHeld(In("Traffic_Harvo4.bgl"), "traffic", In("copy.bgl")));
  EXPECT_EQ(Read("copy.bgl"), "an older copy, longer");

  // A file that is not there cannot be written in place.
  EXPECT_FALSE(refusing.Replace(In("absent.cfg"), "new"));
  EXPECT_FALSE(files.Exists(In("absent.cfg")));
  // Read-only: the callers' question decides, not a write around it.
  ASSERT_TRUE(SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(refusing.Replace(In("scenery.cfg"), "newer"));
  SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(Read("scenery.cfg"), "new");
  // Held open by another program.
  const HANDLE held = CreateFileA(In("scenery.cfg").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(refusing.Replace(In("scenery.cfg"), "newer"));
  CloseHandle(held);
  EXPECT_EQ(Read("scenery.cfg"), "new");
  EXPECT_EQ(NamesIn(folder), (std::vector<std::string>{"Traffic_Harvo4.bgl", "copy.bgl", "scenery.cfg"}));
}

// Another program holds a file for a moment, as a virus scanner does right
// after a write. The test's own handle stands in for it, and the waits
// between tries are where it lets go (or never does).
HANDLE heldByOther = INVALID_HANDLE_VALUE;
std::size_t releaseAtWait = 0;  // 0: held for good
std::vector<DWORD> waited;

void WINAPI WaitWhileHeld(DWORD milliseconds) {
  waited.push_back(milliseconds);
  if (waited.size() == releaseAtWait && heldByOther != INVALID_HANDLE_VALUE) {
    CloseHandle(heldByOther);
    heldByOther = INVALID_HANDLE_VALUE;
  }
}

struct HeldStep {
  const char* name;
  const char* held;  // the file the other program holds
  DWORD share;       // what it lets others do meanwhile
  // The step; true when it did what it was asked.
  bool (*run)(TWinFiles& files, const std::string& folder);
};

const HeldStep kHeldSteps[] = {
    {"the move over scenery.cfg", "scenery.cfg", FILE_SHARE_READ | FILE_SHARE_WRITE,
     [](TWinFiles& f, const std::string& in) { return f.Replace(in + "\\scenery.cfg", "new"); }},
    {"the move over the backup", "scenery.MV_BAK", FILE_SHARE_READ | FILE_SHARE_WRITE,
     [](TWinFiles& f, const std::string& in) { return f.Copy(in + "\\scenery.cfg", in + "\\scenery.MV_BAK"); }},
    {"creating the temporary file", "scenery.~~~", 0,
     [](TWinFiles& f, const std::string& in) { return f.Replace(in + "\\scenery.cfg", "new"); }},
    {"opening the source", "scenery.cfg", 0,
     [](TWinFiles& f, const std::string& in) { return f.Copy(in + "\\scenery.cfg", in + "\\scenery.MV_BAK"); }},
    {"deleting the traffic file", "Traffic_Harvo4.bgl", FILE_SHARE_READ | FILE_SHARE_WRITE,
     [](TWinFiles& f, const std::string& in) {
       return f.Remove(in + "\\Traffic_Harvo4.bgl") && !f.Exists(in + "\\Traffic_Harvo4.bgl");
     }},
};

TEST_F(WinFilesTest, EveryStepWaitsForAFileHeldForAMomentAndNotForever) {
  TWinFileCalls calls;
  calls.sleep = WaitWhileHeld;
  TWinFiles waiting(calls);
  for (const auto& step : kHeldSteps) {
    for (const std::size_t release : {std::size_t{3}, std::size_t{0}}) {
      SCOPED_TRACE(std::string(step.name) + (release ? ", let go at the third wait" : ", held for good"));
      for (const auto& name : NamesIn(folder)) DeleteFileA(In(name).c_str());
      Write("scenery.cfg", "old");
      Write("scenery.MV_BAK", "older");
      Write("Traffic_Harvo4.bgl", "traffic");
      if (std::string(step.held) == "scenery.~~~") Write("scenery.~~~", "left by a killed run");
      const auto before = NamesIn(folder);
      heldByOther = CreateFileA(In(step.held).c_str(), GENERIC_READ, step.share, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(heldByOther, INVALID_HANDLE_VALUE);
      waited.clear();
      releaseAtWait = release;
      const bool done = step.run(waiting, folder);
      if (heldByOther != INVALID_HANDLE_VALUE) CloseHandle(heldByOther);
      heldByOther = INVALID_HANDLE_VALUE;
      if (release) {
        EXPECT_TRUE(done);
        EXPECT_EQ(waited.size(), release);
      } else {
        EXPECT_FALSE(done);
        EXPECT_EQ(Read("scenery.cfg"), "old");
        EXPECT_EQ(Read("scenery.MV_BAK"), "older");
        // Every step that met the file waited for it, in the same growing
        // waits of about one to two seconds in all.
        ASSERT_FALSE(waited.empty());
        const std::vector<DWORD> first(waited.begin(), waited.begin() + std::min<std::size_t>(waited.size(), 10));
        DWORD total = 0;
        for (std::size_t i = 0; i < first.size(); ++i) {
          total += first[i];
          if (i) EXPECT_GT(first[i], first[i - 1]);
        }
        EXPECT_GE(total, 1000u);
        EXPECT_LE(total, 2000u);
        EXPECT_EQ(waited.size() % first.size(), 0u);
        for (std::size_t i = 0; i < waited.size(); ++i) EXPECT_EQ(waited[i], first[i % first.size()]);
      }
    }
  }
  // Denied for good, which no wait ends: a folder read as a file.
  waited.clear();
  std::string bytes;
  std::uint64_t size = 0;
  EXPECT_EQ(waiting.Read(folder, bytes, 100, size), IFiles::ReadResult::Failed);
  EXPECT_FALSE(waiting.CanRead(folder));
  EXPECT_TRUE(waited.empty()) << waited.size() << " waits";
}

// UAC virtualization as Windows applies it to a legacy program, at its
// worst for us: files in the protected folder are never written; a write
// into one goes to a copy that Windows makes in the user's store, which from
// then on the name reaches; a new file is made in the store; a rename into
// the protected folder is refused.
std::string protectedFolder;  // with its trailing backslash
std::string storeFolder;

// The protected file a path names, and its copy in the store; none for paths
// elsewhere and for the folder itself.
bool InProtected(const std::string& path, std::string& stored) {
  if (path.size() <= protectedFolder.size() || lstrcmpiA(path.substr(0, protectedFolder.size()).c_str(),
                                                         protectedFolder.c_str()) != 0)
    return false;
  stored = storeFolder + path.substr(protectedFolder.size());
  return true;
}

std::string Virtualized(const std::string& path, bool writes) {
  std::string stored;
  if (!InProtected(path, stored)) return path;
  if (GetFileAttributesA(stored.c_str()) != INVALID_FILE_ATTRIBUTES) return stored;
  if (!writes) return path;
  CopyFileA(path.c_str(), stored.c_str(), TRUE);  // a new file has nothing to copy
  return stored;
}

HANDLE WINAPI VirtualizedCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                                    DWORD disposition, DWORD flags, HANDLE model) {
  const bool writes = (access & (GENERIC_WRITE | GENERIC_ALL)) || disposition == CREATE_ALWAYS ||
                      disposition == CREATE_NEW || disposition == OPEN_ALWAYS || disposition == TRUNCATE_EXISTING;
  return CreateFileA(Virtualized(path, writes).c_str(), access, share, security, disposition, flags, model);
}
DWORD WINAPI VirtualizedGetFileAttributes(LPCSTR path) { return GetFileAttributesA(Virtualized(path, false).c_str()); }
BOOL WINAPI VirtualizedGetFileAttributesEx(LPCSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID data) {
  return GetFileAttributesExA(Virtualized(path, false).c_str(), level, data);
}
BOOL WINAPI VirtualizedSetFileAttributes(LPCSTR path, DWORD attributes) {
  return SetFileAttributesA(Virtualized(path, true).c_str(), attributes);
}
BOOL WINAPI VirtualizedDeleteFile(LPCSTR path) {
  std::string stored;
  const std::string real = Virtualized(path, false);
  if (InProtected(real, stored)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return DeleteFileA(real.c_str());
}
BOOL WINAPI VirtualizedMoveFileEx(LPCSTR from, LPCSTR to, DWORD flags) {
  std::string stored;
  if (InProtected(to, stored)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  return MoveFileExA(Virtualized(from, false).c_str(), to, flags);
}

class VirtualStoreTest : public WinFilesTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateDirectoryA(In("FS9").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(In("VirtualStore").c_str(), nullptr));
    protectedFolder = In("FS9") + "\\";
    storeFolder = In("VirtualStore") + "\\";
    calls.createFile = VirtualizedCreateFile;
    calls.getFileAttributes = VirtualizedGetFileAttributes;
    calls.getFileAttributesEx = VirtualizedGetFileAttributesEx;
    calls.setFileAttributes = VirtualizedSetFileAttributes;
    calls.deleteFile = VirtualizedDeleteFile;
    calls.moveFileEx = VirtualizedMoveFileEx;
    calls.sleep = NoWait;
  }
  std::string Protected(const std::string& name) const { return protectedFolder + name; }
  std::string Stored(const std::string& name) const { return storeFolder + name; }
  std::string Bytes(const std::string& path) {
    std::string bytes;
    return ReadBack(files, path, bytes) == IFiles::ReadResult::Ok ? bytes : "(absent)";
  }

  TWinFileCalls calls;
};

// Windows' own copy in the store is where the move can be made: the
// content is replaced in one step there, never written into a file, and the
// protected original is not touched.
TEST_F(VirtualStoreTest, ARefusedMoveIsMadeInTheUsersCopy) {
  if (!calls.finalPathNameByHandle) GTEST_SKIP() << "the system cannot tell where a file lies";
  Write("FS9\\scenery.cfg", "as installed");
  Write("FS9\\scenery.MV_BAK", "an older backup");
  TWinFiles virtualized(calls);
  ASSERT_TRUE(virtualized.CopyHeld(Protected("scenery.cfg"), "as installed", Protected("scenery.MV_BAK")));
  ASSERT_TRUE(virtualized.Replace(Protected("scenery.cfg"), "registered"));
  // A new file, where Windows makes it.
  ASSERT_TRUE(virtualized.Copy(Protected("scenery.cfg"), Protected("NewScenery.CFG")));
  EXPECT_EQ(Bytes(Stored("scenery.cfg")), "registered");
  EXPECT_EQ(Bytes(Stored("scenery.MV_BAK")), "as installed");
  EXPECT_EQ(Bytes(Stored("NewScenery.CFG")), "registered");
  EXPECT_EQ(Bytes(Protected("scenery.cfg")), "as installed");
  EXPECT_EQ(Bytes(Protected("scenery.MV_BAK")), "an older backup");
  EXPECT_EQ(NamesIn(In("FS9")), (std::vector<std::string>{"scenery.MV_BAK", "scenery.cfg"}));
  EXPECT_EQ(NamesIn(In("VirtualStore")),
            (std::vector<std::string>{"NewScenery.CFG", "scenery.MV_BAK", "scenery.cfg"}));
  // Once the copy is there, the name reaches it and the move is an ordinary one.
  ASSERT_TRUE(virtualized.Replace(Protected("scenery.cfg"), "removed again"));
  EXPECT_EQ(Bytes(Stored("scenery.cfg")), "removed again");
  EXPECT_EQ(Bytes(Protected("scenery.cfg")), "as installed");
}

// Where it cannot be told where the file lies (XP has no such call), the
// path stays as given: the move is refused, scenery.cfg is written in place,
// which Windows redirects to the store, and a backup is not made at all.
TEST_F(VirtualStoreTest, WithoutTheCallTheFileIsWrittenInPlaceAndNoBackupMade) {
  calls.finalPathNameByHandle = nullptr;
  Write("FS9\\scenery.cfg", "as installed");
  Write("FS9\\scenery.MV_BAK", "an older backup");
  TWinFiles virtualized(calls);
  EXPECT_FALSE(virtualized.Copy(Protected("scenery.cfg"), Protected("scenery.MV_BAK")));
  ASSERT_TRUE(virtualized.Replace(Protected("scenery.cfg"), "registered"));
  EXPECT_EQ(Bytes(Stored("scenery.cfg")), "registered");
  EXPECT_EQ(Bytes(Protected("scenery.cfg")), "as installed");
  EXPECT_EQ(Bytes(Protected("scenery.MV_BAK")), "an older backup");
  EXPECT_EQ(NamesIn(In("FS9")), (std::vector<std::string>{"scenery.MV_BAK", "scenery.cfg"}));
}

// Where the system says a file lies: the real answer, except for handles to
// the paths a test names.
std::map<HANDLE, std::string> openedAs;
std::map<std::string, std::wstring> answers;

HANDLE WINAPI NotedCreateFile(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                              DWORD disposition, DWORD flags, HANDLE model) {
  const HANDLE handle = CreateFileA(path, access, share, security, disposition, flags, model);
  if (handle != INVALID_HANDLE_VALUE) openedAs[handle] = path;
  return handle;
}
DWORD WINAPI AnsweredFinalPath(HANDLE handle, LPWSTR buffer, DWORD size, DWORD flags) {
  const auto opened = openedAs.find(handle);
  std::string path = opened == openedAs.end() ? "" : opened->second;
  if (!path.empty() && path.back() == '\\') path.pop_back();
  const auto answer = answers.find(path);
  if (answer == answers.end()) return TWinFileCalls{}.finalPathNameByHandle(handle, buffer, size, flags);
  if (answer->second.size() >= size) return static_cast<DWORD>(answer->second.size() + 1);
  lstrcpyW(buffer, answer->second.c_str());
  return static_cast<DWORD>(answer->second.size());
}

std::wstring Wide(const std::string& ansi) {
  std::wstring wide(ansi.size(), L'\0');
  wide.resize(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0],
                                  static_cast<int>(wide.size())));
  return wide;
}

// A link is followed, so that it keeps pointing at the library; every other
// answer the system may give keeps the path as the user gave it.
TEST_F(WinFilesTest, TheFileIsWrittenWhereItLiesOnlyWhereThatIsSureAndOtherThanGiven) {
  ASSERT_TRUE(CreateDirectoryA(In("FS9").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(In("library").c_str(), nullptr));
  const std::string given = In("FS9\\scenery.cfg");
  const std::wstring longForm = L"\\\\?\\" + Wide(In("library\\scenery.cfg"));
  const struct {
    const char* name;
    std::wstring file;    // what the system says of the file
    std::wstring folder;  // and of its folder; empty: its real answer
    bool followed;
  } cases[] = {
      {"a link to another folder", longForm, L"", true},
      {"a link in the plain form", Wide(In("library\\scenery.cfg")), L"", true},
      {"a name outside the code page", L"\\\\?\\C:\\Users\\\u0100\u4E00\u00E9\\scenery.cfg", L"", false},
      {"longer than a path may be", L"\\\\?\\C:\\" + std::wstring(250, L'x') + L"\\scenery.cfg", L"", false},
      {"a mapped drive, named as its share", L"\\\\?\\UNC\\server\\games\\FS9\\scenery.cfg",
       L"\\\\?\\UNC\\server\\games\\FS9", false},
      {"a SUBST drive, named as its folder", L"\\\\?\\C:\\real\\FS9\\scenery.cfg", L"\\\\?\\C:\\real\\FS9\\", false},
  };
  TWinFileCalls calls;
  calls.createFile = NotedCreateFile;
  calls.finalPathNameByHandle = AnsweredFinalPath;
  TWinFiles answered(calls);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Write("FS9\\scenery.cfg", "given");
    Write("library\\scenery.cfg", "library");
    answers = {{given, c.file}};
    if (!c.folder.empty()) answers[In("FS9")] = c.folder;
    openedAs.clear();
    ASSERT_TRUE(answered.Replace(given, "new"));
    answers.clear();
    EXPECT_EQ(Read("FS9\\scenery.cfg"), c.followed ? "given" : "new");
    EXPECT_EQ(Read("library\\scenery.cfg"), c.followed ? "new" : "library");
    EXPECT_EQ(NamesIn(In("FS9")), std::vector<std::string>{"scenery.cfg"});
    EXPECT_EQ(NamesIn(In("library")), std::vector<std::string>{"scenery.cfg"});
  }
}

TEST_F(WinFilesTest, RemoveCountsAFileAlreadyGoneAsRemoved) {
  Write("scenery.~~~", "left by a killed run");
  EXPECT_TRUE(files.Remove(In("scenery.~~~")));
  EXPECT_FALSE(files.Exists(In("scenery.~~~")));
  EXPECT_TRUE(files.Remove(In("scenery.~~~")));
  EXPECT_TRUE(files.Remove(In("no folder\\scenery.~~~")));
  Write("held.~~~", "x");
  const HANDLE held = CreateFileA(In("held.~~~").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(files.Remove(In("held.~~~")));
  CloseHandle(held);
}

TEST_F(WinFilesTest, PatternMatchesFilesOnlyAndNotSubfolders) {
  using Match = IFiles::MatchResult;
  EXPECT_EQ(files.AnyMatch(In("*.bgl")), Match::NoneFound);
  ASSERT_TRUE(CreateDirectoryA(In("looks.bgl").c_str(), nullptr));
  EXPECT_EQ(files.AnyMatch(In("*.bgl")), Match::NoneFound) << "a folder named like scenery holds none";
  Write("readme.txt", "x");
  EXPECT_EQ(files.AnyMatch(In("*.bgl")), Match::NoneFound);
  Write("RJGG.BGL", "x");
  EXPECT_EQ(files.AnyMatch(In("*.bgl")), Match::Found);
  EXPECT_EQ(files.AnyMatch(In("missing\\*.bgl")), Match::NoneFound) << "a folder that is not there holds none";
  EXPECT_EQ(files.AnyMatch(In("RJGG.BGL\\*.bgl")), Match::NoneFound) << "nor does a file taken for a folder";
}

// The simulator may hold the facility file open with no sharing: then no
// one else can read it, though it exists.
TEST_F(WinFilesTest, CanReadTellsAFileHeldOpenWithoutSharing) {
  Write("japanafd.bgl", "facilities");
  EXPECT_TRUE(files.CanRead(In("japanafd.bgl")));
  const HANDLE held = CreateFileA(In("japanafd.bgl").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(files.CanRead(In("japanafd.bgl")));
  CloseHandle(held);
  EXPECT_TRUE(files.CanRead(In("japanafd.bgl")));
  EXPECT_FALSE(files.CanRead(In("absent.bgl")));
}

TEST_F(WinFilesTest, LookTellsAFileFromNoneAndAFolderIsNone) {
  Write("japanafd.MV_ORG", "as shipped");
  CreateDirectoryA(In("folder.MV_ORG").c_str(), nullptr);
  const struct {
    std::string path;
    IFiles::Presence presence;
  } cases[] = {
      {In("japanafd.MV_ORG"), IFiles::Presence::File},
      {In("absent.MV_ORG"), IFiles::Presence::None},
      {In("no folder\\japanafd.MV_ORG"), IFiles::Presence::None},
      {In("folder.MV_ORG"), IFiles::Presence::None},
  };
  for (const auto& c : cases) EXPECT_EQ(files.Look(c.path), c.presence) << c.path;
}

struct RelativeCase {
  const char* from;
  const char* to;
  const char* expected;  // nullptr: no relative path
};

// The shell's own answers, the cases the registration relies on.
const RelativeCase kRelatives[] = {
    {"C:\\Games\\FS9", "C:\\Games\\Addon\\Addon Scenery\\Mirtaval\\RJGG", "..\\Addon\\Addon Scenery\\Mirtaval\\RJGG"},
    {"C:\\Games\\FS9", "C:\\Games\\FS9\\Addon\\Addon Scenery\\Mirtaval\\RJGG",
     ".\\Addon\\Addon Scenery\\Mirtaval\\RJGG"},
    {"C:\\Games\\FS9", "c:\\games\\addon\\x", "..\\addon\\x"},
    {"C:\\A\\B\\C", "C:\\X", "..\\..\\..\\X"},
    {"C:\\FS9", "D:\\Addon", nullptr},
    // Folder texts are resolved as the file system reads them first.
    {"C:\\Games\\FS9\\sub\\..", "C:\\Games\\Addon\\x", "..\\Addon\\x"},
    {"C:\\Games\\FS9.", "C:\\Games\\.\\Addon.\\x", "..\\Addon\\x"},
    {"C:\\Games\\FS9 ", "C:\\Games\\FS9 \\x", ".\\x"},
};

TEST(ShellRelativePathTest, GivesTheShellsRelativePath) {
  for (const auto& c : kRelatives) {
    std::string relative;
    const bool formed = ShellRelativePath(c.from, c.to, relative);
    if (!c.expected) {
      EXPECT_FALSE(formed) << c.from << " -> " << c.to << " gave " << relative;
      continue;
    }
    EXPECT_TRUE(formed) << c.from << " -> " << c.to;
    EXPECT_EQ(relative, c.expected) << c.from << " -> " << c.to;
  }
}

// Every part of a deep simulator folder becomes "..\": an answer that could
// overrun the shell's MAX_PATH buffer is not asked for.
TEST(ShellRelativePathTest, AnswerThatMightNotFitIsNotFormed) {
  std::string deep = "C:";
  for (int i = 0; i < 80; ++i) deep += "\\a";
  std::string relative = "unchanged";
  EXPECT_FALSE(ShellRelativePath(deep, "C:\\Addon\\Addon Scenery\\Mirtaval\\RJGG", relative));
  EXPECT_EQ(relative, "unchanged");
  EXPECT_TRUE(ShellRelativePath(deep, deep + "\\Addon", relative));
  EXPECT_EQ(relative, ".\\Addon");
}

}  // namespace
