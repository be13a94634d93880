#include "WinFiles.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <string>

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
  SetFileAttributesA(In("file").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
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
    ASSERT_TRUE(SetFileAttributesA(In("Traffic_Harvo4.bgl").c_str(), attributes));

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

// Under Program Files a rename over the user's file may be refused while a
// write into it is allowed (and virtualized). The refusals that are the
// user's to hear about still stop it: a read-only file, one another program holds.
BOOL WINAPI RefuseMove(LPCSTR, LPCSTR, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

TEST_F(WinFilesTest, MoveRefusedWithAccessDeniedWritesTheTargetInPlace) {
  TWinFileCalls calls;
  calls.moveFileEx = RefuseMove;
  TWinFiles refusing(calls);
  Write("scenery.cfg", "a longer old content");
  ASSERT_TRUE(SetFileAttributesA(In("scenery.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(refusing.Replace(In("scenery.cfg"), "new"));
  EXPECT_EQ(Read("scenery.cfg"), "new");
  EXPECT_TRUE(GetFileAttributesA(In("scenery.cfg").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  Write("Traffic_Harvo4.bgl", "traffic");
  const HANDLE source = CreateFileA(In("Traffic_Harvo4.bgl").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  const FILETIME older{0x2A5C8000, 0x01C4B5E8};
  SetFileTime(source, nullptr, nullptr, &older);
  CloseHandle(source);
  Write("copy.bgl", "an older copy, longer");
  ASSERT_TRUE(refusing.Copy(In("Traffic_Harvo4.bgl"), In("copy.bgl")));
  EXPECT_EQ(Read("copy.bgl"), "traffic");
  EXPECT_TRUE(LastWriteOf(In("copy.bgl")) == older);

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
