#pragma once
// A simulator folder where Windows virtualizes: below
// "Program Files (x86)\Microsoft Games", where the simulators install; and
// the folder in the user's VirtualStore where Windows keeps its per-user copy
// of what a program that is not elevated writes there. Both made at
// construction, removed with everything in them at destruction.
#include <string>

namespace ui {

// Where Windows keeps a program's per-user copy of the file at that full
// path: the path without its drive, below %LOCALAPPDATA%\VirtualStore.
std::wstring VirtualStoreCopyOf(const std::wstring& path);

class VirtualizedFolder {
 public:
  // Throws when either cannot be made (a 32-bit prefix has no Program Files (x86)).
  explicit VirtualizedFolder(const std::wstring& name);
  ~VirtualizedFolder();
  VirtualizedFolder(const VirtualizedFolder&) = delete;
  VirtualizedFolder& operator=(const VirtualizedFolder&) = delete;

  // Without a trailing backslash.
  const std::wstring& Real() const { return real_; }
  // VirtualStoreCopyOf(Real()).
  const std::wstring& Copy() const { return copy_; }

 private:
  std::wstring real_;
  std::wstring copy_;
};

}  // namespace ui
