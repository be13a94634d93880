#pragma once
// The folder chooser. (The trailing-backslash trims of folder texts are
// portable and live in PathText.)
#include <windows.h>

#include <string>

#include "Texts.h"

// Shows the system's folder chooser modally over `owner`, with the title in
// the chosen language. Gives the chosen folder's full path, or the empty text
// when the user cancelled or the item is no folder.
std::wstring SelectFolder(HWND owner, const Bilingual& title);
