#pragma once
#include <windows.h>

#include <vector>

#include "Editions.h"
#include "ExpectedWindows.h"

namespace ui {

// Checks a live window against its layout table: caption, client size, and
// every control's text and place (controls framed by the group box are placed
// relative to it, as in the form designer).
void ExpectLayout(HWND window, const WindowLayout& layout, Language language);

// The ids of the controls Tab reaches, from the one that has the focus when
// the window opens, `count` steps (the dialog manager's own walk).
std::vector<int> TabOrderFromFocus(HWND window, int count);
// The control of the window's thread that has the keyboard focus.
HWND FocusedControl(HWND window);

}  // namespace ui
