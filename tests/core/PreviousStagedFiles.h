#pragma once
// How the scenery operations held back the area store's writes before the
// store kept one parse for a whole operation: the oracle's half of the
// differential test. Not used by the programs.
//
// One operation's writes, held back until the operation has run to its end.
//
// A registration calls the area store twice, to remove stale areas and then
// to add new ones; each call writes scenery.cfg at most once, and the second
// reads what the first wrote. Through this both read and write in memory,
// and Commit puts the final content on disk in one step: a failure or a kill
// at any point leaves the file either as it was or as the whole operation
// meant it to be, never half-way. Copies (the backup) go to the disk at once.
#include <map>
#include <string>
#include <string_view>

#include "FileSeam.h"

namespace previous {

class StagedFiles : public IFiles {
 public:
  explicit StagedFiles(IFiles& disk) : disk_(disk) {}

  bool Exists(const std::string& path) override;
  bool IsReadOnly(const std::string& path) override { return disk_.IsReadOnly(path); }
  bool SetArchiveOnly(const std::string& path) override { return disk_.SetArchiveOnly(path); }
  // Copies what is on disk; backups are taken before anything is staged.
  bool Copy(const std::string& from, const std::string& to) override { return disk_.Copy(from, to); }
  ReadResult Read(const std::string& path, std::string& bytes, std::uint64_t limit, std::uint64_t& size) override;
  // Held in memory until Commit.
  bool Replace(const std::string& path, std::string_view bytes) override;
  MatchResult AnyMatch(const std::string& pattern) override { return disk_.AnyMatch(pattern); }
  bool Remove(const std::string& path) override { return disk_.Remove(path); }
  bool CanRead(const std::string& path) override { return staged_.count(path) != 0 || disk_.CanRead(path); }
  Presence Look(const std::string& path) override {
    return staged_.count(path) != 0 ? Presence::File : disk_.Look(path);
  }

  // Puts every staged content in place; false when one could not be.
  bool Commit();

 private:
  IFiles& disk_;
  std::map<std::string, std::string> staged_;
};

}  // namespace previous
