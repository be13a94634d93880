#pragma once
// Window texts are UTF-16; failure messages are printed as UTF-8 so that a
// wrong Japanese text can be read in the test log.
#include <gtest/gtest.h>

#include <string>

namespace ui {

std::string Utf8(const std::wstring& text);
std::wstring Wide(const std::string& utf8);

// A Unix path (as CMake hands it over) becomes the Wine path of the same file
// on drive Z:; a Windows path is returned unchanged.
std::wstring ToWindowsPath(const std::string& path);

// For EXPECT_PRED_FORMAT2: exact UTF-16 comparison, both sides shown as UTF-8.
::testing::AssertionResult SameText(const char* actualExpr, const char* expectedExpr,
                                    const std::wstring& actual, const std::wstring& expected);

}  // namespace ui

#define EXPECT_TEXT(actual, expected) EXPECT_PRED_FORMAT2(::ui::SameText, actual, expected)
