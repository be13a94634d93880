#pragma once
// The system's ANSI code page, as far as path texts need it: which bytes begin
// a double-byte character. In Shift-JIS (code page 932) the second byte of
// such a character may be a backslash (表 is 0x95 0x5C) or an ASCII letter, so
// a text must be read character by character, never byte by byte.
//
// Process-wide: the programs fill it once at start-up from the system's code
// page information. Until then every byte is a character of its own.
#include <cstddef>
#include <initializer_list>
#include <string_view>

struct LeadByteRange {
  unsigned char first;
  unsigned char last;  // inclusive
};

// Replaces the lead bytes with the given ranges; no ranges means single-byte.
void SetAnsiLeadBytes(std::initializer_list<LeadByteRange> ranges);
void SetAnsiLeadBytes(const LeadByteRange* ranges, std::size_t count);

bool IsAnsiLeadByte(char c);

// Bytes of the character that begins at `pos` (pos < text.size()): two for a
// lead byte followed by another byte that is not NUL, else one. A lead byte
// cut off at the end of the text is taken alone, as Windows' CharNextA does.
inline std::size_t AnsiCharLength(std::string_view text, std::size_t pos) {
  return IsAnsiLeadByte(text[pos]) && pos + 1 < text.size() && text[pos + 1] != '\0' ? 2 : 1;
}
