#include "Selectfolder.h"

#include <shlobj.h>

#include "MessageBoxes.h"
#include "toolkit/Utf.h"

std::wstring SelectFolder(HWND owner, const Bilingual& title) {
  // The title goes through the wide chooser so that it reads correctly on any
  // code page. The path comes back wide as well: the ANSI form would have "?"
  // for a character the code page cannot hold, and the action that takes the
  // folder must be able to tell the user so.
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
  wchar_t path[MAX_PATH] = {};
  SHGetPathFromIDListW(chosen, path);
  CoTaskMemFree(chosen);
  return path;
}
