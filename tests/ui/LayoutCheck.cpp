#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include "Text.h"
#include "WindowDriver.h"

namespace ui {

namespace {

// Where a control of the layout table must sit in the window's client area.
RECT ExpectedRect(const WindowLayout& layout, const ControlRow& row) {
  int left = row.left, top = row.top;
  if (row.inGroupBox)
    for (const auto& group : layout.controls)
      if (group.id == layout.groupBoxId) {
        left += group.left;
        top += group.top;
      }
  return {left, top, left + row.width, top + row.height};
}

}  // namespace

void ExpectLayout(HWND window, const WindowLayout& layout, Language language) {
  EXPECT_TEXT(TextOf(window), TextIn(language, layout.japaneseCaption, layout.englishCaption));
  const SIZE client = ClientSize(window);
  EXPECT_EQ(client.cx, layout.clientWidth);
  EXPECT_EQ(client.cy, layout.clientHeight);
  for (const auto& row : layout.controls) {
    SCOPED_TRACE(row.name);
    HWND control = Control(window, row.id);
    ASSERT_TRUE(control) << "no control with id " << row.id;
    EXPECT_TRUE(IsVisible(control));
    if (row.japanese) {
      EXPECT_TEXT(TextOf(control), TextIn(language, row.japanese, row.english));
    }
    const RECT actual = RectInClientOf(control, window);
    const RECT expected = ExpectedRect(layout, row);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, row.width);
    EXPECT_EQ(actual.bottom - actual.top, row.height);
  }
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread)) return nullptr;
  return thread.hwndFocus;
}

std::vector<int> TabOrderFromFocus(HWND window, int count) {
  std::vector<int> order;
  HWND stop = FocusedControl(window);
  for (int i = 0; i < count && stop; ++i, stop = GetNextDlgTabItem(window, stop, FALSE))
    order.push_back(GetDlgCtrlID(stop));
  return order;
}

}  // namespace ui
