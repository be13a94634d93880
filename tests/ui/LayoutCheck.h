#pragma once
#include <windows.h>

#include <vector>

#include "Editions.h"
#include "ExpectedWindows.h"

namespace ui {

// Checks a live window against its layout table: caption, client size, and
// every control's text and place (controls framed by the group box are placed
// relative to it, as in the form designer). At another display scale than
// 96 dots per inch every table value is scaled by dpi / 96, rounded to the
// nearest pixel.
void ExpectLayout(HWND window, const WindowLayout& layout, Language language, int dpi = 96);
// A table value at `dpi` dots per inch.
int Scaled(int value, int dpi);

// The ids of the controls Tab reaches, from the one that has the focus when
// the window opens, `count` steps (the dialog manager's own walk).
std::vector<int> TabOrderFromFocus(HWND window, int count);
// The control of the window's thread that has the keyboard focus.
HWND FocusedControl(HWND window);

}  // namespace ui
