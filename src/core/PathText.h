#pragma once
// Folder and path texts. Paths are narrow texts in the system's ANSI code page,
// exactly as the registry, the folder field and scenery.cfg hold them.
#include <cstddef>
#include <string>
#include <string_view>

// Windows MAX_PATH: a path buffer's size, the terminating NUL included. The
// longest path the ANSI file functions accept is one character less.
constexpr std::size_t kMaxPath = 260;

// True when the path fits a MAX_PATH buffer with its terminating NUL, the
// limit of the ANSI file functions. Longer composed paths are refused, never cut.
inline bool FitsInPath(std::string_view path) { return path.size() < kMaxPath; }

// "folder\name", the "%s\%s" join of a folder text and a relative part.
std::string JoinPath(std::string_view folder, std::string_view name);

// The path less its last four characters (a dot and a three-letter
// extension), then `ending`: "C:\FS9\scenery.cfg" -> "C:\FS9\scenery.MV_BAK".
std::string SwapExtension(std::string_view path, std::string_view ending);

// Where Replace writes the new content before it takes the file's place:
// beside it, so the move never crosses a file system, and exactly as long, so
// it fits wherever the file's own path fits: the extension becomes tildes
// ("scenery.cfg" -> "scenery.~~~"). Every file the tool writes has an
// extension, and a dot is never the second byte of a double-byte character.
std::string TemporaryPathOf(std::string_view path);

// Copy of a folder text without its trailing backslashes; a text of three
// bytes or fewer (a drive root such as "C:\") is kept as it is. The trims
// read the text in the ANSI code page (AnsiCodePage.h): the second byte of a
// double-byte character is never taken for a backslash.
std::string CopyPathTrim(std::string_view source);

// Strips every trailing backslash in place, with no length guard ("C:\" -> "C:").
void TrimPathSeparators(std::string& text);

// The folder part of a program's full path: the text before its last backslash,
// or the whole text when it has none. Read character by character: a file
// name such as "表.exe" holds a 0x5C byte that is no separator.
std::string FolderOfModulePath(std::string_view modulePath);
