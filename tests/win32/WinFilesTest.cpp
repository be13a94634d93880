#include "WinFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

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
