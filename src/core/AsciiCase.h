#pragma once
// Case folding for names and paths: ASCII letters only, on unsigned values. A
// Shift-JIS second byte may look like a letter; it is folded like one, as a
// byte-by-byte comparison does, and a negative char never reaches ctype.
#include <cstddef>
#include <string_view>

inline char FoldAscii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<char>(u - 'A' + 'a') : c;
}

inline bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}
