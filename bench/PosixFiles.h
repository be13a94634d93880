#pragma once
// The core's file seam over POSIX calls, so that the benchmarks time the
// operations against real files on disk. Each call does what the Windows
// side's call does: a whole-file read, a copy streamed through a replace,
// and a crash-safe replace (a temporary file in the same folder, every byte
// checked, flushed, renamed over the original, the folder flushed too).
//
// The core composes Windows paths; backslashes are taken as separators.
#include <cstdint>
#include <string>
#include <string_view>

#include "FileSeam.h"

class PosixFiles : public IFiles {
 public:
  bool Exists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override;
  bool SetArchiveOnly(const std::string& path) override;
  bool Copy(const std::string& from, const std::string& to) override;
  // Written from the bytes held, as the Windows side does.
  bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) override {
    static_cast<void>(from);
    return Replace(to, bytes);
  }
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override;
  // The benchmark's own reads, of files it made.
  ReadResult Read(const std::string& path, std::string& bytes) {
    std::uint64_t size = 0;
    return Read(path, bytes, UINT64_MAX, size);
  }
  // Compares chunk by chunk as it reads, as the Windows seam does.
  bool Holds(const std::string& path, std::string_view bytes) override;
  bool Replace(const std::string& path, std::string_view bytes) override;
  // Writes the pieces as they come, through a buffer, not joined first.
  ReplaceResult ReplaceInPieces(const std::string& path,
                                const std::function<bool(const PutPiece&)>& content) override;
  MatchResult AnyMatch(const std::string& pattern) override;
  bool Remove(const std::string& path) override;
  bool CanRead(const std::string& path) override;
  Presence Look(const std::string& path) override;

  // The path as the file system takes it.
  static std::string Native(std::string_view path);
};
