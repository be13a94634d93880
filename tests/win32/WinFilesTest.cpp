#include "WinFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "SceneryMachine.h"

namespace {

// A fresh folder under the temporary folder, removed with its files afterwards.
class WinFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder = std::string(temp) + "tessmo-files-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  void TearDown() override {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = folder + "\\" + found.cFileName;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveDirectoryA(path.c_str());
        else
          DeleteFileA(path.c_str());
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
  }
  std::string In(const std::string& name) const { return folder + "\\" + name; }
  void Write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(files.Replace(In(name), bytes));
  }
  std::string Read(const std::string& name) {
    std::string bytes;
    EXPECT_EQ(files.Read(In(name), bytes), IFiles::ReadResult::Ok);
    return bytes;
  }

  TWinFiles files;
  std::string folder;
};

TEST_F(WinFilesTest, ReplaceWritesEveryByteAndLeavesNoTemporaryFile) {
  std::string bytes(3 * 1024 * 1024 + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  Write("scenery.cfg", "old");
  Write("scenery.cfg", bytes);
  EXPECT_TRUE(Read("scenery.cfg") == bytes);
  EXPECT_FALSE(files.Exists(In("scenery.MV_TMP")));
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
  ASSERT_TRUE(CreateDirectoryA(In("scenery.MV_TMP").c_str(), nullptr));
  EXPECT_FALSE(files.Replace(In("scenery.cfg"), "new"));
  EXPECT_EQ(Read("scenery.cfg"), "original");
  RemoveDirectoryA(In("scenery.MV_TMP").c_str());
  // A folder in the target's place: nothing to move over.
  ASSERT_TRUE(CreateDirectoryA(In("target.cfg").c_str(), nullptr));
  EXPECT_FALSE(files.Replace(In("target.cfg"), "new"));
  EXPECT_FALSE(files.Exists(In("target.MV_TMP"))) << "the temporary file must go";
}

TEST_F(WinFilesTest, ReadTellsMissingFromUnreadable) {
  std::string bytes = "untouched";
  EXPECT_EQ(files.Read(In("missing.cfg"), bytes), IFiles::ReadResult::NotFound);
  EXPECT_EQ(files.Read(In("no folder\\missing.cfg"), bytes), IFiles::ReadResult::NotFound);
  ASSERT_TRUE(CreateDirectoryA(In("a folder").c_str(), nullptr));
  EXPECT_EQ(files.Read(In("a folder"), bytes), IFiles::ReadResult::Failed);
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
  Write("a", "first");
  Write("b", "second");
  EXPECT_TRUE(files.Copy(In("a"), In("b")));
  EXPECT_EQ(Read("b"), "first");
  ASSERT_TRUE(CreateDirectoryA(In("folder").c_str(), nullptr));
  EXPECT_FALSE(files.Copy(In("a"), In("folder")));
  EXPECT_FALSE(files.Copy(In("missing"), In("c")));
}

TEST_F(WinFilesTest, PatternMatchesFilesOnlyAndNotSubfolders) {
  EXPECT_FALSE(files.AnyMatch(In("*.bgl")));
  ASSERT_TRUE(CreateDirectoryA(In("looks.bgl").c_str(), nullptr));
  EXPECT_FALSE(files.AnyMatch(In("*.bgl"))) << "a folder named like scenery holds none";
  Write("readme.txt", "x");
  EXPECT_FALSE(files.AnyMatch(In("*.bgl")));
  Write("RJGG.BGL", "x");
  EXPECT_TRUE(files.AnyMatch(In("*.bgl")));
  EXPECT_FALSE(files.AnyMatch(In("missing\\*.bgl")));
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
