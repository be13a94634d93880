#pragma once
// The display scale as Windows reports it. Every function the newer systems
// added is looked up at run time, so that the programs still start on XP,
// which has one scale for everything and none of them.
#include <windows.h>

// Asks for per-monitor awareness (V2, then V1), then system-wide awareness.
// The manifest asks first; this covers a system that did not read it.
void UseDisplayScale();

// Dots per inch of the system (the primary display at log-on).
int SystemDpi();
// Dots per inch of the monitor a window is on; the system's where the
// system cannot tell monitors apart.
int WindowDpi(HWND window);
// Dots per inch a window will have when it appears with its centre at a
// point of the screen: its monitor's there; the system's where the system
// cannot tell monitors apart. Replaceable, for the tests: a single display
// under Wine has one scale.
extern int (*DpiWhereShown)(HWND window, POINT point);
// The frame around a client rectangle at that scale: title bar and borders
// grow with the scale on a per-monitor aware system.
void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, int dpi);
// Lets Windows 10 1607 scale a window's title bar with its monitor under
// per-monitor awareness V1 (V2 does it by itself); called on WM_NCCREATE.
void ScaleNonClientArea(HWND window);
