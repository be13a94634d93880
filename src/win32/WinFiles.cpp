#include "WinFiles.h"

#include <windows.h>

#include <vector>

namespace {

// Closes a file handle on every way out.
class TFileHandle {
 public:
  TFileHandle(HANDLE handle, const TWinFileCalls& calls) : handle_(handle), calls_(calls) {}
  ~TFileHandle() {
    if (valid()) calls_.closeHandle(handle_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  // Closes now and tells whether the close succeeded: a write-back must know.
  bool Close() {
    const bool closed = calls_.closeHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
  const TWinFileCalls& calls_;
};

// MoveFileExA and the temporary file must name the same folder whatever the
// current directory is; under Wine a relative name is not enough.
std::string FullPathOf(const std::string& path) {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
    if (length == 0) return path;
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

// The file that a path reaches once symbolic links on the way are followed,
// as a plain full path; the path itself when it names no file yet or cannot
// be resolved. A link to scenery.cfg must keep pointing at the library, so
// the new content goes to where the link leads, not over the link.
std::string LinkedFileOf(const TWinFileCalls& calls, const std::string& fullPath) {
  // Looked up, not imported: the programs also start on Windows XP, which
  // lacks the function (and has no links to files).
  using FinalPathFunction = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
  const auto finalPathOf = reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
  if (!finalPathOf) return fullPath;
  TFileHandle file(calls.createFile(fullPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr),
                   calls);
  if (!file.valid()) return fullPath;
  std::vector<char> buffer(MAX_PATH);
  DWORD length = 0;
  for (;;) {
    constexpr DWORD kNormalizedDosName = 0;  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS
    length = finalPathOf(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), kNormalizedDosName);
    if (length == 0) return fullPath;
    if (length < buffer.size()) break;
    buffer.resize(length + 1);
  }
  std::string linked(buffer.data(), length);
  // The answer comes in the long form (\\?\C:\...), which the ANSI
  // functions do not take beyond MAX_PATH anyway: back to the plain form.
  const std::string longUnc = R"(\\?\UNC\)", longForm = R"(\\?\)";
  if (linked.rfind(longUnc, 0) == 0) return R"(\\)" + linked.substr(longUnc.size());
  if (linked.rfind(longForm, 0) == 0) return linked.substr(longForm.size());
  return linked;
}

// The temporary file lies beside the file it replaces (a move within one
// folder is one step), and is named after the path the caller gave, so that a
// link to a file of any name still gets a temporary of the usual name.
std::string TemporaryBeside(const std::string& replaced, const std::string& givenPath) {
  const std::string temporary = TemporaryPathOf(givenPath);
  const auto folderEnd = replaced.find_last_of('\\');
  const auto nameStart = temporary.find_last_of('\\');
  if (folderEnd == std::string::npos || nameStart == std::string::npos) return temporary;
  return replaced.substr(0, folderEnd) + temporary.substr(nameStart);
}

bool WriteAll(const TWinFileCalls& calls, HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > 0x100000 ? 0x100000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A full disk can report success with fewer bytes written.
    if (!calls.writeFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// A search that found nothing, or a folder that could not be searched.
IFiles::MatchResult NothingOrFailure(DWORD error) {
  // A file where the folder would be gives ERROR_DIRECTORY on Windows and
  // ERROR_INVALID_NAME under Wine; a name no folder can have gives the latter too.
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_MORE_FILES ||
                 error == ERROR_DIRECTORY || error == ERROR_INVALID_NAME
             ? IFiles::MatchResult::NoneFound
             : IFiles::MatchResult::Failed;
}

}  // namespace

bool TWinFiles::Exists(const std::string& path) {
  const DWORD attributes = calls_.getFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool TWinFiles::IsReadOnly(const std::string& path) {
  const DWORD attributes = calls_.getFileAttributes(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool TWinFiles::SetArchiveOnly(const std::string& path) {
  return calls_.setFileAttributes(path.c_str(), FILE_ATTRIBUTE_ARCHIVE) != 0;
}

bool TWinFiles::Copy(const std::string& from, const std::string& to) {
  // A read and a crash-safe replace rather than CopyFileA, which writes the
  // target in place: a backup cut short would no longer be a backup.
  std::string bytes;
  return Read(from, bytes) == ReadResult::Ok && Replace(to, bytes);
}

IFiles::ReadResult TWinFiles::Read(const std::string& path, std::string& bytes) {
  // Shared for writing too: the simulator may hold the file open.
  TFileHandle file(calls_.createFile(path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                   calls_);
  if (!file.valid()) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::NotFound
                                                                          : ReadResult::Failed;
  }
  LARGE_INTEGER size{};
  if (!calls_.getFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return ReadResult::Failed;
  bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD read = 0;
    if (!calls_.readFile(file.get(), &bytes[done], static_cast<DWORD>(bytes.size() - done), &read, nullptr))
      return ReadResult::Failed;
    if (read == 0) break;  // the file shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  return ReadResult::Ok;
}

bool TWinFiles::Replace(const std::string& path, std::string_view bytes) {
  // The new content goes to a file of its own beside the old one and takes
  // its place in one step, so a killed process, a full disk or a locked file
  // never leaves a half-written scenery.cfg.
  const std::string fullPath = FullPathOf(path);
  const std::string target = LinkedFileOf(calls_, fullPath);
  const std::string temporary = TemporaryBeside(target, fullPath);
  {
    TFileHandle file(calls_.createFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                       FILE_ATTRIBUTE_NORMAL, nullptr),
                     calls_);
    if (!file.valid()) return false;
    if (!WriteAll(calls_, file.get(), bytes) || !calls_.flushFileBuffers(file.get()) || !file.Close()) {
      if (file.valid()) file.Close();
      calls_.deleteFile(temporary.c_str());
      return false;
    }
  }
  if (!calls_.moveFileEx(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    calls_.deleteFile(temporary.c_str());
    return false;
  }
  return true;
}

bool TWinFiles::Remove(const std::string& path) {
  if (calls_.deleteFile(path.c_str())) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool TWinFiles::CanRead(const std::string& path) {
  // Shared as Read shares: only a program that shares the file with no reader
  // keeps it from us.
  TFileHandle file(calls_.createFile(path.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr),
                   calls_);
  return file.valid();
}

IFiles::Presence TWinFiles::Look(const std::string& path) {
  const DWORD attributes = calls_.getFileAttributes(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES)
    return attributes & FILE_ATTRIBUTE_DIRECTORY ? Presence::None : Presence::File;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Presence::None : Presence::Unknown;
}

IFiles::MatchResult TWinFiles::AnyMatch(const std::string& pattern) {
  WIN32_FIND_DATAA found;
  const HANDLE search = calls_.findFirstFile(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return NothingOrFailure(GetLastError());
  // Only files count: a folder named like a scenery file holds none.
  bool file = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  DWORD error = ERROR_NO_MORE_FILES;
  while (!file) {
    if (!calls_.findNextFile(search, &found)) {
      error = GetLastError();
      break;
    }
    file = !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  FindClose(search);
  return file ? MatchResult::Found : NothingOrFailure(error);
}
