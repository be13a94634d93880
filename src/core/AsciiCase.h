#pragma once
// Case folding for names and paths: ASCII letters only, on unsigned values, so
// a negative char never reaches ctype.
#include <cstddef>
#include <string_view>

#include "AnsiCodePage.h"

inline char FoldAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<char>(u - 'A' + 'a') : c;
}

// Equal apart from the case of single-byte ASCII letters. The second byte of a
// double-byte character may look like a letter (Shift-JIS ア is 0x83 0x41, ヂ
// is 0x83 0x61); double-byte characters compare exactly, so those two differ.
inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size();) {
    // Equal so far means both texts have the same character boundaries.
    const std::size_t length = AnsiCharLength(a, i);
    if (length == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (FoldAscii(a[i]) != FoldAscii(b[i])) {
      return false;
    }
    i += length;
  }
  return true;
}
