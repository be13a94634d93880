#include "WinFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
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

// Opens a file to be read from start to end. Shared for writing too: the
// simulator may hold the file open.
HANDLE OpenToRead(const TWinFileCalls& calls, const std::string& path) {
  return calls.createFile(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
}

constexpr DWORD kChunk = 0x100000;  // a copy's memory, whatever the file's size
constexpr DWORD kCompareChunk = 0x10000;  // a comparing read's: small enough to stay in the cache

bool WriteAll(const TWinFileCalls& calls, HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() > kChunk ? kChunk : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A full disk can report success with fewer bytes written.
    if (!calls.writeFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

// Reads a file from where it stands to its end, handing on a chunk at a time.
bool ReadInChunks(const TWinFileCalls& calls, HANDLE file, const std::function<bool(std::string_view)>& put) {
  std::vector<char> buffer(kChunk);
  for (;;) {
    DWORD read = 0;
    if (!calls.readFile(file, buffer.data(), kChunk, &read, nullptr)) return false;
    if (read == 0) return true;
    if (!put(std::string_view(buffer.data(), read))) return false;
  }
}

bool IsMissing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// What a new file takes over besides its bytes.
struct Carried {
  const FILETIME* lastWrite = nullptr;  // none: the time of writing
  DWORD attributes = 0;                 // none: as made
  bool keepTargets = false;             // the attributes are those of the file replaced
};

// The attributes a copy takes from its source, as the system's copy does.
constexpr DWORD kCopiedAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
// What a copy takes from its source.
Carried CopiedFrom(const WIN32_FILE_ATTRIBUTE_DATA& source) {
  return {&source.ftLastWriteTime, source.dwFileAttributes & kCopiedAttributes, false};
}
// Those a rewritten file keeps; read-only is the callers' question to ask.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// New content for a file. It goes to a file of its own beside the old one and
// takes its place in one step, so a killed process, a full disk or a locked
// file never leaves a half-written scenery.cfg; the temporary file goes on
// every way out.
class TNewFile {
 public:
  TNewFile(const TWinFileCalls& calls, const std::string& path)
      : calls_(calls),
        target_(LinkedFileOf(calls, FullPathOf(path))),
        temporary_(TemporaryBeside(target_, FullPathOf(path))),
        file_(calls.createFile(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr),
              calls),
        ours_(file_.valid()) {}
  ~TNewFile() {
    if (!ours_) return;
    if (file_.valid()) file_.Close();
    if (readOnly_) calls_.setFileAttributes(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
    calls_.deleteFile(temporary_.c_str());
  }
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  bool Put(std::string_view bytes) { return file_.valid() && WriteAll(calls_, file_.get(), bytes); }

  // Ends the writing and puts the new file in place of the target. A
  // read-only target is never replaced: the callers ask about it first, and
  // whether a platform would let a rename over it pass is not what decides.
  bool Place(Carried carried) {
    if (!file_.valid()) return false;
    const DWORD existing = calls_.getFileAttributes(target_.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES ? !IsMissing(GetLastError()) : (existing & FILE_ATTRIBUTE_READONLY) != 0)
      return false;
    if (carried.keepTargets) carried.attributes = existing == INVALID_FILE_ATTRIBUTES ? 0 : existing & kKeptAttributes;
    if (carried.lastWrite && !calls_.setFileTime(file_.get(), nullptr, nullptr, carried.lastWrite)) return false;
    if (!calls_.flushFileBuffers(file_.get()) || !file_.Close()) return false;
    if (carried.attributes) {
      if (!calls_.setFileAttributes(temporary_.c_str(), carried.attributes)) return false;
      readOnly_ = carried.attributes & FILE_ATTRIBUTE_READONLY;
    }
    if (calls_.moveFileEx(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      ours_ = false;
      return true;
    }
    // Under Program Files a legacy program's writes go to the user's
    // VirtualStore; whether a rename over the target follows them there
    // cannot be relied on, while writing into the file itself does. The
    // backup made before stays the way back should that write fail.
    return GetLastError() == ERROR_ACCESS_DENIED && WriteInPlace(carried, existing);
  }

 private:
  // Only into an existing file (not read-only, as Place made sure) that no
  // other program holds open: that refusal is the user's to hear about.
  bool WriteInPlace(const Carried& carried, DWORD existing) {
    if (existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_DIRECTORY)) return false;
    TFileHandle out(calls_.createFile(target_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr),
                    calls_);
    if (!out.valid()) return false;
    {
      TFileHandle in(calls_.createFile(temporary_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_SEQUENTIAL_SCAN, nullptr),
                     calls_);
      if (!in.valid() ||
          !ReadInChunks(calls_, in.get(), [&](std::string_view chunk) { return WriteAll(calls_, out.get(), chunk); }))
        return false;
    }
    if (!calls_.setEndOfFile(out.get())) return false;
    if (carried.lastWrite && !calls_.setFileTime(out.get(), nullptr, nullptr, carried.lastWrite)) return false;
    if (!calls_.flushFileBuffers(out.get()) || !out.Close()) return false;
    // The bytes are in place: an attribute that does not take changes nothing
    // the user relies on, so the write stands.
    if (carried.attributes) calls_.setFileAttributes(target_.c_str(), carried.attributes);
    return true;
  }

  const TWinFileCalls& calls_;
  const std::string target_;
  const std::string temporary_;
  TFileHandle file_;
  bool ours_;              // the temporary file is there and still ours to delete
  bool readOnly_ = false;  // it was made read-only, which keeps it from being deleted
};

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
  // Streamed through a crash-safe replace rather than CopyFileA, which writes
  // the target in place: a backup cut short would no longer be a backup.
  TFileHandle source(OpenToRead(calls_, from), calls_);
  WIN32_FILE_ATTRIBUTE_DATA carried{};
  if (!source.valid() || !calls_.getFileAttributesEx(from.c_str(), GetFileExInfoStandard, &carried)) return false;
  TNewFile copy(calls_, to);
  return ReadInChunks(calls_, source.get(), [&copy](std::string_view chunk) { return copy.Put(chunk); }) &&
         copy.Place(CopiedFrom(carried));
}

bool TWinFiles::CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) {
  WIN32_FILE_ATTRIBUTE_DATA carried{};
  if (!calls_.getFileAttributesEx(from.c_str(), GetFileExInfoStandard, &carried)) return false;
  TNewFile copy(calls_, to);
  return copy.Put(bytes) && copy.Place(CopiedFrom(carried));
}

IFiles::ReadResult TWinFiles::Read(const std::string& path, std::string& bytes, std::uint64_t limit,
                                   std::uint64_t& size) {
  bytes.clear();
  TFileHandle file(OpenToRead(calls_, path), calls_);
  if (!file.valid()) return IsMissing(GetLastError()) ? ReadResult::NotFound : ReadResult::Failed;
  LARGE_INTEGER length{};
  if (!calls_.getFileSizeEx(file.get(), &length) || length.QuadPart < 0) return ReadResult::Failed;
  size = static_cast<std::uint64_t>(length.QuadPart);
  // Told before a byte is held in memory: a file of gigabytes would not fit.
  if (size > limit) return ReadResult::TooLarge;
  // One byte more than the size: a file that grew since is read on to its
  // end, or until it is past the limit.
  bytes.resize(static_cast<std::size_t>(size) + 1);
  std::size_t done = 0;
  for (;;) {
    if (done == bytes.size()) {
      if (done > limit) {
        size = done;
        bytes = std::string();
        return ReadResult::TooLarge;
      }
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(limit + 1, done + done / 2 + kChunk)));
    }
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunk));
    DWORD read = 0;
    if (!calls_.readFile(file.get(), &bytes[done], want, &read, nullptr)) {
      bytes = std::string();
      return ReadResult::Failed;
    }
    if (read == 0) break;  // its end, also when it shrank meanwhile
    done += read;
  }
  bytes.resize(done);
  size = done;
  return ReadResult::Ok;
}

bool TWinFiles::Holds(const std::string& path, std::string_view bytes) {
  TFileHandle file(OpenToRead(calls_, path), calls_);
  if (!file.valid()) return false;
  LARGE_INTEGER length{};
  if (!calls_.getFileSizeEx(file.get(), &length) || static_cast<std::uint64_t>(length.QuadPart) != bytes.size())
    return false;
  // Read to its end: a file that grew or shrank since its size was taken differs.
  std::vector<char> chunk(kCompareChunk);
  std::size_t done = 0;
  for (;;) {
    DWORD read = 0;
    if (!calls_.readFile(file.get(), chunk.data(), kCompareChunk, &read, nullptr)) return false;
    if (read == 0) return done == bytes.size();
    if (read > bytes.size() - done || std::memcmp(chunk.data(), bytes.data() + done, read) != 0) return false;
    done += read;
  }
}

bool TWinFiles::Replace(const std::string& path, std::string_view bytes) {
  return ReplaceInPieces(path, [bytes](const PutPiece& put) { return put(bytes); });
}

bool TWinFiles::ReplaceInPieces(const std::string& path, const std::function<bool(const PutPiece&)>& content) {
  TNewFile file(calls_, path);
  // A hidden or system file stays so.
  return content([&file](std::string_view piece) { return file.Put(piece); }) && file.Place({nullptr, 0, true});
}

bool TWinFiles::Remove(const std::string& path) {
  return calls_.deleteFile(path.c_str()) || IsMissing(GetLastError());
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
  return IsMissing(GetLastError()) ? Presence::None : Presence::Unknown;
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
