#pragma once
// The folder chooser, and the trailing-backslash trims applied to folder texts
// before path parts are appended to them.
#include <windows.h>

#include <string>

#include "PathText.h"
#include "Texts.h"

// Shows the system's folder chooser modally over `owner`, with the title in
// the chosen language. Gives the chosen folder's full path, or the empty text
// when the user cancelled or the item is no folder.
std::wstring SelectFolder(HWND owner, const Bilingual& title);
