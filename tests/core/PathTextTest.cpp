#include "PathText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "CodePageScope.h"

namespace {

struct Trimmed {
  const char* copyPathTrim;
  const char* trimPathSeparators;
};

struct TrimCase {
  const char* name;
  const char* input;
  Trimmed expected;
};

// The two trims differ only on texts of three characters or fewer.
const TrimCase kTrimCases[] = {
    {"Empty", "", {"", ""}},
    {"DriveRoot", "C:\\", {"C:\\", "C:"}},
    {"DriveAndTwoBackslashes", "C:\\\\", {"C:", "C:"}},
    {"FolderAndBackslash", "D:\\FS9\\", {"D:\\FS9", "D:\\FS9"}},
    {"FolderAndThreeBackslashes", "D:\\FS9\\\\\\", {"D:\\FS9", "D:\\FS9"}},
    {"FolderAlone", "D:\\FS9", {"D:\\FS9", "D:\\FS9"}},
    {"ThreeBackslashes", "\\\\\\", {"\\\\\\", ""}},
    {"FourBackslashes", "\\\\\\\\", {"", ""}},
    {"OneBackslash", "\\", {"\\", ""}},
    {"TwoLettersAndBackslash", "ab\\", {"ab\\", "ab"}},
    {"FourLettersAndBackslash", "abcd\\", {"abcd", "abcd"}},
    {"Share", "\\\\server\\share\\", {"\\\\server\\share", "\\\\server\\share"}},
    {"ProgramFiles", "C:\\Program Files\\Microsoft Games\\Flight Simulator 9\\",
     {"C:\\Program Files\\Microsoft Games\\Flight Simulator 9",
      "C:\\Program Files\\Microsoft Games\\Flight Simulator 9"}},
};

// Shown by name with the input, its bytes outside ASCII escaped.
std::ostream& operator<<(std::ostream& out, const TrimCase& c) {
  return out << c.name << ": " << ::testing::PrintToString(std::string(c.input));
}

// Texts of ASCII characters trim alike in every code page.
class PathTrim : public ::testing::TestWithParam<std::tuple<CodePage, TrimCase>> {
 protected:
  const TrimCase& Case() const { return std::get<1>(GetParam()); }
  CodePageScope codePage_{std::get<0>(GetParam())};
};

TEST_P(PathTrim, CopyPathTrimKeepsShortTextsAndStripsLongerOnes) {
  EXPECT_EQ(CopyPathTrim(Case().input), Case().expected.copyPathTrim);
}

TEST_P(PathTrim, TrimPathSeparatorsStripsEveryTrailingBackslash) {
  std::string text = Case().input;
  TrimPathSeparators(text);
  EXPECT_EQ(text, Case().expected.trimPathSeparators);
}

// Names of cases run in either code page: the code page, then the case.
template <typename Case>
std::string CodePageCaseName(const ::testing::TestParamInfo<std::tuple<CodePage, Case>>& info) {
  return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Examples, PathTrim, ::testing::Combine(BothCodePages(), ::testing::ValuesIn(kTrimCases)),
                         CodePageCaseName<TrimCase>);

// Folder names in Shift-JIS, trimmed with the Shift-JIS lead bytes and, for
// contrast, byte by byte as a single-byte code page reads them. 表 is 0x95 0x5C,
// ソ is 0x83 0x5C: their second byte is a backslash.
struct DoubleByteTrimCase {
  const char* name;
  const char* input;
  Trimmed shiftJis;
  Trimmed singleByte;
};

#define HYO "\x95\x5C"  // 表
#define SO "\x83\x5C"   // ソ
const DoubleByteTrimCase kDoubleByteTrimCases[] = {
    // A folder ending in 表 keeps both its bytes; a single-byte reading cuts it in half.
    {"FolderEndingInHyo", "D:\\FS9\\" HYO, {"D:\\FS9\\" HYO, "D:\\FS9\\" HYO}, {"D:\\FS9\\\x95", "D:\\FS9\\\x95"}},
    {"HyoAndBackslash", "D:\\" HYO "\\", {"D:\\" HYO, "D:\\" HYO}, {"D:\\\x95", "D:\\\x95"}},
    {"TwoSoAndBackslashes", "D:\\" SO SO "\\\\\\", {"D:\\" SO SO, "D:\\" SO SO}, {"D:\\" SO "\x83", "D:\\" SO "\x83"}},
    // Only the start tells the characters apart: 0x81 0x95 is one character,
    // so the 0x5C after it is a real backslash although 0x95 0x5C would be 表.
    {"CharacterEndingIn0x95AndBackslash", "D:\\\x81\x95\\", {"D:\\\x81\x95", "D:\\\x81\x95"}, {"D:\\\x81\x95", "D:\\\x81\x95"}},
    // A character whose second byte is itself a lead-byte value.
    {"SecondByteALeadByte", "D:\\\x81\x81\\", {"D:\\\x81\x81", "D:\\\x81\x81"}, {"D:\\\x81\x81", "D:\\\x81\x81"}},
    // Half-width katakana (0xA1-0xDF) are single bytes in Shift-JIS too.
    {"HalfWidthKana", "D:\\\xB1\\", {"D:\\\xB1", "D:\\\xB1"}, {"D:\\\xB1", "D:\\\xB1"}},
    // A lead byte cut off at the end stands alone; the backslashes before it stay.
    {"LeadByteCutOff", "D:\\\\\x95", {"D:\\\\\x95", "D:\\\\\x95"}, {"D:\\\\\x95", "D:\\\\\x95"}},
    // The length guard counts bytes: 表 and a backslash are three.
    {"HyoAndBackslashAlone", HYO "\\", {HYO "\\", HYO}, {HYO "\\", "\x95"}},
    {"HyoAlone", HYO, {HYO, HYO}, {HYO, "\x95"}},
    {"BackslashAndHyo", "\\" HYO, {"\\" HYO, "\\" HYO}, {"\\" HYO, "\\\x95"}},
};
#undef HYO
#undef SO

std::ostream& operator<<(std::ostream& out, const DoubleByteTrimCase& c) {
  return out << c.name << ": " << ::testing::PrintToString(std::string(c.input));
}

class DoubleBytePathTrim : public ::testing::TestWithParam<std::tuple<CodePage, DoubleByteTrimCase>> {
 protected:
  const Trimmed& Expected() const {
    const auto& [page, c] = GetParam();
    return page == CodePage::ShiftJis ? c.shiftJis : c.singleByte;
  }
  const char* Input() const { return std::get<1>(GetParam()).input; }
  CodePageScope codePage_{std::get<0>(GetParam())};
};

TEST_P(DoubleBytePathTrim, CopyPathTrim) { EXPECT_EQ(CopyPathTrim(Input()), Expected().copyPathTrim); }

TEST_P(DoubleBytePathTrim, TrimPathSeparators) {
  std::string text = Input();
  TrimPathSeparators(text);
  EXPECT_EQ(text, Expected().trimPathSeparators);
}

INSTANTIATE_TEST_SUITE_P(Examples, DoubleBytePathTrim,
                         ::testing::Combine(BothCodePages(), ::testing::ValuesIn(kDoubleByteTrimCases)),
                         CodePageCaseName<DoubleByteTrimCase>);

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
  // A lead byte followed by a NUL is a character alone; the NUL and a real
  // backslash follow it.
  CodePageScope codePage(CodePage::ShiftJis);
  EXPECT_EQ(CopyPathTrim(std::string("ab\x95\0\\", 5)), std::string("ab\x95\0", 4));
}

struct FolderCase {
  const char* name;
  const char* modulePath;
  const char* folder;
};

const FolderCase kFolderCases[] = {
    {"InAFolder", "C:\\Games\\Harvolen4\\tessmo_fs2004.exe", "C:\\Games\\Harvolen4"},
    {"InADriveRoot", "C:\\tessmo_fs2004.exe", "C:"},
    {"NameAlone", "tessmo_fs2004.exe", "tessmo_fs2004.exe"},
    {"Empty", "", ""},
    {"OnAShare", "\\\\server\\share\\tools\\tessmo_fs2002.exe", "\\\\server\\share\\tools"},
    {"EndingInABackslash", "C:\\a\\", "C:\\a"},
};

std::ostream& operator<<(std::ostream& out, const FolderCase& c) {
  return out << c.name << ": " << ::testing::PrintToString(std::string(c.modulePath));
}

class ModuleFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ModuleFolder, CutsAtTheLastBackslash) {
  CodePageScope codePage(CodePage::ShiftJis);  // ASCII paths cut alike in every code page
  EXPECT_EQ(FolderOfModulePath(GetParam().modulePath), GetParam().folder);
}

TEST(ModuleFolderDoubleByte, ASecondByteOfValue0x5CIsNoSeparator) {
  const std::string path = "C:\\\x95\x5C\\\x95\x5C.exe";  // C:\表\表.exe
  {
    CodePageScope codePage(CodePage::ShiftJis);
    EXPECT_EQ(FolderOfModulePath(path), "C:\\\x95\x5C");
  }
  // Byte by byte, the 0x5C inside the file name is taken for the last separator.
  EXPECT_EQ(FolderOfModulePath(path), "C:\\\x95\x5C\\\x95");
}

INSTANTIATE_TEST_SUITE_P(Examples, ModuleFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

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
