#include "Utf.h"

#include <windows.h>

namespace {
std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length =
      WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr, nullptr);
  return text;
}
}  // namespace

std::wstring WidenUtf8(Utf8Text utf8) { return Widen(CP_UTF8, utf8.c_str()); }
std::wstring WidenAnsi(std::string_view ansi) { return Widen(CP_ACP, ansi); }
std::string NarrowAnsi(std::wstring_view wide) { return Narrow(CP_ACP, wide); }
