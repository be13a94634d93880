#include "PathText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

struct TrimCase {
  const char* input;
  const char* copyPathTrim;
  const char* trimPathSeparators;
};

// The two trims differ only on texts of three characters or fewer.
const TrimCase kTrimCases[] = {
    {"", "", ""},
    {"C:\\", "C:\\", "C:"},
    {"C:\\\\", "C:", "C:"},
    {"D:\\FS9\\", "D:\\FS9", "D:\\FS9"},
    {"D:\\FS9\\\\\\", "D:\\FS9", "D:\\FS9"},
    {"D:\\FS9", "D:\\FS9", "D:\\FS9"},
    {"\\\\\\", "\\\\\\", ""},
    {"\\\\\\\\", "", ""},
    {"\\", "\\", ""},
    {"ab\\", "ab\\", "ab"},
    {"abcd\\", "abcd", "abcd"},
    {"\\\\server\\share\\", "\\\\server\\share", "\\\\server\\share"},
    {"C:\\Program Files\\Microsoft Games\\Flight Simulator 9\\",
     "C:\\Program Files\\Microsoft Games\\Flight Simulator 9",
     "C:\\Program Files\\Microsoft Games\\Flight Simulator 9"},
};

std::ostream& operator<<(std::ostream& out, const TrimCase& c) { return out << '"' << c.input << '"'; }

class PathTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(PathTrim, CopyPathTrimKeepsShortTextsAndStripsLongerOnes) {
  EXPECT_EQ(CopyPathTrim(GetParam().input), GetParam().copyPathTrim);
}

TEST_P(PathTrim, TrimPathSeparatorsStripsEveryTrailingBackslash) {
  std::string text = GetParam().input;
  TrimPathSeparators(text);
  EXPECT_EQ(text, GetParam().trimPathSeparators);
}

// Readable case names: the input with its backslashes spelt out.
std::string CaseName(const char* text, size_t index) {
  std::string name = "case" + std::to_string(index) + "_";
  for (const char* c = text; *c; ++c) {
    if (*c == '\\')
      name += "bs";
    else if (std::isalnum(static_cast<unsigned char>(*c)))
      name += *c;
    else
      name += '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, PathTrim, ::testing::ValuesIn(kTrimCases),
                         [](const auto& info) { return CaseName(info.param.input, info.index); });

TEST(PathTrimLongTexts, TextsBeyondMaxPathAreTrimmedWhole) {
  // The folder field has no length limit: a long text must neither be cut nor overrun anything.
  const std::string folder(5000, 'x');
  EXPECT_EQ(CopyPathTrim(folder + "\\\\"), folder);
  std::string text = folder + "\\";
  TrimPathSeparators(text);
  EXPECT_EQ(text, folder);
}

TEST(PathTrimBytes, EmbeddedNulsAndHighBytesAreKept) {
  const std::string withNul("ab\0cd\\", 6);
  EXPECT_EQ(CopyPathTrim(withNul), std::string("ab\0cd", 5));
  // Shift-JIS bytes pass through untouched.
  EXPECT_EQ(CopyPathTrim("D:\\\x83\x65\x83\x58\x83\x67\\"), "D:\\\x83\x65\x83\x58\x83\x67");
}

struct FolderCase {
  const char* modulePath;
  const char* folder;
};

const FolderCase kFolderCases[] = {
    {"C:\\Games\\Harvolen4\\tessmo_fs2004.exe", "C:\\Games\\Harvolen4"},
    {"C:\\tessmo_fs2004.exe", "C:"},
    {"tessmo_fs2004.exe", "tessmo_fs2004.exe"},
    {"", ""},
    {"\\\\server\\share\\tools\\tessmo_fs2002.exe", "\\\\server\\share\\tools"},
    {"C:\\a\\", "C:\\a"},
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) { return out << '"' << c.modulePath << '"'; }

class ModuleFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ModuleFolder, CutsAtTheLastBackslash) {
  EXPECT_EQ(FolderOfModulePath(GetParam().modulePath), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Examples, ModuleFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return CaseName(info.param.modulePath, info.index); });

TEST(PathLimit, FitsUpTo259Characters) {
  EXPECT_TRUE(FitsInPath(std::string(259, 'a')));
  EXPECT_FALSE(FitsInPath(std::string(260, 'a')));
  EXPECT_TRUE(FitsInPath(""));
}

TEST(PathJoin, PutsOneBackslashBetween) {
  EXPECT_EQ(JoinPath("C:\\FS9", "scenery.cfg"), "C:\\FS9\\scenery.cfg");
  // The folder text is joined as given: normalising it is the caller's step.
  EXPECT_EQ(JoinPath("C:\\", "scenery.cfg"), "C:\\\\scenery.cfg");
  EXPECT_EQ(JoinPath("", "scenery.cfg"), "\\scenery.cfg");
}

TEST(TemporaryPath, SitsBesideTheFileAndIsExactlyAsLong) {
  const std::pair<std::string, std::string> cases[] = {
      {"C:\\FS9\\scenery.cfg", "C:\\FS9\\scenery.~~~"},
      {"C:\\FS9\\scenery.MV_BAK", "C:\\FS9\\scenery.~~~~~~"},
      {"C:\\FS9\\Scenedb\\AFDFILES\\scenery\\japanafd.MV_ORG", "C:\\FS9\\Scenedb\\AFDFILES\\scenery\\japanafd.~~~~~~"},
      // Only the name's own dot counts, never one in a folder's name.
      {"C:\\FS9.1\\World\\traffic", "C:\\FS9.1\\World\\traffic~"},
  };
  for (const auto& [path, temporary] : cases) {
    EXPECT_EQ(TemporaryPathOf(path), temporary);
    EXPECT_NE(TemporaryPathOf(path), path);
  }
}

}  // namespace
