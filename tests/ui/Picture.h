#pragma once
// A window as it is on the screen now, frame included, saved as a 24-bit BMP.
#include <windows.h>

#include <string>

namespace ui {

bool SaveWindowPicture(HWND window, const std::wstring& bmpPath);

}  // namespace ui
