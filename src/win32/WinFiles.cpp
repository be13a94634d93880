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
  const std::string target = FullPathOf(path);
  const std::string temporary = TemporaryPathOf(target);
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
