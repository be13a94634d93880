#include "Selectfolder.h"

#include <shlobj.h>

#include "MessageBoxes.h"
#include "toolkit/Utf.h"

std::string SelectFolder(HWND owner, const Bilingual& title) {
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
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&settings);
  if (!chosen) return {};
  char path[MAX_PATH] = {};
  SHGetPathFromIDListA(chosen, path);
  CoTaskMemFree(chosen);
  return path;
}
