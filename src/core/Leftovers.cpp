#include "Leftovers.h"

#include "PathText.h"

void RemoveLeftoversOf(IFiles& files, std::initializer_list<std::string> targets) {
  std::string previous;
  for (const std::string& target : targets) {
    const std::string leftover = TemporaryPathOf(target);
    // Two targets that differ only in their extension share one.
    if (leftover == previous) continue;
    previous = leftover;
    if (files.Remove(leftover)) continue;
    // Windows deletes no read-only file: the attribute goes first.
    files.SetArchiveOnly(leftover);
    files.Remove(leftover);
  }
}
