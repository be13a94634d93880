// The form toolkit under faults: a modal showing that fails gives the other
// windows their input back, a layout that names a missing frame is refused
// when the form is made, and an exception from our code never unwinds through
// the system's window enumeration. A change of the system's colours reaches
// what a form draws itself, and a form shown on a monitor of another scale
// takes that scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "Unit2.h"
#include "toolkit/Dpi.h"
#include "toolkit/Form.h"
#include "toolkit/ThreadWindows.h"

namespace {

TFormProperties Properties(const wchar_t* className) {
  return {className, 200, 100, TBorderStyle::Single, "form"};
}

// A form on screen, as the main window is while a modal form runs.
class VisibleForm : public TForm {
 public:
  VisibleForm() : TForm(Properties(L"ToolkitTestMain")) { ShowWindow(Handle(), SW_SHOWNA); }
};

class ModalForm : public TForm {
 public:
  ModalForm() : TForm(Properties(L"ToolkitTestModal")) {}
};

TEST(ShowModal, EndsWithTheModalResultAndTheOtherWindowsEnabledAgain) {
  VisibleForm main;
  ModalForm modal;
  bool mainDisabledMeanwhile = false;
  modal.OnShow = [&] {
    mainDisabledMeanwhile = !IsWindowEnabled(main.Handle());
    modal.SetModalResult(mrOk);
  };
  EXPECT_EQ(modal.ShowModal(), mrOk);
  EXPECT_TRUE(mainDisabledMeanwhile);
  EXPECT_TRUE(IsWindowEnabled(main.Handle()));
  EXPECT_FALSE(IsWindowVisible(modal.Handle()));
}

TEST(ShowModal, AnExceptionFromOnShowLeavesTheOtherWindowsEnabled) {
  VisibleForm main;
  ModalForm modal;
  modal.OnShow = [] { throw std::runtime_error("OnShow failed"); };
  EXPECT_THROW(modal.ShowModal(), std::runtime_error);
  EXPECT_TRUE(IsWindowEnabled(main.Handle())) << "the window under the modal one stays disabled for good";
  EXPECT_FALSE(IsWindowVisible(modal.Handle()));

  // And the form can be shown modally again.
  modal.OnShow = [&] { modal.SetModalResult(mrCancel); };
  EXPECT_EQ(modal.ShowModal(), mrCancel);
  EXPECT_TRUE(IsWindowEnabled(main.Handle()));
}

// Showing a form activates it once it can be seen, not before: a hidden
// window that takes the activation has the input method load COM first, and
// start-up waits for that.
WNDPROC formProcedure = nullptr;
int activations = 0, activationsWhileHidden = 0;

LRESULT CALLBACK WatchActivation(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
    ++activations;
    if (!IsWindowVisible(window)) ++activationsWhileHidden;
  }
  return CallWindowProcW(formProcedure, window, message, wParam, lParam);
}

TEST(Show, TheFormIsActivatedOnlyOnceItIsVisible) {
  ModalForm form;
  formProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(form.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchActivation)));
  activations = activationsWhileHidden = 0;
  form.Show();
  SetWindowLongPtrW(form.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProcedure));
  ShowWindow(form.Handle(), SW_HIDE);
  EXPECT_GT(activations, 0) << "showing did not activate the form";
  EXPECT_EQ(activationsWhileHidden, 0);
}

// ---------------------------------------------------------------------------

constexpr int kFrame = 10;
constexpr int kInFrame = 11;
constexpr int kMissing = 99;

class FramedForm : public TForm {
 public:
  template <size_t N>
  explicit FramedForm(const TControlRow<FramedForm> (&rows)[N]) : TForm(Properties(L"ToolkitTestFramed")) {
    CreateControls(*this, rows);
  }
  TGroupBox Frame;
  TButton Button;
};

TEST(LayoutTable, AControlInAFrameLiesAtTheFramesOffset) {
  const TControlRow<FramedForm> rows[] = {
      {FORM_CONTROL(FramedForm, Frame), kFrame, 0, {10, 20, 150, 60}, 0, "frame", nullptr, coNone},
      {FORM_CONTROL(FramedForm, Button), kInFrame, kFrame, {5, 7, 50, 20}, 0, "button", nullptr, coNone},
  };
  FramedForm form(rows);
  RECT button{};
  GetWindowRect(form.Button.Handle(), &button);
  MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(button.left, 15);
  EXPECT_EQ(button.top, 27);
}

// A form whose controls wait for its first showing, as the dialogs that
// start-up makes and keeps hidden.
class LateForm : public TForm {
 public:
  LateForm() : TForm(Properties(L"ToolkitTestLate")) {
    MakeControlsOnFirstShow([this] {
      const TControlRow<LateForm> rows[] = {
          {FORM_CONTROL(LateForm, Button), kInFrame, 0, {5, 7, 50, 20}, 0, "button", nullptr, coNone},
      };
      CreateControls(*this, rows);
      ++made;
    });
  }
  TButton Button;
  int made = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM counter) {
  ++*reinterpret_cast<int*>(counter);
  return TRUE;
}

int ChildCount(HWND window) {
  int count = 0;
  EnumChildWindows(window, &CountChild, reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST(LayoutTable, ControlsThatWaitForTheFirstShowingAreMadeThenAndOnlyThen) {
  LateForm form;
  EXPECT_EQ(ChildCount(form.Handle()), 0) << "made with the form";
  int madeBeforeOnShow = -1;
  form.OnShow = [&] { madeBeforeOnShow = form.made; };
  form.Show();
  EXPECT_EQ(madeBeforeOnShow, 1) << "OnShow ran before the controls existed";
  ShowWindow(form.Handle(), SW_HIDE);
  form.Show();
  form.ControlsNeeded();
  EXPECT_EQ(form.made, 1);
  EXPECT_EQ(ChildCount(form.Handle()), 1);
  EXPECT_TRUE(IsWindowVisible(form.Button.Handle()));
}

TEST(LayoutTable, ARowThatNamesAMissingFrameIsRefusedWhenTheFormIsMade) {
  const TControlRow<FramedForm> rows[] = {
      {FORM_CONTROL(FramedForm, Frame), kFrame, 0, {10, 20, 150, 60}, 0, "frame", nullptr, coNone},
      {FORM_CONTROL(FramedForm, Button), kInFrame, kMissing, {5, 7, 50, 20}, 0, "button", nullptr, coNone},
  };
  EXPECT_THROW(FramedForm form(rows), std::logic_error);
}

// ---------------------------------------------------------------------------

TEST(ThreadWindows, VisitsTheThreadsWindowsUntilTold) {
  VisibleForm first;
  ModalForm second;
  std::vector<HWND> seen;
  ForEachThreadWindow([&](HWND window) {
    seen.push_back(window);
    return true;
  });
  EXPECT_NE(std::find(seen.begin(), seen.end(), first.Handle()), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), second.Handle()), seen.end());

  int visits = 0;
  ForEachThreadWindow([&](HWND) { return ++visits < 1; });
  EXPECT_EQ(visits, 1);
}

TEST(ThreadWindows, AnExceptionComesOutAfterTheEnumerationInsteadOfThroughIt) {
  VisibleForm first;
  ModalForm second;
  int visits = 0;
  EXPECT_THROW(ForEachThreadWindow([&](HWND) -> bool {
                 ++visits;
                 throw std::runtime_error("out of memory");
               }),
               std::runtime_error);
  EXPECT_EQ(visits, 1) << "the enumeration goes on after an exception";
}

// ---------------------------------------------------------------------------
// High contrast switched on while the tool runs. Wine keeps each process's
// copy of the system colours, so the change is made here, in the process
// that draws, on the real airport dialog; the system then tells the
// top-level windows, and the form passes it on.

// Sets system colours for one test and puts the old ones back, whatever happens.
class SystemColorsForTest {
 public:
  explicit SystemColorsForTest(const std::vector<std::pair<int, COLORREF>>& colors) {
    for (const auto& [element, color] : colors) {
      elements_.push_back(element);
      old_.push_back(GetSysColor(element));
      new_.push_back(color);
    }
    SetSysColors(static_cast<int>(elements_.size()), elements_.data(), new_.data());
  }
  ~SystemColorsForTest() { SetSysColors(static_cast<int>(elements_.size()), elements_.data(), old_.data()); }
  SystemColorsForTest(const SystemColorsForTest&) = delete;
  SystemColorsForTest& operator=(const SystemColorsForTest&) = delete;

 private:
  std::vector<int> elements_;
  std::vector<COLORREF> old_, new_;
};

void HandlePendingMessages() {
  for (int pass = 0; pass < 3; ++pass) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Sleep(50);
  }
}

// A window's client area as it is on the screen now, row by row.
std::vector<COLORREF> ClientPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  const int width = client.right, height = client.bottom;
  std::vector<COLORREF> pixels;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  if (bits && BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY)) {
    GdiFlush();
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    for (int i = 0; i < width * height; ++i) pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

size_t CountOf(const std::vector<COLORREF>& pixels, COLORREF color) {
  return static_cast<size_t>(std::count(pixels.begin(), pixels.end(), color));
}

TEST(SystemColours, TheCheckListIsDrawnInTheNewColoursPicturesIncluded) {
  TForm2 dialog;
  dialog.ControlsNeeded();
  SetWindowPos(dialog.Handle(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  // One item checked, so that both pictures are on the screen.
  dialog.Check_Airport.SetChecked(1, true);
  HWND list = dialog.Check_Airport.Handle();
  HandlePendingMessages();
  UpdateWindow(dialog.Handle());
  const COLORREF oldWindow = GetSysColor(COLOR_WINDOW);
  ASSERT_GT(CountOf(ClientPixels(list), oldWindow), 0u) << "the list is not on the screen in the window colour";

  // High contrast black: black rows, yellow text.
  const COLORREF black = RGB(0, 0, 0), yellow = RGB(255, 255, 0);
  ASSERT_NE(oldWindow, black);
  SystemColorsForTest colors({{COLOR_WINDOW, black}, {COLOR_WINDOWTEXT, yellow}});
  // As the system tells every top-level window.
  SendMessageW(dialog.Handle(), WM_SYSCOLORCHANGE, 0, 0);
  HandlePendingMessages();
  UpdateWindow(list);

  const std::vector<COLORREF> pixels = ClientPixels(list);
  ASSERT_FALSE(pixels.empty());
  EXPECT_EQ(CountOf(pixels, oldWindow), 0u) << "parts of the list keep the old window colour";
  EXPECT_GT(CountOf(pixels, black), pixels.size() / 2) << "the background is not the new window colour";
  EXPECT_GT(CountOf(pixels, yellow), 0u) << "no text in the new text colour";
}

// ---------------------------------------------------------------------------
// Monitors of other scales. Under Wine one display has one scale, so the
// monitor's scale comes from the replaceable look-up.

int (*const kSystemDpiWhereShown)(HWND, POINT) = DpiWhereShown;
int monitorDpiForTest = 96;

class MonitorDpiForTest {
 public:
  explicit MonitorDpiForTest(int dpi) {
    monitorDpiForTest = dpi;
    DpiWhereShown = [](HWND, POINT) { return monitorDpiForTest; };
  }
  ~MonitorDpiForTest() { DpiWhereShown = kSystemDpiWhereShown; }
};

// A table value at a scale, rounded to the nearest pixel.
int Scaled(int value, int dpi) { return (value * dpi + 48) / 96; }

// The outer size of a window of this style around a client area, at a scale.
SIZE FrameAround(HWND window, int width, int height, int dpi) {
  RECT frame{0, 0, width, height};
  using AdjustForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust = reinterpret_cast<AdjustForDpi>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
  if (!adjust || !adjust(&frame, style, FALSE, exStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

TEST(MonitorScale, AFormShownOnAMonitorOfAnotherScaleIsLaidOutAtItBeforeItAppears) {
  const TControlRow<FramedForm> rows[] = {
      {FORM_CONTROL(FramedForm, Frame), kFrame, 0, {10, 20, 150, 60}, 0, "frame", nullptr, coNone},
      {FORM_CONTROL(FramedForm, Button), kInFrame, kFrame, {5, 7, 50, 20}, 0, "button", nullptr, coNone},
  };
  FramedForm form(rows);
  ASSERT_EQ(form.Dpi(), 96) << "the tests run at 100 %";
  for (int dpi : {144, 192, 96}) {
    SCOPED_TRACE(dpi);
    MonitorDpiForTest monitor(dpi);
    bool hiddenWhenLaidOut = false;
    form.OnShow = [&] { hiddenWhenLaidOut = !IsWindowVisible(form.Handle()); };
    form.Show();
    EXPECT_TRUE(hiddenWhenLaidOut);
    EXPECT_EQ(form.Dpi(), dpi);
    // The frame for the table's client area there (this display keeps its
    // own title bar, so the client area itself cannot show it).
    RECT outer{};
    GetWindowRect(form.Handle(), &outer);
    const SIZE expected = FrameAround(form.Handle(), Scaled(200, dpi), Scaled(100, dpi), dpi);
    EXPECT_EQ(outer.right - outer.left, expected.cx);
    EXPECT_EQ(outer.bottom - outer.top, expected.cy);
    RECT button{};
    GetWindowRect(form.Button.Handle(), &button);
    MapWindowPoints(nullptr, form.Handle(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(button.left, Scaled(10, dpi) + Scaled(5, dpi));
    EXPECT_EQ(button.right - button.left, Scaled(50, dpi));
    ShowWindow(form.Handle(), SW_HIDE);
  }
}

TEST(MonitorScale, TheSizeAskedForAnotherScaleIsTheTablesAtThatScale) {
  VisibleForm form;
  for (int dpi : {120, 144, 192, 96}) {
    SCOPED_TRACE(dpi);
    // Windows' own proposal: the current size scaled, frame and all.
    SIZE size{1, 1};
    EXPECT_TRUE(SendMessageW(form.Handle(), 0x02E4 /* WM_GETDPISCALEDSIZE */, dpi, reinterpret_cast<LPARAM>(&size)));
    const SIZE expected = FrameAround(form.Handle(), Scaled(200, dpi), Scaled(100, dpi), dpi);
    EXPECT_EQ(size.cx, expected.cx);
    EXPECT_EQ(size.cy, expected.cy);
  }
}

}  // namespace
