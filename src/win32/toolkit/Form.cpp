#include "Form.h"

#include <stdexcept>

#include "Application.h"
#include "ThreadWindows.h"
#include "Utf.h"

namespace {

DWORD FrameStyle(TBorderStyle border) {
  switch (border) {
    case TBorderStyle::Single: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case TBorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

DWORD FrameExStyle(TBorderStyle border) {
  return border == TBorderStyle::Dialog ? WS_EX_DLGMODALFRAME : WS_EX_APPWINDOW;
}

void RegisterFormClass(const wchar_t* className, WNDPROC procedure, bool withIcon) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing)) return;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // A dialog frame carries no icon in its title bar.
  windowClass.hIcon = withIcon ? LoadIconW(windowClass.hInstance, L"MAINICON") : nullptr;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = className;
  RegisterClassExW(&windowClass);
}

// All windows of this thread that are enabled and visible, except one.
std::vector<HWND> EnabledThreadWindows(HWND except) {
  std::vector<HWND> found;
  ForEachThreadWindow([&](HWND window) {
    if (window != except && IsWindowVisible(window) && IsWindowEnabled(window)) found.push_back(window);
    return true;
  });
  return found;
}

}  // namespace

TForm::TForm(const TFormProperties& properties) {
  RegisterFormClass(properties.className, &TForm::WindowProc, properties.border != TBorderStyle::Dialog);
  const DWORD style = FrameStyle(properties.border);
  const DWORD exStyle = FrameExStyle(properties.border);
  RECT frame{0, 0, properties.clientWidth, properties.clientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  // Forms after the first belong to the main form, so they stay above it and
  // have no task bar button of their own.
  HWND owner = Application.MainForm() ? Application.MainForm()->Handle() : nullptr;
  handle_ = CreateWindowExW(exStyle, properties.className, WidenUtf8(properties.japaneseCaption).c_str(), style,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (!handle_) throw std::runtime_error("The window could not be created");
}

TForm::~TForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void TForm::SetCaption(Utf8Text text) { SetWindowTextW(handle_, WidenUtf8(text).c_str()); }

void TForm::CreateControlsInTabOrder(std::vector<Placement>& placements) {
  const HFONT font = Application.Font();
  HWND previous = HWND_TOP;
  for (auto& p : placements) {
    TControl& control = *p.control;
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | control.Style();
    if (p.options & coDisabled)
      style |= WS_DISABLED;
    else if (control.TabStop())
      style |= WS_TABSTOP | WS_GROUP;
    // Known before it exists: an owner-drawn control asks for its item height
    // while it is being made.
    controlsById_[p.id] = &control;
    control.handle_ = CreateWindowExW(control.ExStyle(), control.WindowClass(), WidenUtf8(p.japaneseText).c_str(),
                                      style, p.bounds.left, p.bounds.top, p.bounds.width, p.bounds.height, handle_,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(p.id)), GetModuleHandleW(nullptr),
                                      nullptr);
    if (!control.handle_) throw std::runtime_error("A control could not be created");
    SendMessageW(control.handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    control.Created();
    // The z-order is the tab order that the dialog manager walks.
    SetWindowPos(control.handle_, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    previous = control.handle_;
  }
  // Frames lie beneath the controls they frame.
  for (auto& p : placements)
    if (p.control->IsContainer())
      SetWindowPos(p.control->handle_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TForm::Show() {
  if (OnShow) OnShow();
  RECT frame;
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(handle_, SW_SHOW);
  SetForegroundWindow(handle_);
  if (HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) SetFocus(first);
  UpdateWindow(handle_);
}

int TForm::ShowModal() {
  // Every way out, an exception from OnShow or a handler included, gives the
  // other windows their input back, and before this window hides: otherwise
  // Windows activates some other program's window instead of the owner.
  // A quit request that arrives meanwhile ends the loop; the application keeps
  // it as terminated, so its own loop ends at its next turn.
  struct ModalScope {
    TForm& form;
    std::vector<HWND> disabled;
    ~ModalScope() {
      form.modal_ = false;
      for (HWND window : disabled) EnableWindow(window, TRUE);
      ShowWindow(form.handle_, SW_HIDE);
    }
  } scope{*this, EnabledThreadWindows(handle_)};
  for (HWND window : scope.disabled) EnableWindow(window, FALSE);
  modalResult_ = mrNone;
  modal_ = true;
  Show();
  while (modalResult_ == mrNone) {
    Application.HandleMessage();
    if (Application.Terminated()) modalResult_ = mrCancel;
  }
  return modalResult_;
}

void TForm::Close() {
  if (modal_) {
    modalResult_ = mrCancel;
    return;
  }
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(canClose);
  if (!canClose) return;
  if (Application.MainForm() == this)
    Application.Terminate();
  else
    ShowWindow(handle_, SW_HIDE);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto found = controlsById_.find(LOWORD(wParam));
      if (lParam != 0 && found != controlsById_.end()) found->second->Notify(HIWORD(wParam));
      return 0;
    }
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      const auto found = controlsById_.find(static_cast<int>(header.idFrom));
      if (found != controlsById_.end() && found->second->Handle() == header.hwndFrom)
        return found->second->NotifyFrom(header);
      break;
    }
    case WM_MEASUREITEM: {
      auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      const auto found = controlsById_.find(static_cast<int>(item.CtlID));
      if (found != controlsById_.end() && found->second->MeasureItem(item)) return TRUE;
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const auto found = controlsById_.find(static_cast<int>(item.CtlID));
      if (found != controlsById_.end() && found->second->DrawItem(item)) return TRUE;
      break;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case DM_GETDEFID: {
      // Enter presses the button that has the focus; with no button focused
      // it presses nothing (Esc never does: no button is a cancel button).
      const HWND focus = GetFocus();
      const int id = focus && GetParent(focus) == handle_ ? GetDlgCtrlID(focus) : 0;
      const auto found = controlsById_.find(id);
      if (found != controlsById_.end() && dynamic_cast<TButton*>(found->second))
        return MAKELRESULT(id, DC_HASDEFID);
      return 0;
    }
  }
  return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->handle_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(window, message, wParam, lParam);
  // No exception may unwind through the system's code that called us.
  try {
    return form->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // The report shows a box; should that fail too, nothing more can be told.
    try {
      Application.HandleException();
    } catch (...) {
    }
    return 0;
  }
}
