/*
 * Makes one named folder under Program Files (x86)\Microsoft Games and its VirtualStore
 * counterpart, starting both empty and deleting both trees again at destruction.
 */
#include "VirtualizedFolder.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>

#include "DiskFiles.h"

namespace ui {
namespace {

std::wstring KnownFolder(int id) {
  wchar_t buffer[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, id, nullptr, 0, buffer) != S_OK) throw std::runtime_error("no known folder");
  return buffer;
}

}  // namespace

std::wstring VirtualStoreCopyOf(const std::wstring& path) {
  // Dropping the first two characters removes the drive: C:\Program Files (x86)\X gives
  // %LOCALAPPDATA%\VirtualStore\Program Files (x86)\X.
  return KnownFolder(CSIDL_LOCAL_APPDATA) + L"\\VirtualStore" + path.substr(2);
}

VirtualizedFolder::VirtualizedFolder(const std::wstring& name) {
  const std::wstring programFiles = KnownFolder(CSIDL_PROGRAM_FILESX86);
  // Skipping the drive letter accepts any system drive.
  if (programFiles.substr(1) != L":\\Program Files (x86)")
    throw std::runtime_error("no Program Files (x86): not a 64-bit Windows");
  real_ = programFiles + L"\\Microsoft Games\\" + name;
  copy_ = VirtualStoreCopyOf(real_);
  DeleteFolderTree(real_);
  DeleteFolderTree(copy_);
  MakeFolders(real_);
  MakeFolders(copy_);
}

VirtualizedFolder::~VirtualizedFolder() {
  DeleteFolderTree(real_);
  DeleteFolderTree(copy_);
}

}  // namespace ui
