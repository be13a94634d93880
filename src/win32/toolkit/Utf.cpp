/*
 * Converts between UTF-16 and byte encodings (UTF-8 or the ANSI code page) with
 * MultiByteToWideChar and WideCharToMultiByte. Each conversion makes two calls: one to learn the
 * length, one to fill a buffer of exactly that size. NarrowAnsiExactly adds a check that no
 * character was replaced on the way to bytes.
 */
#include "Utf.h"

#include <windows.h>

namespace {
std::wstring Widen(UINT codePage, std::string_view text) {
  if (text.empty()) return {};
  // With a null buffer and zero size, the call returns the number of UTF-16 units needed. If it
  // fails it returns 0, and the result is then empty.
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

bool NarrowAnsiExactly(std::wstring_view wide, std::string& ansi) {
  ansi.clear();
  // An empty text narrows exactly; `ansi` was cleared above, so it is left empty.
  if (wide.empty()) return true;
  const int size = static_cast<int>(wide.size());
  // UTF-8 holds every character but a lone surrogate, and takes neither the
  // best-fit flag nor a default character.
  if (GetACP() == CP_UTF8) {
    constexpr DWORD kErrInvalidChars = 0x80;  // WC_ERR_INVALID_CHARS, Vista and later like UTF-8 itself
    const int length = WideCharToMultiByte(CP_UTF8, kErrInvalidChars, wide.data(), size, nullptr, 0, nullptr, nullptr);
    // With WC_ERR_INVALID_CHARS a lone surrogate makes the call fail and return 0, rather than
    // being written as U+FFFD.
    if (length <= 0) return false;
    ansi.resize(static_cast<size_t>(length));
    WideCharToMultiByte(CP_UTF8, kErrInvalidChars, wide.data(), size, ansi.data(), length, nullptr, nullptr);
    return true;
  }
  // No best fit: "é" must not quietly become "e", nor "∖" a backslash.
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0, nullptr, &usedDefault);
  // usedDefault is set when any character had no byte form and the default character would take
  // its place. A length of 0 means the call failed.
  if (length <= 0 || usedDefault) return false;
  ansi.resize(static_cast<size_t>(length));
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, ansi.data(), length, nullptr, &usedDefault);
  // The filling call reports substitutions again, so a replaced character still yields false here.
  return !usedDefault;
}
