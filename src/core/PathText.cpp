/*
 * Composes and trims narrow ANSI path texts: joins, extension swaps, temporary names and folder
 * parts. The trims and the folder search step through the text one character at a time with
 * AnsiCharLength, so a backslash is recognised only as a one-byte character; the join, the swap
 * and the temporary name work on raw bytes.
 */
#include "PathText.h"

#include "AnsiCodePage.h"

namespace {
constexpr char kBackslash = '\\';

// The length check makes the trail byte of a double-byte character never count as a backslash.
bool IsBackslashAt(std::string_view text, std::size_t pos, std::size_t length) {
  return length == 1 && text[pos] == kBackslash;
}

// Where the text would end without its trailing backslashes. Read from the
// front: a backslash byte at the end may be the second half of a double-byte
// character (Shift-JIS 表 is 0x95 0x5C), and only the start tells which.
std::size_t EndWithoutTrailingBackslashes(std::string_view text) {
  // end moves past every character that is not a backslash, so "C:\a\\" gives 4 and a text of only
  // backslashes gives 0.
  std::size_t end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = AnsiCharLength(text, pos);
    if (!IsBackslashAt(text, pos, length)) end = pos + length;
    pos += length;
  }
  return end;
}

void StripTrailingBackslashes(std::string& text) { text.resize(EndWithoutTrailingBackslashes(text)); }
}  // namespace

std::string CopyPathTrim(std::string_view source) {
  std::string copy(source);
  if (copy.size() > 3) StripTrailingBackslashes(copy);
  return copy;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder).append(1, kBackslash).append(name);
  return path;
}

std::string SwapExtension(std::string_view path, std::string_view ending) {
  // A path of fewer than four bytes is dropped whole: "abc" with ending ".X" gives ".X".
  std::string swapped(path.substr(0, path.size() < 4 ? 0 : path.size() - 4));
  swapped.append(ending);
  return swapped;
}

void TrimPathSeparators(std::string& text) { StripTrailingBackslashes(text); }

std::string FolderOfModulePath(std::string_view modulePath) {
  std::size_t cut = std::string_view::npos;
  for (std::size_t pos = 0; pos < modulePath.size();) {
    const std::size_t length = AnsiCharLength(modulePath, pos);
    // cut keeps the last separator seen, so "C:\x\y.exe" gives "C:\x".
    if (IsBackslashAt(modulePath, pos, length)) cut = pos;
    pos += length;
  }
  if (cut == std::string_view::npos) return std::string(modulePath);
  return std::string(modulePath.substr(0, cut));
}

std::string TemporaryPathOf(std::string_view path) {
  std::string temporary(path);
  const auto dot = temporary.rfind('.');
  // With no dot, or with the last dot in a folder name such as "C:\a.b\cfg", a tilde is appended
  // instead and the result is one byte longer.
  if (dot == std::string::npos || temporary.find(kBackslash, dot) != std::string::npos) return temporary + "~";
  for (auto i = dot + 1; i < temporary.size(); ++i) temporary[i] = '~';
  return temporary;
}
