/*
 * Converts between UTF-16 and UTF-8 with the Windows code page functions, and builds the failure
 * message behind EXPECT_TEXT.
 */
#include "Text.h"

#include <windows.h>

namespace ui {

std::string Utf8(const std::wstring& text) {
  // A zero length makes the sizing call fail, so empty input returns at once.
  if (text.empty()) return {};
  // The first call, given no buffer, returns the byte count; the second fills a string of exactly
  // that size, with no terminator.
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                    nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
  return out;
}

std::wstring ToWindowsPath(const std::string& path) {
  std::wstring out = Wide(path);
  // Only a leading slash marks a Unix path: "/tmp/a" becomes "Z:\tmp\a", while "C:/x" keeps its
  // slashes.
  if (out.empty() || out[0] != L'/') return out;
  for (auto& c : out)
    if (c == L'/') c = L'\\';
  return L"Z:" + out;
}

::testing::AssertionResult SameText(const char* actualExpr, const char* expectedExpr,
                                    const std::wstring& actual, const std::wstring& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // The UTF-16 lengths expose differences the printed text hides, such as an embedded NUL.
  return ::testing::AssertionFailure()
         << actualExpr << " is \"" << Utf8(actual) << "\" (" << actual.size()
         << " UTF-16 units)\n  expected " << expectedExpr << " = \"" << Utf8(expected) << "\" ("
         << expected.size() << " UTF-16 units)";
}

}  // namespace ui
