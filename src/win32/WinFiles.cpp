#include "WinFiles.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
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

// Virus scanners, the search indexer and sync tools open a file for a moment
// right after it is written. Windows then refuses a rename over it with
// access denied, and a create or delete with a sharing violation. So each
// step of a write is tried again, in waits that grow to 1.4 s in all, as
// database engines on Windows do, before the refusal counts.
constexpr int kRetries = 10;
constexpr DWORD kWaitStep = 25;  // ms; the n-th wait is n steps long

bool MayBeHeldForAMoment(DWORD error) {
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_ACCESS_DENIED;
}

// Access to a folder, or a read-only file's change, is denied for good:
// nothing to wait for.
bool DeniedForGood(const TWinFileCalls& calls, const std::string& path, bool changes) {
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) return false;
  const DWORD attributes = calls.getFileAttributes(path.c_str());
  SetLastError(error);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         ((attributes & FILE_ATTRIBUTE_DIRECTORY) || (changes && (attributes & FILE_ATTRIBUTE_READONLY)));
}

// Tries `step` until it succeeds, fails for another reason or the waits run
// out; the last error is the step's own. `forGood` tells a refusal that no
// wait can end.
template <typename Step, typename ForGood>
bool Retried(const TWinFileCalls& calls, Step step, ForGood forGood) {
  for (int retry = 1;; ++retry) {
    if (step()) return true;
    const DWORD error = GetLastError();
    if (retry > kRetries || !MayBeHeldForAMoment(error) || forGood()) return false;
    calls.sleep(kWaitStep * retry);
    SetLastError(error);
  }
}

HANDLE OpenRetried(const TWinFileCalls& calls, const std::string& path, DWORD access, DWORD share,
                   DWORD disposition, DWORD flags) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  Retried(
      calls,
      [&] {
        handle = calls.createFile(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
        return handle != INVALID_HANDLE_VALUE;
      },
      [&] { return DeniedForGood(calls, path, (access & GENERIC_WRITE) != 0); });
  return handle;
}

bool MoveRetried(const TWinFileCalls& calls, const std::string& from, const std::string& to) {
  return Retried(
      calls,
      [&] {
        return calls.moveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
      },
      [&] { return DeniedForGood(calls, to, true); });
}

bool DeleteRetried(const TWinFileCalls& calls, const std::string& path) {
  return Retried(
      calls, [&] { return calls.deleteFile(path.c_str()) != 0; }, [&] { return DeniedForGood(calls, path, true); });
}

// Read-only last, in a call of its own: a file system may keep the other
// flags where the owner of a read-only file can no longer write them (Wine
// does, for an ordinary user) and then drop them without a word.
bool SetAttributesReadOnlyLast(const TWinFileCalls& calls, const std::string& path, DWORD attributes) {
  const DWORD others = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (others && others != attributes && !calls.setFileAttributes(path.c_str(), others)) return false;
  return calls.setFileAttributes(path.c_str(), attributes) != 0;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

// The path of what an open handle reaches, as the system names it; empty
// when the system cannot tell.
std::wstring FinalPathOf(const TWinFileCalls& calls, HANDLE handle) {
  if (!calls.finalPathNameByHandle) return {};
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    constexpr DWORD kNormalizedDosName = 0;  // FILE_NAME_NORMALIZED | VOLUME_NAME_DOS
    const DWORD length =
        calls.finalPathNameByHandle(handle, buffer.data(), static_cast<DWORD>(buffer.size()), kNormalizedDosName);
    if (length == 0) return {};
    if (length < buffer.size()) return std::wstring(buffer.data(), length);
    buffer.resize(length + 1);
  }
}

std::wstring FinalPathOf(const TWinFileCalls& calls, const std::string& path) {
  // No access asked: only the name is wanted, whoever holds the file.
  TFileHandle file(
      calls.createFile(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr), calls);
  return file.valid() ? FinalPathOf(calls, file.get()) : std::wstring();
}

// A final path as an ANSI path the file functions take: only when every
// character has its own place in the code page (a best fit would give a
// look-alike or "?", another file or none) and it fits in MAX_PATH.
std::optional<std::string> ExactAnsiPath(std::wstring path) {
  const std::wstring longUnc = LR"(\\?\UNC\)", longForm = LR"(\\?\)";
  if (path.rfind(longUnc, 0) == 0)
    path = LR"(\\)" + path.substr(longUnc.size());
  else if (path.rfind(longForm, 0) == 0)
    path = path.substr(longForm.size());
  if (path.empty()) return std::nullopt;
  // UTF-8 as the code page holds every character, and takes no best-fit flag.
  const bool utf8 = GetACP() == CP_UTF8;
  // WC_ERR_INVALID_CHARS, which the XP headers lack; this runs on Vista on only.
  constexpr DWORD kRefuseInvalidChars = 0x80;
  const DWORD flags = utf8 ? kRefuseInvalidChars : WC_NO_BEST_FIT_CHARS;
  BOOL defaultUsed = FALSE;
  const int wide = static_cast<int>(path.size());
  const int length =
      WideCharToMultiByte(CP_ACP, flags, path.data(), wide, nullptr, 0, nullptr, utf8 ? nullptr : &defaultUsed);
  if (length <= 0 || length >= MAX_PATH || defaultUsed) return std::nullopt;
  std::string ansi(static_cast<std::size_t>(length), '\0');
  if (WideCharToMultiByte(CP_ACP, flags, path.data(), wide, &ansi[0], length, nullptr,
                          utf8 ? nullptr : &defaultUsed) != length ||
      defaultUsed)
    return std::nullopt;
  return ansi;
}

bool SameWidePath(const std::wstring& a, const std::wstring& b) {
  auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](wchar_t x, wchar_t y) {
           return fold(x) == fold(y);
         });
}

std::wstring WideOf(const std::string& ansi) {
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), &wide[0], length);
  return wide;
}

// Where the file a full path names really lies. Nearly always the path as
// given. It is another only where the file is a link (a link to scenery.cfg
// must keep pointing at the library, so the new content goes where it leads)
// or where Windows keeps the user's copy elsewhere (the VirtualStore): then
// the file's final path is not its folder's final path and its name. Both
// answers come in the same form, so a mapped or SUBST drive, which the
// system names differently, stays as the user gave it. An answer that no
// ANSI path can hold keeps the path as given.
std::string WhereItLies(const TWinFileCalls& calls, const std::string& fullPath) {
  const auto cut = fullPath.find_last_of('\\');
  if (cut == std::string::npos) return fullPath;
  const std::wstring file = FinalPathOf(calls, fullPath);
  if (file.empty()) return fullPath;
  std::wstring folder = FinalPathOf(calls, fullPath.substr(0, cut + 1));
  if (folder.empty()) return fullPath;
  if (folder.back() != L'\\') folder += L'\\';
  if (SameWidePath(file, folder + WideOf(fullPath.substr(cut + 1)))) return fullPath;
  return ExactAnsiPath(file).value_or(fullPath);
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.find_last_of('\\') + 1); }
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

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
  return OpenRetried(calls, path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN);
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

bool MoveTo(const TWinFileCalls& calls, HANDLE file, std::uint64_t position) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(position);
  return calls.setFilePointerEx(file, to, nullptr, FILE_BEGIN) != 0;
}

bool SetSize(const TWinFileCalls& calls, HANDLE file, std::uint64_t size) {
  return MoveTo(calls, file, size) && calls.setEndOfFile(file);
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

using ReplaceResult = IFiles::ReplaceResult;

// Whether the target may be written into when no move can replace it.
enum class InPlace { Never, AsLastResort };

// New content for a file. It goes to a file of its own beside the old one and
// takes its place in one step, so a killed process, a full disk or a locked
// file never leaves a half-written scenery.cfg; the temporary file goes on
// every way out.
class TNewFile {
 public:
  TNewFile(const TWinFileCalls& calls, const std::string& path)
      : calls_(calls),
        given_(FullPathOf(path)),
        target_(WhereItLies(calls, given_)),
        temporary_(TemporaryBeside(target_, given_)),
        file_(OpenRetried(calls, temporary_, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL), calls),
        ours_(file_.valid()) {}
  ~TNewFile() {
    if (!ours_) return;
    if (file_.valid()) file_.Close();
    if (readOnly_) calls_.setFileAttributes(temporary_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteRetried(calls_, temporary_);
  }
  TNewFile(const TNewFile&) = delete;
  TNewFile& operator=(const TNewFile&) = delete;

  bool Put(std::string_view bytes) {
    if (!file_.valid() || !WriteAll(calls_, file_.get(), bytes)) return false;
    size_ += bytes.size();
    return true;
  }

  // Ends the writing and puts the new file in place of the target. A
  // read-only target is never replaced: the callers ask about it first, and
  // whether a platform would let a rename over it pass is not what decides.
  ReplaceResult Place(Carried carried, InPlace inPlace) {
    if (!file_.valid()) return ReplaceResult::Unchanged;
    const DWORD existing = calls_.getFileAttributes(target_.c_str());
    if (existing == INVALID_FILE_ATTRIBUTES ? !IsMissing(GetLastError()) : (existing & FILE_ATTRIBUTE_READONLY) != 0)
      return ReplaceResult::Unchanged;
    if (carried.keepTargets) carried.attributes = existing == INVALID_FILE_ATTRIBUTES ? 0 : existing & kKeptAttributes;
    if (carried.lastWrite && !calls_.setFileTime(file_.get(), nullptr, nullptr, carried.lastWrite))
      return ReplaceResult::Unchanged;
    if (!calls_.flushFileBuffers(file_.get()) || !file_.Close()) return ReplaceResult::Unchanged;
    // Under UAC virtualization Windows made it in the user's VirtualStore.
    const std::string madeAt = WhereItLies(calls_, temporary_);
    if (carried.attributes) {
      if (!SetAttributesReadOnlyLast(calls_, temporary_, carried.attributes)) return ReplaceResult::Unchanged;
      readOnly_ = carried.attributes & FILE_ATTRIBUTE_READONLY;
    }
    if (MoveRetried(calls_, temporary_, target_)) return Moved();
    if (GetLastError() != ERROR_ACCESS_DENIED) return ReplaceResult::Unchanged;
    // Refused for good. Under Program Files a legacy program's file may have
    // its user's copy in the VirtualStore, where a move is an ordinary one.
    const std::string redirected = WhereWindowsPutsIt(existing, madeAt);
    if (!redirected.empty() && redirected != target_) {
      if (MoveRetried(calls_, madeAt, redirected)) return Moved();
      if (GetLastError() != ERROR_ACCESS_DENIED) return ReplaceResult::Unchanged;
      target_ = redirected;
    }
    if (inPlace == InPlace::Never || existing == INVALID_FILE_ATTRIBUTES || (existing & FILE_ATTRIBUTE_DIRECTORY))
      return ReplaceResult::Unchanged;
    return WriteInPlace(carried);
  }

 private:
  ReplaceResult Moved() {
    ours_ = false;
    return ReplaceResult::Replaced;
  }

  // Under UAC virtualization, a write into a file of a protected folder goes
  // to a copy that Windows makes in the user's VirtualStore, and from then on
  // the file's name reaches that copy. Opening the file for writing, without
  // writing a byte, makes Windows make it; the file is then resolved again.
  // A file not there yet would be made where Windows made the temporary file.
  // Empty when nothing can be told.
  std::string WhereWindowsPutsIt(DWORD existing, const std::string& madeAt) {
    if (existing == INVALID_FILE_ATTRIBUTES) return FolderOf(madeAt) + NameOf(target_);
    TFileHandle touched(OpenRetried(calls_, target_, GENERIC_WRITE, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL),
                        calls_);
    if (!touched.valid()) return {};
    touched.Close();
    return WhereItLies(calls_, given_);
  }

  // The last resort: the new content written into the file itself, only
  // while no other program holds it open (that refusal is the user's to hear
  // about). Its bytes, read through the same handle, go back on any failure.
  ReplaceResult WriteInPlace(const Carried& carried) {
    TFileHandle in(OpenRetried(calls_, temporary_, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING,
                               FILE_FLAG_SEQUENTIAL_SCAN),
                   calls_);
    if (!in.valid()) return ReplaceResult::Unchanged;
    TFileHandle out(
        OpenRetried(calls_, target_, GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL), calls_);
    if (!out.valid()) return ReplaceResult::Unchanged;
    std::string original;
    if (!ReadInChunks(calls_, out.get(), [&original](std::string_view chunk) {
          original.append(chunk);
          return true;
        }))
      return ReplaceResult::Unchanged;
    if (!WriteOver(out.get(), in.get(), original.size(), carried))
      return PutBack(out.get(), original) ? ReplaceResult::Unchanged : ReplaceResult::MayBeDamaged;
    // Flushed: the bytes are in place whatever the close says, and an
    // attribute that does not take changes nothing the user relies on.
    out.Close();
    if (carried.attributes) SetAttributesReadOnlyLast(calls_, target_, carried.attributes);
    return ReplaceResult::Replaced;
  }

  bool WriteOver(HANDLE out, HANDLE in, std::uint64_t oldSize, const Carried& carried) {
    // Grown to its new size before a byte changes, so that a full disk stops
    // it here; a shorter content is cut at the end, where the old bytes can
    // still go back into the room they had.
    if (size_ > oldSize && !SetSize(calls_, out, size_)) return false;
    if (!MoveTo(calls_, out, 0)) return false;
    std::uint64_t written = 0;
    if (!ReadInChunks(calls_, in, [&](std::string_view chunk) {
          written += chunk.size();
          return written <= size_ && WriteAll(calls_, out, chunk);
        }))
      return false;
    // Every byte the temporary file was given, no more, no less.
    if (written != size_ || !SetSize(calls_, out, size_)) return false;
    if (carried.lastWrite && !calls_.setFileTime(out, nullptr, nullptr, carried.lastWrite)) return false;
    return calls_.flushFileBuffers(out) != 0;
  }

  bool PutBack(HANDLE out, const std::string& original) {
    return MoveTo(calls_, out, 0) && WriteAll(calls_, out, original) && SetSize(calls_, out, original.size()) &&
           calls_.flushFileBuffers(out);
  }

  const TWinFileCalls& calls_;
  const std::string given_;  // the full path the caller named
  std::string target_;       // where the file lies; another place once Windows redirected it
  const std::string temporary_;
  TFileHandle file_;
  std::uint64_t size_ = 0;  // the bytes put into the temporary file
  bool ours_;               // the temporary file is there and still ours to delete
  bool readOnly_ = false;   // it was made read-only, which keeps it from being deleted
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

TWinFileCalls::FinalPathFunction TWinFileCalls::SystemFinalPathFunction() {
  return reinterpret_cast<FinalPathFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleW")));
}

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
         copy.Place(CopiedFrom(carried), InPlace::Never) == ReplaceResult::Replaced;
}

bool TWinFiles::CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) {
  WIN32_FILE_ATTRIBUTE_DATA carried{};
  if (!calls_.getFileAttributesEx(from.c_str(), GetFileExInfoStandard, &carried)) return false;
  TNewFile copy(calls_, to);
  return copy.Put(bytes) && copy.Place(CopiedFrom(carried), InPlace::Never) == ReplaceResult::Replaced;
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
  return ReplaceInPieces(path, [bytes](const PutPiece& put) { return put(bytes); }) == ReplaceResult::Replaced;
}

IFiles::ReplaceResult TWinFiles::ReplaceInPieces(const std::string& path,
                                                 const std::function<bool(const PutPiece&)>& content) {
  TNewFile file(calls_, path);
  if (!content([&file](std::string_view piece) { return file.Put(piece); })) return ReplaceResult::Unchanged;
  // A hidden or system file stays so.
  return file.Place({nullptr, 0, true}, InPlace::AsLastResort);
}

bool TWinFiles::Remove(const std::string& path) {
  return DeleteRetried(calls_, path) || IsMissing(GetLastError());
}

bool TWinFiles::CanRead(const std::string& path) {
  // Shared as Read shares: only a program that shares the file with no reader
  // keeps it from us.
  TFileHandle file(OpenRetried(calls_, path, GENERIC_READ, kShareAll, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL), calls_);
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
