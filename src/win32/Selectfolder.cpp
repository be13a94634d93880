#include "Selectfolder.h"

#include <shlobj.h>

#include "MessageBoxes.h"
#include "SystemLibrary.h"
#include "toolkit/Utf.h"

std::string SelectFolder(HWND owner, const Bilingual& title) {
  // The shell and COM are loaded here, on the chooser's first use.
  using Browse = PIDLIST_ABSOLUTE(WINAPI*)(LPBROWSEINFOW);
  using PathFromList = BOOL(WINAPI*)(PCIDLIST_ABSOLUTE, LPSTR);
  using FreeMemory = void(WINAPI*)(LPVOID);
  static const auto browse = SystemFunctionAs<Browse>(L"shell32.dll", "SHBrowseForFolderW");
  static const auto pathFromList = SystemFunctionAs<PathFromList>(L"shell32.dll", "SHGetPathFromIDListA");
  static const auto freeMemory = SystemFunctionAs<FreeMemory>(L"ole32.dll", "CoTaskMemFree");
  if (!browse || !pathFromList || !freeMemory) return {};
  UseComOnThisThread();
  // The title goes through the wide chooser so that it reads correctly on any
  // code page; the path comes back through the ANSI conversion, as the ANSI
  // file functions and scenery.cfg need it.
  const std::wstring wideTitle = WidenUtf8(title.Pick(JapaneseMode));
  wchar_t displayName[MAX_PATH] = {};
  BROWSEINFOW settings{};
  settings.hwndOwner = owner;
  settings.pidlRoot = nullptr;
  settings.pszDisplayName = displayName;
  settings.lpszTitle = wideTitle.c_str();
  settings.ulFlags = BIF_RETURNONLYFSDIRS;
  PIDLIST_ABSOLUTE chosen = browse(&settings);
  if (!chosen) return {};
  char path[MAX_PATH] = {};
  pathFromList(chosen, path);
  freeMemory(chosen);
  return path;
}
