#include "Form.h"

#include <stdexcept>
#include <utility>

#include "Application.h"
#include "DisplayScale.h"
#include "Dpi.h"
#include "ThreadWindows.h"
#include "Utf.h"

namespace {

// WM_DPICHANGED: Windows 8.1 and later send it; the headers for XP lack it.
constexpr UINT kDpiChanged = 0x02E0;
// WM_GETDPISCALEDSIZE: Windows 10 1703 asks it before a move to a monitor of
// another scale.
constexpr UINT kGetDpiScaledSize = 0x02E4;

DWORD FrameStyle(TBorderStyle border) {
  switch (border) {
    case TBorderStyle::Single: return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    case TBorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  }
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
}

DWORD FrameExStyle(TBorderStyle border) { return border == TBorderStyle::Dialog ? WS_EX_DLGMODALFRAME : 0; }

// The outer rectangle, at the origin, around a client area of the layout's size at `dpi`.
RECT FrameAt(const TFormProperties& properties, int dpi) {
  RECT frame{0, 0, ScaleToDpi(properties.clientWidth, dpi), ScaleToDpi(properties.clientHeight, dpi)};
  AdjustFrameForDpi(frame, FrameStyle(properties.border), FrameExStyle(properties.border), dpi);
  return frame;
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

TForm::TForm(const TFormProperties& properties) : properties_(properties) {
  RegisterFormClass(properties.className, &TForm::WindowProc, properties.border != TBorderStyle::Dialog);
  const DWORD style = FrameStyle(properties.border);
  const DWORD exStyle = FrameExStyle(properties.border);
  dpi_ = SystemDpi();
  const RECT frame = FrameAt(properties_, dpi_);
  // The main form belongs to the application window, whose button is the
  // program's one on the task bar; forms after it belong to the main form,
  // so they stay above it.
  HWND owner = Application.MainForm() ? Application.MainForm()->Handle() : Application.Handle();
  handle_ = CreateWindowExW(exStyle, properties.className, WidenUtf8(properties.japaneseCaption).c_str(), style,
                            CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top, owner,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (!handle_) throw std::runtime_error("The window could not be created");
  // Made on a monitor of another scale than the system's, it takes its monitor's.
  const int monitorDpi = WindowDpi(handle_);
  if (monitorDpi != dpi_) ApplyDpi(monitorDpi, nullptr);
}

TForm::~TForm() {
  if (handle_) {
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    DestroyWindow(handle_);
  }
}

void TForm::SetCaption(Utf8Text text) { SetWindowTextW(handle_, WidenUtf8(text).c_str()); }

RECT TForm::ScaledPlace(const Placement& p) const {
  const int left = ScaleToDpi(p.frame.left, dpi_) + ScaleToDpi(p.bounds.left, dpi_);
  const int top = ScaleToDpi(p.frame.top, dpi_) + ScaleToDpi(p.bounds.top, dpi_);
  return {left, top, left + ScaleToDpi(p.bounds.width, dpi_), top + ScaleToDpi(p.bounds.height, dpi_)};
}

void TForm::CreateControlsInTabOrder(std::vector<Placement>& placements) {
  placements_ = placements;
  const HFONT font = Application.Font(dpi_);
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
    control.ScaleTo(dpi_);
    const RECT place = ScaledPlace(p);
    control.handle_ = CreateWindowExW(control.ExStyle(), control.WindowClass(), WidenUtf8(p.japaneseText).c_str(),
                                      style, place.left, place.top, place.right - place.left, place.bottom - place.top,
                                      handle_,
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

void TForm::ApplyDpi(int dpi, const RECT* suggested) {
  dpi_ = dpi;
  RECT frame{};
  if (suggested) {
    frame = *suggested;
  } else {
    RECT now{};
    GetWindowRect(handle_, &now);
    frame = FrameAt(properties_, dpi_);
    OffsetRect(&frame, now.left - frame.left, now.top - frame.top);
  }
  constexpr UINT kNoActivation = SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(handle_, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
               kNoActivation);
  const HFONT font = Application.Font(dpi_);
  for (const auto& p : placements_) {
    const RECT place = ScaledPlace(p);
    SetWindowPos(p.control->handle_, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, kNoActivation);
    SendMessageW(p.control->handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    p.control->ScaleTo(dpi_);
  }
  InvalidateRect(handle_, nullptr, TRUE);
}

void TForm::ApplyFont() {
  const HFONT font = Application.Font(dpi_);
  for (const auto& p : placements_)
    SendMessageW(p.control->handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), IsWindowVisible(handle_));
}

void TForm::ControlsNeeded() {
  // Once only, also should making them fail: made again, the controls
  // already there would stay beside the new ones.
  if (const auto make = std::exchange(makeControls_, nullptr)) make();
}

void TForm::Show() {
  ControlsNeeded();
  if (OnShow) OnShow();
  // Centred on the screen, laid out first at the scale of the monitor there
  // if it is not the one the form last had: made at start-up, or shown last
  // on another monitor, it would appear at the old scale until Windows moves it.
  const POINT centre{GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2};
  const int dpi = DpiWhereShown(handle_, centre);
  if (dpi != dpi_) ApplyDpi(dpi, nullptr);
  RECT frame;
  GetWindowRect(handle_, &frame);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Not activated here: a hidden window that takes the activation makes the
  // input method load its COM machinery before the window can be seen.
  // Showing it activates it.
  SetWindowPos(handle_, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - height) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void TForm::SaveFocus() {
  // Only a control of this form; while the form itself holds the focus (a
  // busy spell) the control noted before it stays noted.
  const HWND focus = GetFocus();
  if (focus && focus != handle_ && IsChild(handle_, focus)) savedFocus_ = focus;
}

void TForm::RestoreFocus() {
  const bool usable = savedFocus_ && IsWindow(savedFocus_) && IsChild(handle_, savedFocus_) &&
                      IsWindowVisible(savedFocus_) && IsWindowEnabled(savedFocus_);
  if (usable) {
    SetFocus(savedFocus_);
    return;
  }
  // Busy, the noted control is disabled until the spell ends: the form keeps
  // the focus meanwhile. Otherwise the first control the keyboard reaches.
  HWND first = holdingFocus_ ? nullptr : GetNextDlgTabItem(handle_, nullptr, FALSE);
  SetFocus(first && IsWindowEnabled(first) ? first : handle_);
}

void TForm::HoldFocus() {
  SaveFocus();
  holdingFocus_ = true;
  // Moved only when it is here: SetFocus on an inactive form would activate it.
  const HWND focus = GetFocus();
  if (focus && focus != handle_ && IsChild(handle_, focus)) SetFocus(handle_);
}

void TForm::GiveFocusBack() {
  holdingFocus_ = false;
  // An inactive form gets it back when it is activated.
  if (GetActiveWindow() == handle_) RestoreFocus();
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
    case WM_ACTIVATE:
      // Not the default, which puts the focus on the form itself, where
      // Enter, Space and a screen reader find nothing.
      if (LOWORD(wParam) == WA_INACTIVE) {
        SaveFocus();
        return 0;
      }
      if (!HIWORD(wParam)) RestoreFocus();
      // Activated under an open box or modal window (a click, Alt+Tab): that
      // window comes to the front again, so that it is never hidden.
      if (!modal_) {
        const HWND open = Application.OpenModalWindow();
        if (open && open != handle_) Application.ActivateLater();
      }
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
      // Only top-level windows hear of it from the system; common controls,
      // the list view among them, count on their parent to pass it on.
      for (const auto& p : placements_) {
        SendMessageW(p.control->handle_, message, wParam, lParam);
        p.control->ColorsChanged();
      }
      InvalidateRect(handle_, nullptr, TRUE);
      break;
    case kGetDpiScaledSize: {
      // The size the layout table gives at the new scale, so that the client
      // area matches the table exactly there, not the old size scaled.
      const RECT frame = FrameAt(properties_, static_cast<int>(wParam));
      auto& size = *reinterpret_cast<SIZE*>(lParam);
      size = {frame.right - frame.left, frame.bottom - frame.top};
      return TRUE;
    }
    case kDpiChanged:
      // Moved to a monitor of another scale: the rectangle Windows suggests
      // keeps the window where the user dragged it.
      ApplyDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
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
    ScaleNonClientArea(window);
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
