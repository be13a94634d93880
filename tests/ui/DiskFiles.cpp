/*
 * Sets up and inspects test files with Win32 calls, every path going through ExtendedPath. Writers
 * throw std::runtime_error on failure, while readers return nullopt, 0, a zeroed time or an empty
 * list. WriteBytes makes missing parent folders through MakeFolders, WriteSparse builds on
 * WriteBytes, and HeldOpen keeps its handle until it is destroyed.
 */
#include "DiskFiles.h"

#include <winioctl.h>

#include <stdexcept>

namespace ui {

std::wstring ExtendedPath(const std::wstring& path) { return L"\\\\?\\" + path; }

std::optional<std::string> ReadBytes(const std::wstring& path) {
  // Sharing read, write and delete lets the file be read while the program under test holds it
  // open.
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

void MakeFolders(const std::wstring& folder) {
  const auto cut = folder.find_last_of(L"\\/");
  // Parents are made first. For "C:\a\b" the cut is at 4, so this recurses to "C:\a"; there the
  // cut is at 2, recursion stops, and C:\a is made before C:\a\b.
  if (cut != std::wstring::npos && cut > 2) MakeFolders(folder.substr(0, cut));
  // A failure such as the folder already existing is ignored; only the IsFolder check afterwards
  // decides.
  CreateDirectoryW(ExtendedPath(folder).c_str(), nullptr);
  if (!IsFolder(folder)) throw std::runtime_error("cannot make a test folder, error " + std::to_string(GetLastError()));
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  MakeFolders(path.substr(0, path.find_last_of(L"\\/")));
  // CREATE_ALWAYS truncates an existing file, and share mode 0 keeps others out while it is
  // written.
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create a test file, error " + std::to_string(GetLastError()));
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  if (!ok || written != bytes.size()) throw std::runtime_error("cannot write a test file");
}

void WriteSparse(const std::wstring& path, const std::string& head, ULONGLONG size) {
  WriteBytes(path, head);
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD returned = 0;
  DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &returned, nullptr);
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  // Moving the pointer to size and setting the end there extends the file; everything past head
  // reads as zeros.
  const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  if (!made || SizeOf(path) != size) throw std::runtime_error("cannot make a sparse test file");
}

ULONGLONG SizeOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  // Joins the two 32-bit halves; a missing file gives 0, the same as an empty one.
  return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD AttributesOf(const std::wstring& path) { return GetFileAttributesW(ExtendedPath(path).c_str()); }

FILETIME LastWriteOf(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  // If the call fails, data stays zeroed, so a missing file yields an all-zero FILETIME.
  GetFileAttributesExW(ExtendedPath(path).c_str(), GetFileExInfoStandard, &data);
  return data.ftLastWriteTime;
}

void SetLastWrite(const std::wstring& path, FILETIME time) {
  HANDLE file = CreateFileW(ExtendedPath(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open a test file for its time");
  // Null creation and access times leave those unchanged; only the last-write time is set.
  SetFileTime(file, nullptr, nullptr, &time);
  CloseHandle(file);
}

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  // The "\\*" pattern matches every entry; a missing folder gives an empty list.
  HANDLE search = FindFirstFileW(ExtendedPath(folder + L"\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::size_t EntriesIn(const std::wstring& folder) { return NamesIn(folder).size(); }

HeldOpen::HeldOpen(const std::wstring& path, DWORD shareMode)
    : handle_(CreateFileW(ExtendedPath(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING, 0, nullptr)) {}

HeldOpen::~HeldOpen() {
  if (IsOpen()) CloseHandle(handle_);
}

// Through the \\?\ form, so that names ending in a dot or a blank, which the
// plain path functions cut off, go as well.
void DeleteFolderTree(const std::wstring& folder) {
  WIN32_FIND_DATAW fd;
  HANDLE find = FindFirstFileW(ExtendedPath(folder + L"\\*").c_str(), &fd);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = fd.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // The attributes are reset first so that read-only files and folders can be deleted.
      SetFileAttributesW(ExtendedPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
      if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        DeleteFolderTree(path);
      else
        DeleteFileW(ExtendedPath(path).c_str());
    } while (FindNextFileW(find, &fd));
    FindClose(find);
  }
  // Removes the folder once it is empty; errors are ignored, which keeps a missing folder quiet.
  RemoveDirectoryW(ExtendedPath(folder).c_str());
}

}  // namespace ui
