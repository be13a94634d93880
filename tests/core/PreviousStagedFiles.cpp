/*
 * Holds replaced contents in a map and serves reads and presence checks from it before the disk;
 * every other call goes to the disk at once.
 */
#include "PreviousStagedFiles.h"

namespace previous {

bool StagedFiles::Exists(const std::string& path) { return staged_.count(path) != 0 || disk_.Exists(path); }

IFiles::ReadResult StagedFiles::Read(const std::string& path, std::string& bytes, std::uint64_t limit,
                                     std::uint64_t& size) {
  if (const auto it = staged_.find(path); it != staged_.end()) {
    bytes = it->second;
    size = bytes.size();
    return ReadResult::Ok;
  }
  return disk_.Read(path, bytes, limit, size);
}

bool StagedFiles::Replace(const std::string& path, std::string_view bytes) {
  staged_[path] = std::string(bytes);
  return true;
}

bool StagedFiles::Commit() {
  // Each entry is erased once written, so after a failure the failed entry and those after it stay
  // staged.
  for (auto it = staged_.begin(); it != staged_.end(); it = staged_.erase(it))
    if (!disk_.Replace(it->first, it->second)) return false;
  return true;
}

}  // namespace previous
