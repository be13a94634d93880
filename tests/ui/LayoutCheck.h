#pragma once
#include <windows.h>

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

}  // namespace ui
