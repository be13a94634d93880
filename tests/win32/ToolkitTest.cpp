// The form toolkit under faults: a modal showing that fails gives the other
// windows their input back, a layout that names a missing frame is refused
// when the form is made, and an exception from our code never unwinds through
// the system's window enumeration.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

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

}  // namespace
