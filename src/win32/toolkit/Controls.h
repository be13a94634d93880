#pragma once
// The standard controls our windows use, each a standard Win32 window class so
// that screen readers, UI automation and our end-to-end tests see them as such.
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

#include "Texts.h"

class TControl;
using TNotifyEvent = std::function<void(TControl* sender)>;

class TControl {
 public:
  TControl() = default;
  TControl(const TControl&) = delete;
  TControl& operator=(const TControl&) = delete;
  virtual ~TControl() = default;

  HWND Handle() const { return handle_; }
  bool Enabled() const;
  void SetEnabled(bool enabled);
  std::wstring Text() const;
  virtual void SetText(const std::wstring& text);
  void SetText(Utf8Text text);

  // The Win32 class and styles this control is created with.
  virtual const wchar_t* WindowClass() const = 0;
  virtual DWORD Style() const { return 0; }
  virtual DWORD ExStyle() const { return 0; }
  virtual bool TabStop() const { return false; }
  // A control that frames others and lies beneath them.
  virtual bool IsContainer() const { return false; }

  // The handler the layout binds: OnClick of buttons and check boxes, OnChange of edits.
  virtual void BindHandler(TNotifyEvent handler) { (void)handler; }
  // A WM_COMMAND notification from this control.
  virtual void Notify(WORD code) { (void)code; }
  // A WM_NOTIFY notification from this control (common controls); its result
  // goes back to the control.
  virtual LRESULT NotifyFrom(const NMHDR& header) {
    (void)header;
    return 0;
  }
  // Runs once the window exists with its font, for settings that need the window.
  virtual void Created() {}
  // The form's scale, in dots per inch: before the window is made, and again
  // whenever the form moves to a monitor of another scale. For what a control
  // sizes itself (list rows, check box pictures); place and font are the form's.
  virtual void ScaleTo(int dpi) { (void)dpi; }
  // The system's colours or theme changed (high contrast on or off), after
  // the control itself has been told: for what a control made in the old ones.
  virtual void ColorsChanged() {}
  // WM_MEASUREITEM and WM_DRAWITEM for an owner-drawn control; true when handled.
  virtual bool MeasureItem(MEASUREITEMSTRUCT& item) {
    (void)item;
    return false;
  }
  virtual bool DrawItem(const DRAWITEMSTRUCT& item) {
    (void)item;
    return false;
  }

 private:
  friend class TForm;
  HWND handle_ = nullptr;
};

class TButton : public TControl {
 public:
  TNotifyEvent OnClick;
  const wchar_t* WindowClass() const override { return L"BUTTON"; }
  DWORD Style() const override { return BS_PUSHBUTTON; }
  bool TabStop() const override { return true; }
  void BindHandler(TNotifyEvent handler) override { OnClick = std::move(handler); }
  void Notify(WORD code) override;
};

// A one-line edit. OnChange runs whenever the text really changes, by typing
// or from code; setting the text it already has is no change.
class TEdit : public TControl {
 public:
  TNotifyEvent OnChange;
  const wchar_t* WindowClass() const override { return L"EDIT"; }
  DWORD Style() const override { return ES_AUTOHSCROLL; }
  DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
  bool TabStop() const override { return true; }
  void BindHandler(TNotifyEvent handler) override { OnChange = std::move(handler); }
  void Notify(WORD code) override;
  void Created() override;
  void SetText(const std::wstring& text) override;
  using TControl::SetText;

  // The text as a path in the system's ANSI code page.
  std::string AnsiText() const;
};

class TGroupBox : public TControl {
 public:
  const wchar_t* WindowClass() const override { return L"BUTTON"; }
  DWORD Style() const override { return BS_GROUPBOX; }
  bool IsContainer() const override { return true; }
};

// A panel with a lowered bevel and its caption centred.
class TPanel : public TControl {
 public:
  const wchar_t* WindowClass() const override { return L"STATIC"; }
  DWORD Style() const override { return SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX; }
  bool IsContainer() const override { return true; }
};

// Static text: fixed size, wrapped at word boundaries, "&" shown as it is.
class TLabel : public TControl {
 public:
  const wchar_t* WindowClass() const override { return L"STATIC"; }
  DWORD Style() const override { return SS_LEFT | SS_NOPREFIX; }
};

// A check box. OnClick runs when the user clicks it and also when code
// changes its state, so that handlers see every change.
class TCheckBox : public TControl {
 public:
  TNotifyEvent OnClick;
  const wchar_t* WindowClass() const override { return L"BUTTON"; }
  DWORD Style() const override { return BS_AUTOCHECKBOX; }
  bool TabStop() const override { return true; }
  void BindHandler(TNotifyEvent handler) override { OnClick = std::move(handler); }
  void Notify(WORD code) override;
  bool Checked() const;
  void SetChecked(bool checked);
};

// A list of texts with a check box each: a list view ("SysListView32") in
// report view with one column and no header, and state-image check boxes
// (LVS_EX_CHECKBOXES), so that screen readers and other programs see each
// item's check state. From another process, LVM_GETITEMSTATE with
// LVIS_STATEIMAGEMASK reads it (state image 1 unchecked, 2 checked) and
// LVM_GETITEMTEXT the text; a state set with LVM_SETITEMSTATE arrives exactly
// as a user's toggle does.
//
// The rows are drawn here (owner-drawn), so that they can be exactly
// `itemHeight` pixels high, as the layout wants; the list view itself keeps
// the items, their states, the hit tests, the mouse and the keyboard.
//
// OnClick runs after the user has toggled an item's check box, by mouse or
// with the space bar. Changes made in code (AddItem, SetChecked) raise no event.
class TCheckListBox : public TControl {
 public:
  // `itemHeight`: the rows' height at 96 DPI.
  explicit TCheckListBox(int itemHeight) : designItemHeight_(itemHeight), itemHeight_(itemHeight) {}

  TNotifyEvent OnClick;
  const wchar_t* WindowClass() const override { return L"SysListView32"; }
  DWORD Style() const override { return LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_OWNERDRAWFIXED; }
  DWORD ExStyle() const override { return WS_EX_CLIENTEDGE; }
  bool TabStop() const override { return true; }
  void BindHandler(TNotifyEvent handler) override { OnClick = std::move(handler); }
  void Created() override;
  void ScaleTo(int dpi) override;
  void ColorsChanged() override;
  LRESULT NotifyFrom(const NMHDR& header) override;
  bool MeasureItem(MEASUREITEMSTRUCT& item) override;
  bool DrawItem(const DRAWITEMSTRUCT& item) override;

  void AddItem(Utf8Text text);
  int Count() const;
  // Replaces an item's text in place; it keeps its position and check state.
  void SetItemText(int index, Utf8Text text);
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  // The current item (selected and focused); -1 for none.
  void SetItemIndex(int index);

 private:
  void FitColumn();
  // Makes the list ask for its row height again.
  void Remeasure();
  void UseCheckImages();
  // Check box pictures as high as a row of the tool's font at 96 DPI; the
  // system's own are larger.
  static constexpr int kDesignCheckSize = 12;
  int designItemHeight_;
  int itemHeight_;
  int checkSize_ = kDesignCheckSize;
  bool changingInCode_ = false;
};
