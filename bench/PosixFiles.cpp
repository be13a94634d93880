/*
 * Carries out the file-seam calls with POSIX system calls, turning backslashes into slashes before
 * any path reaches the system. Reads use open and fstat and then a read loop that retries when a
 * call is interrupted (EINTR). Replace and Copy both end in ReplaceInPieces. It writes a temporary
 * file, fsyncs it, renames it over the target and then fsyncs the folder. Holds compares a file
 * with bytes in memory chunk by chunk, so the file is never held whole.
 */
#include "PosixFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AsciiCase.h"

namespace {

// Writes all of it; a short write is retried, never taken as done.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    // A write that returns zero is taken as failure, so the loop cannot spin forever without
    // progress.
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool ReadAll(int fd, std::string& bytes) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return false;
  // One byte more than the size, as the Windows seam reads: a file that grew
  // since is read on, and one that did not is not copied to a larger buffer.
  bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    // A full buffer means the last read may not have reached the end, so 4096 more bytes are added
    // and the loop reads on.
    if (done == bytes.size()) bytes.resize(done + 4096);  // the file may have grown
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return true;
}

// Examples: "a/b.cfg" gives "a", "b.cfg" gives "." and "/b.cfg" gives "/".
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // Syncing the folder makes a rename inside it durable. A failed close also counts as failure.
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::string PosixFiles::Native(std::string_view path) {
  std::string native(path);
  // Only separators change; nothing else in the path is altered.
  for (char& c : native)
    if (c == '\\') c = '/';
  return native;
}

bool PosixFiles::Exists(const std::string& path) {
  struct stat st {};
  // Only regular files count, so a folder of that name gives false.
  return ::stat(Native(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool PosixFiles::IsReadOnly(const std::string& path) {
  struct stat st {};
  // Only the owner's write bit is checked. A path that cannot be stat'ed gives false.
  return ::stat(Native(path).c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0;
}

bool PosixFiles::SetArchiveOnly(const std::string& path) {
  const std::string native = Native(path);
  struct stat st {};
  // The permission and special bits are kept and owner write is added, so 0444 becomes 0644.
  return ::stat(native.c_str(), &st) == 0 && ::chmod(native.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool PosixFiles::Copy(const std::string& from, const std::string& to) {
  // In chunks, as the Windows side copies.
  const int fd = ::open(Native(from).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A read error makes the content callback return false, which makes ReplaceInPieces discard its
  // temporary file. The source descriptor is closed whatever the result.
  const bool ok = ReplaceInPieces(to, [fd](const PutPiece& put) {
    std::string chunk(1 << 20, '\0');
    for (;;) {
      const ssize_t n = ::read(fd, chunk.data(), chunk.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0) return true;
      if (!put(std::string_view(chunk.data(), static_cast<std::size_t>(n)))) return false;
    }
  }) == ReplaceResult::Replaced;
  ::close(fd);
  return ok;
}

IFiles::ReadResult PosixFiles::Read(const std::string& path, std::string& bytes, std::uint64_t limit,
                                    std::uint64_t& size) {
  const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
  // Only ENOENT counts as NotFound; every other open error is Failed.
  if (fd < 0) return errno == ENOENT ? ReadResult::NotFound : ReadResult::Failed;
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // The size is reported even for TooLarge, and bytes is then left untouched. Example: limit 10
  // and size 11 give TooLarge.
  size = regular ? static_cast<std::uint64_t>(st.st_size) : 0;
  const ReadResult result = !regular            ? ReadResult::Failed
                            : size > limit      ? ReadResult::TooLarge
                            : ReadAll(fd, bytes) ? ReadResult::Ok
                                                 : ReadResult::Failed;
  ::close(fd);
  return result;
}

bool PosixFiles::Holds(const std::string& path, std::string_view bytes) {
  const int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // A size mismatch decides the answer before any byte is read.
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) == bytes.size();
  char chunk[1 << 16];
  std::size_t done = 0;
  while (same) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // At end of file the contents match only if every expected byte was seen. The file may have
      // changed since fstat.
      same = n == 0 && done == bytes.size();
      break;
    }
    const auto read = static_cast<std::size_t>(n);
    // The remaining-length test comes first, so memcmp never reads past the end of bytes when the
    // file has grown.
    same = read <= bytes.size() - done && std::memcmp(chunk, bytes.data() + done, read) == 0;
    done += read;
  }
  ::close(fd);
  return same;
}

bool PosixFiles::Replace(const std::string& path, std::string_view bytes) {
  return ReplaceInPieces(path, [bytes](const PutPiece& put) { return put(bytes); }) == ReplaceResult::Replaced;
}

IFiles::ReplaceResult PosixFiles::ReplaceInPieces(const std::string& path,
                                                  const std::function<bool(const PutPiece&)>& content) {
  const std::string target = Native(path);
  const std::string temporary = TemporaryPathOf(target);
  // O_TRUNC makes sure a leftover temporary file adds no stale tail.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return ReplaceResult::Unchanged;
  // Small pieces are gathered, large ones written as they are.
  constexpr std::size_t kBuffer = 256 * 1024;
  std::string buffer;
  buffer.reserve(kBuffer);
  bool written = true;
  // Once a write fails, written stays false. The buffer is emptied either way.
  auto flush = [&] {
    written = written && WriteAll(fd, buffer);
    buffer.clear();
    return written;
  };
  bool ok = content([&](std::string_view piece) {
    // Example with 256 KiB: a 40 KiB piece on 200 KiB is buffered. A 100 KiB piece flushes the 200
    // KiB and is then buffered. A 300 KiB piece is written directly.
    if (buffer.size() + piece.size() <= kBuffer) {
      buffer.append(piece);
      return true;
    }
    if (!flush()) return false;
    if (piece.size() < kBuffer) {
      buffer.append(piece);
      return true;
    }
    // Storing the result makes the final flush fail after a failed direct write.
    return written = WriteAll(fd, piece);
  });
  // The new content is whole and on disk before it takes the old one's place.
  ok = ok && flush() && ::fsync(fd) == 0;
  // Close is always called, and its error fails the replace too.
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return ReplaceResult::Unchanged;
  }
  return SyncFolder(FolderOf(target)) ? ReplaceResult::Replaced : ReplaceResult::Unchanged;
}

IFiles::MatchResult PosixFiles::AnyMatch(const std::string& pattern) {
  // Only "folder\*.ext", which is all the core asks.
  const std::string native = Native(pattern);
  const auto slash = native.rfind('/');
  if (slash == std::string::npos || native.compare(slash + 1, 1, "*") != 0) return MatchResult::Failed;
  const std::string folder = native.substr(0, slash);
  const std::string_view ending = std::string_view(native).substr(slash + 2);
  DIR* dir = ::opendir(folder.c_str());
  // A missing folder means nothing matches; it is not a failure.
  if (!dir) return errno == ENOENT || errno == ENOTDIR ? MatchResult::NoneFound : MatchResult::Failed;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name(entry->d_name);
    // The ending is compared without regard to ASCII case. The first matching entry stops the
    // scan.
    if (name.size() >= ending.size() &&
        EqualIgnoringAsciiCase(name.substr(name.size() - ending.size()), ending)) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found ? MatchResult::Found : MatchResult::NoneFound;
}

bool PosixFiles::Remove(const std::string& path) {
  // A file that is already gone counts as removed.
  return ::unlink(Native(path).c_str()) == 0 || errno == ENOENT;
}

bool PosixFiles::CanRead(const std::string& path) {
  const int fd = ::open(Native(path).c_str(), O_RDONLY);
  // Opening is the whole test; nothing is read.
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

IFiles::Presence PosixFiles::Look(const std::string& path) {
  struct stat info;
  // An existing entry that is not a regular file, such as a folder, gives None. Stat errors other
  // than ENOENT or ENOTDIR, such as EACCES, give Unknown.
  if (::stat(Native(path).c_str(), &info) == 0) return S_ISREG(info.st_mode) ? Presence::File : Presence::None;
  return errno == ENOENT || errno == ENOTDIR ? Presence::None : Presence::Unknown;
}
