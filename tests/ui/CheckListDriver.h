#pragma once
// Drives a check list of another process: a list view with state-image check
// boxes (LVS_EX_CHECKBOXES). The check state and the item count are read with
// messages that carry no pointer; the messages that do (item texts, item
// rectangles, hit tests, setting a state) get a buffer inside the list's own
// process (VirtualAllocEx), since a pointer into this process means nothing there.
#include <windows.h>

#include <string>
#include <vector>

namespace ui {

int ListItemCount(HWND list);
bool IsItemChecked(HWND list, int index);
// The check states of all items, in list order.
std::vector<bool> ItemChecks(HWND list);
std::wstring ListItemText(HWND list, int index);
// The item that is selected or has the focus; -1 for none.
int CurrentListItem(HWND list);

// The item's rectangle of the kind asked for (LVIR_BOUNDS, LVIR_LABEL, ...)
// in the list's client area.
bool ListItemRect(HWND list, int index, int kind, RECT& rect);
// Where the list's own hit test finds the item's check box: its first and
// last x and the row's middle y. False when no point of the row hits it.
bool CheckBoxSpan(HWND list, int index, int& first, int& last, int& y);

// Clicks the item's check box with the mouse: button down and up at the point
// where the list's own hit test finds the state image, sent, so that the list
// and its owner have handled the click when this returns. False when no such
// point was found or the list did not answer.
bool ClickItemCheckBox(HWND list, int index);

}  // namespace ui
