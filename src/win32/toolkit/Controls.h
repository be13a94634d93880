#pragma once
// The standard controls our windows use, each a standard Win32 window class so
// that screen readers, UI automation and our end-to-end tests see them as such.
#include <windows.h>

#include <functional>
#include <string>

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
  void SetText(const char* utf8);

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
  void SetText(const std::wstring& text) override;
  using TControl::SetText;

  // The text as a path in the system's ANSI code page.
  std::string AnsiText() const;
  void SetAnsiText(const std::string& text);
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
