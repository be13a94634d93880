#pragma once
#include <windows.h>

#include "Editions.h"
#include "ExpectedWindows.h"

namespace ui {

// Checks a live window against its layout table: caption, client size, and
// every control's text and place (controls framed by the group box are placed
// relative to it, as in the form designer).
void ExpectLayout(HWND window, const WindowLayout& layout, Language language);

}  // namespace ui
