#pragma once
// The file operations the actions need, one Windows call each. The
// core reaches the disk only through this, so that its decisions can be tested
// against files held in memory and against failures injected at any step.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "PathText.h"

class IFiles {
 public:
  enum class ReadResult { Ok, NotFound, Failed, TooLarge };
  // Failed: the folder could not be looked into (denied, a dropped share),
  // which says nothing about what it holds.
  enum class MatchResult { Found, NoneFound, Failed };

  virtual ~IFiles() = default;

  // True only for an existing file; a folder is not a file.
  virtual bool Exists(const std::string& path) = 0;
  // The read-only attribute of an existing file or folder.
  virtual bool IsReadOnly(const std::string& path) = 0;
  // Replaces every attribute (hidden and system included) by the archive flag.
  virtual bool SetArchiveOnly(const std::string& path) = 0;
  // Copies a file of any size the disk can hold, overwriting the target, the
  // way Replace puts content in place but never by writing into the target
  // itself: a backup is whole or not made. The copy gets the source's
  // last-write time and attributes, read-only included, as the system's copy
  // gives them.
  virtual bool Copy(const std::string& from, const std::string& to) = 0;
  // Copy, for a caller that holds the source's bytes, read just now: they are
  // written as Copy writes them, with the source's time and attributes, and
  // the source is not read again. This one copies; a seam that can write
  // from memory saves a whole read.
  virtual bool CopyHeld(const std::string& from, std::string_view bytes, const std::string& to) {
    static_cast<void>(bytes);
    return Copy(from, to);
  }
  // The whole file, byte for byte, when it holds at most `limit` bytes. A
  // larger one is TooLarge, told by its size before anything is read, or when
  // it grew past the limit while being read; `size` is the size seen (also
  // for Ok).
  virtual ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit,
                          std::uint64_t& size) = 0;
  // Whether the file holds exactly these bytes now; false also when it could
  // not be read (a Read then tells why). This one reads the file whole; a
  // seam that compares as it reads holds no second copy of it.
  virtual bool Holds(const std::string& path, std::string_view bytes) {
    std::string held;
    std::uint64_t size = 0;
    return Read(path, held, bytes.size(), size) == ReadResult::Ok && held == bytes;
  }
  // Puts new content in place, in one step wherever the system allows: the
  // file is afterwards either as it was or holds exactly these bytes. The
  // content is written to TemporaryPathOf(path) first. Only when no move can
  // put it in place is the file itself written, as a last resort, with its old
  // bytes put back on failure (see ReplaceResult). A file there keeps its
  // hidden, system and archive attributes.
  virtual bool Replace(const std::string& path, std::string_view bytes) = 0;
  // What a replacement left behind. MayBeDamaged: the new content could only
  // be written into the file itself, that failed, and so did putting the old
  // bytes back; Replace reports it as false.
  enum class ReplaceResult { Replaced, Unchanged, MayBeDamaged };
  // Replace, with the content handed over in pieces: `content` gives each
  // piece to `put` in order, and returns false when a piece was refused or it
  // gave up. This one joins the pieces and calls Replace; a seam that can
  // write them as they come saves building a copy of a file of megabytes.
  using PutPiece = std::function<bool(std::string_view)>;
  virtual ReplaceResult ReplaceInPieces(const std::string& path,
                                        const std::function<bool(const PutPiece&)>& content) {
    std::string bytes;
    if (!content([&bytes](std::string_view piece) {
          bytes.append(piece);
          return true;
        }))
      return ReplaceResult::Unchanged;
    return Replace(path, bytes) ? ReplaceResult::Replaced : ReplaceResult::Unchanged;
  }
  // Whether a search pattern such as "folder\*.bgl" matches at least one file.
  virtual MatchResult AnyMatch(const std::string& pattern) = 0;
  // Deletes a file; true when it is gone afterwards (also when it never was).
  virtual bool Remove(const std::string& path) = 0;
  // Whether an existing file can be opened for reading now; another program
  // may hold it open so that no one else can.
  virtual bool CanRead(const std::string& path) = 0;

  // Whether a file is there, told apart from a look that failed (denied, a
  // dropped share), which says nothing either way. A folder is no file.
  enum class Presence { File, None, Unknown };
  virtual Presence Look(const std::string& path) = 0;
};
