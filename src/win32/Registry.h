#pragma once
// What the registry says about this machine. Every function reads afresh,
// keeps nothing and never writes. A value of a non-text type raises
// ERegistryException, which is not caught here.
#include <string>

#include "RegistryText.h"

// Rows of the simulator key table.
constexpr int kFlightSimulator9 = 0;  // Flight Simulator 2004
constexpr int kFlightSimulator8 = 1;  // Flight Simulator 2002

// True when the user's locale setting is Japanese.
bool IsJapaneseLocale();
// True when the simulator's key could be opened; then `path` holds its
// "EXE Path" value, which may be empty. On false `path` is left as it was.
// Folder values come as the registry holds them, in UTF-16; an action turns
// them into the code page when it starts (TMainWindow::FolderInCodePage).
bool GetFSPath(std::wstring& path, int row);
// True when the add-on's key could be opened; then `path` holds its "Path"
// value, which may be empty. On false `path` is left as it was.
bool GetAddonPath(std::wstring& path);
bool IsPreviousProductInstalled();
bool IsTrafficInstalled();
