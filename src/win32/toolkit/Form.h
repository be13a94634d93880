#pragma once
// A form: a top-level window built from a layout table, the way a designer's
// form file describes it, with OnShow, OnCloseQuery and modal showing.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "Controls.h"

enum class TBorderStyle {
  Single,  // fixed frame, system menu and close box only
  Dialog,  // dialog frame, close box only
};

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

struct TFormProperties {
  const wchar_t* className;  // registered per form class, so that tools find the window by it
  int clientWidth;           // at 96 DPI, like every size of a layout table
  int clientHeight;
  TBorderStyle border;
  Utf8Text japaneseCaption;
};

struct TBounds {
  int left, top, width, height;
};

enum TControlOptions : unsigned {
  coNone = 0,
  coDisabled = 1,  // greyed: cannot be focused, selected or edited
};

// A layout row's accessor of the form member that it describes.
#define FORM_CONTROL(FormClass, member) [](FormClass& form) -> TControl& { return form.member; }

// One control of a form's layout, one row of a table beside the form's class
// as a designer's form file would hold it. Positions are pixels at 96 DPI
// within the parent's client area, scaled to the form's display scale; the
// tab order counts within the parent. A framed control is made a child of the
// window at its frame's offset, and a parent id the table does not hold stops
// the form's construction.
template <class Form>
struct TControlRow {
  TControl& (*control)(Form&);
  int id;
  int parentId;  // 0: the window itself; otherwise the id of a framing control
  TBounds bounds;
  int tabOrder;
  Utf8Text japaneseText;
  void (Form::*handler)(TControl* sender);
  unsigned options;
};

class TForm {
 public:
  explicit TForm(const TFormProperties& properties);
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm();

  HWND Handle() const { return handle_; }
  void SetCaption(Utf8Text text);
  // Dots per inch the window is laid out for: its monitor's.
  int Dpi() const { return dpi_; }

  // Shows the window: the controls are made if they waited for it, OnShow
  // runs, then the window appears centred on the screen and the first
  // control of the tab order takes the focus.
  void Show();
  // Makes the controls now if they wait for the first showing (a form's
  // controls needed before it has been shown, as in a test).
  void ControlsNeeded();
  int ShowModal();
  void SetModalResult(int result) { modalResult_ = result; }
  bool IsModal() const { return modal_; }

  // The keyboard focus around a busy spell, in which the focused control may
  // be disabled: a disabled control that keeps the focus takes no keys, and
  // Windows moves the focus nowhere by itself. Hold notes the focused control
  // and moves the focus to the form; GiveFocusBack returns it once the
  // controls are enabled again.
  void HoldFocus();
  void GiveFocusBack();

  std::function<void()> OnShow;
  std::function<void(bool& canClose)> OnCloseQuery;

 protected:
  template <class Form, size_t N>
  void CreateControls(Form& self, const TControlRow<Form> (&rows)[N]);
  // The controls are made, once, when the form is first shown: a window that
  // start-up makes and keeps hidden then costs start-up only its frame. What
  // `make` reads must not change before then.
  void MakeControlsOnFirstShow(std::function<void()> make) { makeControls_ = std::move(make); }
  // Gives every control the application's font again: the face may follow
  // the language, which the main form learns after its controls exist.
  void ApplyFont();

 private:
  struct Placement {
    TControl* control;
    int id;
    TBounds bounds;  // within the parent's client area, at 96 DPI
    TBounds frame;   // the framing parent's place in the window, or zeros
    Utf8Text japaneseText;
    unsigned options;
  };
  void CreateControlsInTabOrder(std::vector<Placement>& placements);
  // Where a control sits in the window's client area at the window's scale:
  // its frame's place and its own, each scaled.
  RECT ScaledPlace(const Placement& placement) const;
  // Lays the window out again at another scale: the frame in `suggested` (or
  // sized for the client area where none is given), the controls and the font.
  void ApplyDpi(int dpi, const RECT* suggested);
  void Close();
  // As Windows' dialog manager does: the focused control is noted when the
  // form is deactivated and given back when it is activated again.
  void SaveFocus();
  void RestoreFocus();
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND handle_ = nullptr;
  TFormProperties properties_;
  int dpi_ = 96;
  std::vector<Placement> placements_;
  std::map<int, TControl*> controlsById_;
  int modalResult_ = mrNone;
  bool modal_ = false;
  HWND savedFocus_ = nullptr;
  bool holdingFocus_ = false;
  std::function<void()> makeControls_;
};

template <class Form, size_t N>
void TForm::CreateControls(Form& self, const TControlRow<Form> (&rows)[N]) {
  // Children of a framing control become children of the window at the
  // frame's offset; the tab order then runs through the frame's children at
  // the frame's own place in the window's order.
  struct Keyed {
    int outer, inner;
    Placement placement;
  };
  std::vector<Keyed> keyed;
  for (const auto& row : rows) {
    TControl& control = row.control(self);
    if (row.handler) {
      auto handler = row.handler;
      control.BindHandler([&self, handler](TControl* sender) { (self.*handler)(sender); });
    }
    Keyed entry{row.tabOrder, -1, {&control, row.id, row.bounds, {0, 0, 0, 0}, row.japaneseText, row.options}};
    if (row.parentId != 0) {
      const auto parent = std::find_if(std::begin(rows), std::end(rows),
                                       [&](const TControlRow<Form>& r) { return r.id == row.parentId; });
      // A slip in a layout table stops the program at start-up with a report.
      if (parent == std::end(rows)) throw std::logic_error("A layout row names a parent that the form does not have");
      entry.outer = parent->tabOrder;
      entry.inner = row.tabOrder;
      entry.placement.frame = parent->bounds;
    }
    keyed.push_back(entry);
  }
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    return a.outer != b.outer ? a.outer < b.outer : a.inner < b.inner;
  });
  std::vector<Placement> placements;
  for (const auto& entry : keyed) placements.push_back(entry.placement);
  CreateControlsInTabOrder(placements);
}
