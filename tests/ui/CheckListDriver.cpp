/*
 * Reads and clicks a list view that lives in another process, using messages sent with a timeout.
 * Messages that carry a pointer (item rectangle, item text, hit test) go through a RemoteBuffer:
 * the request is written into it, its address is sent, and the answer is read back.
 * ClickItemCheckBox relies on CheckBoxSpan, which scans a row with the list's own hit test to find
 * the state image, so the click lands where the list itself places the box.
 */
#include "CheckListDriver.h"

#include <commctrl.h>

#include "RemoteBuffer.h"

namespace ui {

namespace {

constexpr UINT kSendTimeoutMs = 5000;

// Returns -1 when the message fails or the list does not answer within the timeout; callers
// compare against TRUE or -1 to treat a hung list as no answer.
LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) return -1;
  return static_cast<LRESULT>(result);
}

}  // namespace

bool ListItemRect(HWND list, int index, int kind, RECT& rect) {
  RemoteBuffer buffer(list, sizeof rect);
  // LVM_GETITEMRECT reads the rectangle kind from the left member on input, so rect is seeded with
  // kind before it is written; on success the list overwrites it with the item's rectangle.
  rect = RECT{kind, 0, 0, 0};
  return buffer.ok() && buffer.Write(&rect, sizeof rect) && Send(list, LVM_GETITEMRECT, index, buffer.at()) == TRUE &&
         buffer.Read(&rect, sizeof rect);
}

namespace {

// The list's own hit test at a point of its client area.
bool HitsStateImage(HWND list, int index, POINT point) {
  RemoteBuffer buffer(list, sizeof(LVHITTESTINFO));
  LVHITTESTINFO info{};
  info.pt = point;
  if (!buffer.ok() || !buffer.Write(&info, sizeof info)) return false;
  // Both the returned item index and the state-icon flag must match, so a point over a
  // neighbouring item or over the label is no hit.
  const LRESULT item = Send(list, LVM_HITTEST, 0, buffer.at());
  return buffer.Read(&info, sizeof info) && item == index && (info.flags & LVHT_ONITEMSTATEICON);
}

}  // namespace

int ListItemCount(HWND list) { return static_cast<int>(Send(list, LVM_GETITEMCOUNT, 0, 0)); }

bool IsItemChecked(HWND list, int index) {
  // The state image index sits in bits 12 to 15, and with check boxes image 2 means checked: a
  // state of 0x2000 shifts to 2 and reads as checked, 0x1000 as unchecked.
  const LRESULT state = Send(list, LVM_GETITEMSTATE, index, LVIS_STATEIMAGEMASK);
  return ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

std::vector<bool> ItemChecks(HWND list) {
  std::vector<bool> checks;
  for (int i = 0, n = ListItemCount(list); i < n; ++i) checks.push_back(IsItemChecked(list, i));
  return checks;
}

std::wstring ListItemText(HWND list, int index) {
  constexpr int kChars = 512;
  // One allocation holds the LVITEMW followed by room for 512 characters; pszText points at that
  // remote address, so the list writes the text there.
  RemoteBuffer buffer(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  LVITEMW item{};
  item.iSubItem = 0;
  item.cchTextMax = kChars;
  item.pszText = reinterpret_cast<wchar_t*>(buffer.at(sizeof item));
  if (!buffer.ok() || !buffer.Write(&item, sizeof item)) return L"<no buffer>";
  const LRESULT length = Send(list, LVM_GETITEMTEXTW, index, buffer.at());
  // Otherwise the length counts characters without the terminator, and exactly that many are read
  // from just past the LVITEMW.
  if (length < 0) return L"<no answer>";
  std::wstring text(static_cast<size_t>(length), L'\0');
  if (!buffer.Read(text.data(), text.size() * sizeof(wchar_t), sizeof item)) return L"<unreadable>";
  return text;
}

int CurrentListItem(HWND list) {
  // A selected item wins over the focused one; when neither exists, both sends return -1.
  const int selected = static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  if (selected >= 0) return selected;
  return static_cast<int>(Send(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

bool CheckBoxSpan(HWND list, int index, int& first, int& last, int& y) {
  RECT bounds{};
  if (!ListItemRect(list, index, LVIR_BOUNDS, bounds)) return false;
  y = (bounds.top + bounds.bottom) / 2;
  first = last = -1;
  // Scans at most the row's first 80 pixels, one at a time. The first hit starts the span and the
  // first miss after a hit ends it, so hits at x 3 to 16 give first 3 and last 16.
  for (int x = bounds.left; x < bounds.left + 80 && x < bounds.right; ++x) {
    if (HitsStateImage(list, index, {x, y})) {
      if (first < 0) first = x;
      last = x;
    } else if (first >= 0) {
      break;
    }
  }
  return first >= 0;
}

bool ClickItemCheckBox(HWND list, int index) {
  // Scrolled into view first, as a user would.
  Send(list, LVM_ENSUREVISIBLE, index, FALSE);
  // The state image is at the item's left end; take the middle of the span
  // that the list itself reports as the state image.
  int first = -1, last = -1, y = 0;
  if (!CheckBoxSpan(list, index, first, last, y)) return false;
  // Middle of that span, e.g. (3 + 16) / 2 = 9, on the row's middle line.
  const LPARAM point = MAKELPARAM((first + last) / 2, y);
  // Sent rather than posted, so both messages are handled before this returns.
  return Send(list, WM_LBUTTONDOWN, MK_LBUTTON, point) != -1 && Send(list, WM_LBUTTONUP, 0, point) != -1;
}

}  // namespace ui
