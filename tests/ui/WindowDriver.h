#pragma once
// Drives another process's windows the way a user would, through standard
// window messages only. Everything that reads a control goes through
// SendMessageTimeout: a hung program must fail the test, not hang it.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Deadline.h"

namespace ui {

// Makes this program see every window in real pixels: a program unaware of
// the display scale is shown other programs' windows scaled down to 96 DPI.
// Called first thing, before any window is looked at.
void BecomeDpiAware();

// A visible top-level window of class `windowClass` belonging to process `pid`.
HWND FindTopLevel(DWORD pid, const wchar_t* windowClass);
HWND WaitForTopLevel(DWORD pid, const wchar_t* windowClass,
                     std::chrono::milliseconds timeout = kDefaultTimeout);

// Text of any window or control, read with WM_GETTEXT (GetWindowText does not
// ask another process's edit control for its text).
std::wstring TextOf(HWND window);
bool IsEnabled(HWND window);
bool IsVisible(HWND window);

// Texts of all child controls, in window order.
std::vector<std::wstring> ChildTexts(HWND window);
// The first child control of a window class (e.g. L"SysTreeView32"), or nullptr.
HWND ChildOfClass(HWND window, const wchar_t* windowClass);

// Child control by dialog item id; nullptr when missing.
HWND Control(HWND parent, int id);

SIZE ClientSize(HWND window);
// The child's outer rectangle in the client coordinates of `window`.
RECT RectInClientOf(HWND child, HWND window);

// Clicks a button. Posted, so it also works when the click opens a modal box
// (a sent BM_CLICK would not return until the box closes).
void Click(HWND button);
// Clicks a button and returns once its handlers have run (a sent BM_CLICK);
// only for a click that opens no modal window. False when it did not answer.
bool ClickNow(HWND button);
// Types one character as a keyboard would deliver it, at the end of the text,
// so the edit control raises EN_CHANGE exactly as for real typing.
void TypeChar(HWND edit, wchar_t c);
// Backspace at the end of the text.
void EraseLastChar(HWND edit);
// A key pressed and released on the window that has the keyboard focus, as
// the keyboard delivers it (posted key-down and key-up).
void PressKey(HWND focused, WORD virtualKey);
// The same, sent straight to the control and returning once it has handled
// it; for keys the control handles itself (arrows, space bar in a list).
bool PressKeyNow(HWND control, WORD virtualKey);
// Close box of the title bar (WM_SYSCOMMAND SC_CLOSE), posted.
void PressCloseBox(HWND window);
// WM_CLOSE, posted: what Alt+F4 and the task bar's "Close" end in.
void PostClose(HWND window);

// Returns once the window's thread has handled everything sent before; false
// when it does not answer in time (hung).
bool RoundTrip(HWND window);

// A standard message box ("#32770") of a process.
struct MessageBoxView {
  HWND window{};
  HWND owner{};
  std::wstring caption;
  std::wstring text;
  std::vector<int> buttons;  // ids of its visible buttons (IDOK, IDYES, ...), sorted
};

std::optional<MessageBoxView> FindMessageBox(DWORD pid);
// All of them, for when a second box opens over the first (a refused close
// while a question is open).
std::vector<MessageBoxView> FindMessageBoxes(DWORD pid);
std::optional<MessageBoxView> WaitForMessageBox(DWORD pid,
                                                std::chrono::milliseconds timeout = kDefaultTimeout);
// Presses one of the box's buttons by id.
void Answer(const MessageBoxView& box, int buttonId);

}  // namespace ui
