#include "LayoutCheck.h"

#include <gtest/gtest.h>

#include "Text.h"
#include "WindowDriver.h"

namespace ui {

namespace {

// Where a control of the layout table must sit in the window's client area:
// each table value scaled on its own, a framed control at the frame's scaled
// place plus its own scaled offset.
RECT ExpectedRect(const WindowLayout& layout, const ControlRow& row, int dpi) {
  int left = Scaled(row.left, dpi), top = Scaled(row.top, dpi);
  if (row.inGroupBox)
    for (const auto& group : layout.controls)
      if (group.id == layout.groupBoxId) {
        left += Scaled(group.left, dpi);
        top += Scaled(group.top, dpi);
      }
  return {left, top, left + Scaled(row.width, dpi), top + Scaled(row.height, dpi)};
}

}  // namespace

int Scaled(int value, int dpi) {
  // Halves away from zero, as a designer's scaling rounds.
  const int product = value * dpi;
  return product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96);
}

void ExpectLayout(HWND window, const WindowLayout& layout, Language language, int dpi) {
  SCOPED_TRACE(testing::Message() << "at " << dpi << " dpi");
  EXPECT_TEXT(TextOf(window), TextIn(language, layout.japaneseCaption, layout.englishCaption));
  const SIZE client = ClientSize(window);
  EXPECT_EQ(client.cx, Scaled(layout.clientWidth, dpi));
  EXPECT_EQ(client.cy, Scaled(layout.clientHeight, dpi));
  for (const auto& row : layout.controls) {
    SCOPED_TRACE(row.name);
    HWND control = Control(window, row.id);
    ASSERT_TRUE(control) << "no control with id " << row.id;
    EXPECT_TRUE(IsVisible(control));
    if (row.japanese) {
      EXPECT_TEXT(TextOf(control), TextIn(language, row.japanese, row.english));
    }
    const RECT actual = RectInClientOf(control, window);
    const RECT expected = ExpectedRect(layout, row, dpi);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);
    EXPECT_EQ(actual.bottom - actual.top, expected.bottom - expected.top);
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
