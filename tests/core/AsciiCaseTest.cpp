#include "AsciiCase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "CodePageScope.h"

namespace {

using namespace std::literals;

struct CompareCase {
  const char* name;
  std::string_view a;
  std::string_view b;
  bool equalInShiftJis;
  bool equalInSingleByte;
};

// In Shift-JIS ア is 0x83 0x41 and ヂ is 0x83 0x61: read byte by byte their
// second bytes are "A" and "a".
const CompareCase kCompareCases[] = {
    {"LettersOfOtherCase", "C:\\FS9"sv, "c:\\fs9"sv, true, true},
    {"OtherDigit", "C:\\FS9"sv, "C:\\FS8"sv, false, false},
    {"OtherLength", "abc"sv, "ab"sv, false, false},
    {"BothEmpty", ""sv, ""sv, true, true},
    {"KanaWhoseSecondBytesAreLettersOfOtherCase", "D:\\\x83\x41"sv, "d:\\\x83\x61"sv, false, true},  // D:\ア, d:\ヂ
    {"SameKana", "D:\\\x83\x41"sv, "d:\\\x83\x41"sv, true, true},
    // A letter after a double-byte character still folds.
    {"LetterAfterADoubleByteCharacter", "\x95\x5C" "A"sv, "\x95\x5C" "a"sv, true, true},  // 表A, 表a
    // Half-width katakana are single bytes: the letter after one folds.
    {"LetterAfterHalfWidthKana", "\xB1" "A"sv, "\xB1" "a"sv, true, true},
    // A lead byte at the end, or before a NUL, stands alone.
    {"LeadByteAtTheEnd", "A\x83"sv, "a\x83"sv, true, true},
    {"LeadByteBeforeANul", "\x83\0A"sv, "\x83\0a"sv, true, true},
    // Each double-byte character of a longer name compares whole.
    {"TwoKanaWhoseSecondBytesAreLettersOfOtherCase", "\x83\x41\x83\x41"sv, "\x83\x61\x83\x61"sv, false, true},
};

// Shown with both texts, their bytes outside ASCII escaped.
std::ostream& operator<<(std::ostream& out, const CompareCase& c) {
  return out << c.name << ": " << ::testing::PrintToString(std::string(c.a)) << " and "
             << ::testing::PrintToString(std::string(c.b));
}

class AsciiCaseCompare : public ::testing::TestWithParam<std::tuple<CodePage, CompareCase>> {
 protected:
  CodePageScope codePage_{std::get<0>(GetParam())};
};

TEST_P(AsciiCaseCompare, FoldsOnlySingleByteLetters) {
  const auto& [page, c] = GetParam();
  const bool expected = page == CodePage::ShiftJis ? c.equalInShiftJis : c.equalInSingleByte;
  EXPECT_EQ(EqualIgnoringAsciiCase(c.a, c.b), expected);
  EXPECT_EQ(EqualIgnoringAsciiCase(c.b, c.a), expected) << "not symmetric";
}

INSTANTIATE_TEST_SUITE_P(Examples, AsciiCaseCompare,
                         ::testing::Combine(BothCodePages(), ::testing::ValuesIn(kCompareCases)),
                         [](const auto& info) {
                           return std::string(Name(std::get<0>(info.param))) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
