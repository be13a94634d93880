#pragma once
// Files as a test sets them up and checks them afterwards: whole contents as
// bytes, attributes, times. Every path goes through the \\?\ form, so that
// setup and checks also reach paths longer than the programs may use.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace ui {

// The \\?\ form of a full path.
std::wstring ExtendedPath(const std::wstring& path);

// The file's bytes; nullopt when it cannot be opened (missing, a folder...).
std::optional<std::string> ReadBytes(const std::wstring& path);
// Creates or overwrites the file; throws when that fails. Missing folders are made.
void WriteBytes(const std::wstring& path, const std::string& bytes);
// A file of that size that costs no disk (a sparse file): it reads as zeros
// after `head`.
void WriteSparse(const std::wstring& path, const std::string& head, ULONGLONG size);
ULONGLONG SizeOf(const std::wstring& path);
// Makes a folder and every missing folder above it; throws when it is not there afterwards.
void MakeFolders(const std::wstring& folder);
bool IsFile(const std::wstring& path);
bool IsFolder(const std::wstring& path);
// INVALID_FILE_ATTRIBUTES when missing.
DWORD AttributesOf(const std::wstring& path);
// Last-write time, to tell "not rewritten" from "rewritten with the same bytes".
FILETIME LastWriteOf(const std::wstring& path);
void SetLastWrite(const std::wstring& path, FILETIME time);
// The names a folder holds (not . and ..), and how many there are.
std::vector<std::wstring> NamesIn(const std::wstring& folder);
std::size_t EntriesIn(const std::wstring& folder);
// Deletes a folder with everything in it, read-only files too; quiet when it is not there.
void DeleteFolderTree(const std::wstring& folder);

// An open handle of the test's own that keeps the program from doing part of
// its work on the file, as another program using the file would: the share
// mode says what it still lets others do (0: nothing at all).
class HeldOpen {
 public:
  HeldOpen(const std::wstring& path, DWORD shareMode);
  ~HeldOpen();
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace ui
