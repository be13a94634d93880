/*
 * Tests how RegistryValueText turns registry data into text by its type, for narrow and UTF-16
 * data, and which texts IsJapaneseLocaleText accepts.
 */
#include "RegistryText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The Windows registry type codes of binary, DWORD and multi-string values, none of which are read
// as text.
constexpr std::uint32_t kRegBinary = 3;
constexpr std::uint32_t kRegDword = 4;
constexpr std::uint32_t kRegMultiSz = 7;

struct TextCase {
  const char* name;
  std::uint32_t type;
  std::string data;
  std::string expected;
};

// Data is built with an explicit length so embedded and trailing NULs are part of it. The expected
// text ends at the first NUL, keeps every other byte, and expands no variable.
const TextCase kTextCases[] = {
    {"plain", kRegSz, std::string("C:\\FS9\0", 7), "C:\\FS9"},
    {"trailing backslash kept", kRegSz, std::string("C:\\FS9\\\0", 8), "C:\\FS9\\"},
    {"no terminator stored", kRegSz, "C:\\FS9", "C:\\FS9"},
    {"cut at first NUL", kRegSz, std::string("C:\\A\0B\0", 7), "C:\\A"},
    {"expand not expanded", kRegExpandSz, std::string("%ProgramFiles%\\FS9\0", 19), "%ProgramFiles%\\FS9"},
    {"only a terminator", kRegSz, std::string("\0", 1), ""},
    {"size zero", kRegSz, "", ""},
    {"size zero of another type", kRegDword, "", ""},
    {"spaces kept", kRegSz, std::string(" C:\\FS9 \0", 9), " C:\\FS9 "},
    {"shift-jis kept", kRegSz, std::string("D:\\\x95\x5C\0", 6), "D:\\\x95\x5C"},
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class RegistryValueAsText : public ::testing::TestWithParam<TextCase> {};

TEST_P(RegistryValueAsText, GivesTheStoredCharacters) {
  EXPECT_EQ(RegistryValueText(GetParam().type, GetParam().data, "Path"), GetParam().expected);
}

// GoogleTest names may hold only letters, digits and underscores, so spaces and hyphens become
// underscores.
INSTANTIATE_TEST_SUITE_P(Values, RegistryValueAsText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) if (c == ' ' || c == '-') c = '_';
                           return name;
                         });

TEST(RegistryValueAsText, OtherTypesRaiseNamingTheValue) {
  // Types 0 and 11 stand for types outside the text ones. The data is non-empty, because empty
  // data of any type reads as empty text.
  for (std::uint32_t type : {kRegBinary, kRegDword, kRegMultiSz, std::uint32_t{0}, std::uint32_t{11}}) {
    try {
      RegistryValueText(type, std::string("\x11\x04\0\0", 4), "Locale");
      ADD_FAILURE() << "type " << type << " was read as text";
    } catch (const ERegistryException& e) {
      EXPECT_NE(std::string(e.what()).find("'Locale'"), std::string::npos) << e.what();
    }
  }
}

// The programs read folder values as UTF-16, so that a character the code
// page cannot hold is seen, not turned into "?" by the registry.
TEST(RegistryValueAsText, Utf16ValuesFollowTheSameRules) {
  EXPECT_EQ(RegistryValueText(kRegSz, std::wstring(L"C:\\FS9\\\0", 8), "Path"), L"C:\\FS9\\");
  // The character after the first NUL is dropped, as in the narrow case.
  EXPECT_EQ(RegistryValueText(kRegSz, std::wstring(L"D:\\\u00e9\u4e2d\0x\0", 7), "Path"), L"D:\\\u00e9\u4e2d");
  EXPECT_EQ(RegistryValueText(kRegExpandSz, std::wstring_view(L"%A%"), "Path"), L"%A%");
  EXPECT_EQ(RegistryValueText(kRegDword, std::wstring_view(), "Path"), L"");
  EXPECT_THROW(RegistryValueText(kRegDword, std::wstring(L"\x0411\0", 2), "Locale"), ERegistryException);
}

struct LocaleCase {
  const char* value;
  bool japanese;
};

// Only the exact eight characters count: no trimming of blanks or a newline, and no shorter or
// longer form.
const LocaleCase kLocaleCases[] = {
    {"00000411", true},  {"00000409", false},  {"0411", false},     {"00000411 ", false},
    {" 00000411", false}, {"", false},         {"0000411", false},  {"000004110", false},
    {"00000411\n", false},
};

TEST(JapaneseLocale, OnlyTheExactTextCounts) {
  for (const auto& c : kLocaleCases) EXPECT_EQ(IsJapaneseLocaleText(c.value), c.japanese) << '"' << c.value << '"';
}

}  // namespace
