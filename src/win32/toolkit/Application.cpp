#include "Application.h"

#include <commctrl.h>

#include <cstddef>
#include <new>
#include <stdexcept>

#include "DisplayScale.h"
#include "Dpi.h"
#include "Form.h"
#include "MessageBoxes.h"
#include "SystemLibrary.h"
#include "ThreadWindows.h"
#include "ToolError.h"
#include "Utf.h"

TApplication Application;

namespace {

// Posted to the application window: the open window, or the main form, is to
// come to the front.
constexpr UINT kActivateForm = WM_APP + 1;

// The window a user means when they pick the program's task bar button or its
// Alt+Tab entry: the open box or modal window if there is one (message boxes
// have no owner, so the main form's last active popup is never one of them),
// else the main form.
void ActivateForm() {
  TForm* main = Application.MainForm();
  if (!main) return;
  HWND target = Application.OpenModalWindow();
  if (!target) target = main->Handle();
  if (IsWindowVisible(target) && IsWindowEnabled(target)) SetForegroundWindow(target);
}

int CALLBACK NoteFontFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

bool IsDialogClass(HWND window) {
  wchar_t name[16] = {};
  return GetClassNameW(window, name, 16) && lstrcmpW(name, L"#32770") == 0;
}

LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The task bar button's Close closes the main form, through its close query.
      if (TForm* main = Application.MainForm()) PostMessageW(main->Handle(), WM_CLOSE, 0, 0);
      return 0;
    case WM_ACTIVATE:
      // Activation passes on to a form once the system has finished with it.
      if (LOWORD(wParam) != WA_INACTIVE) Application.ActivateLater();
      return 0;
    case kActivateForm:
      ActivateForm();
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

bool FontFaceExists(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, &NoteFontFound, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

TFontChoice ChooseFont(bool japanese) {
  // "ＭＳ Ｐゴシック" belongs to Windows' optional Japanese fonts; a stock
  // English Windows 10 or 11 lacks it, and GDI would put a face of other
  // widths in its place, which the tight controls clip. Its English name
  // names the same font.
  for (const wchar_t* designed : {L"ＭＳ Ｐゴシック", L"MS PGothic"})
    if (FontFaceExists(designed)) return {designed, SHIFTJIS_CHARSET, true};
  if (japanese)
    for (const wchar_t* face : {L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"Meiryo", L"Yu Gothic"})
      if (FontFaceExists(face)) return {face, SHIFTJIS_CHARSET, false};
  // The system's message font; the system's font links give it Japanese
  // glyphs where it has none of its own. The size of the structure that XP
  // knows: it ends with the message font.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof metrics.lfMessageFont;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) && metrics.lfMessageFont.lfFaceName[0])
    return {metrics.lfMessageFont.lfFaceName, DEFAULT_CHARSET, false};
  return {L"MS Shell Dlg", DEFAULT_CHARSET, false};
}

HWND TApplication::Handle() {
  if (handle_) return handle_;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &ApplicationWindowProc;
  windowClass.hInstance = instance;
  // The task bar and Alt+Tab show this window's icons, at the system's sizes.
  windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                      LR_DEFAULTCOLOR));
  windowClass.lpszClassName = L"TApplication";
  RegisterClassExW(&windowClass);
  // No size, in the middle of the screen: it has a task bar button but is never seen.
  handle_ = CreateWindowExW(0, windowClass.lpszClassName, WidenUtf8(Utf8Text::Of(Title.c_str())).c_str(),
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPSIBLINGS, GetSystemMetrics(SM_CXSCREEN) / 2,
                            GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr, nullptr, instance, nullptr);
  if (!handle_) throw std::runtime_error("The application window could not be created");
  return handle_;
}

HWND TApplication::OpenModalWindow() const {
  HWND found = nullptr;
  // Top-level windows come in z-order, the topmost first.
  ForEachThreadWindow([&](HWND window) {
    if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return true;
    bool modal = IsDialogClass(window);
    for (const auto& form : forms_)
      if (form->Handle() == window && form->IsModal()) modal = true;
    if (modal) found = window;
    return !modal;
  });
  return found;
}

void TApplication::ActivateLater() { PostMessageW(Handle(), kActivateForm, 0, 0); }

void TApplication::Initialize() {
  UseDisplayScale();
  // Loads the common controls the manifest asks for, so that every control
  // takes the system's current look.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  if (const auto initialize = CommonControlsFunctionAs<decltype(&InitCommonControlsEx)>("InitCommonControlsEx"))
    initialize(&controls);
}

TApplication::~TApplication() {
  forms_.clear();
  if (handle_) DestroyWindow(handle_);
  for (const auto& font : fonts_) DeleteObject(font.second);
}

HFONT TApplication::Font(int dpi) {
  HFONT& font = fonts_[{dpi, JapaneseMode}];
  if (!font) {
    const TFontChoice choice = ChooseFont(JapaneseMode);
    // The designed face at height -12 at 96 DPI, 9 points at every scale; it
    // has no internal leading, so its cells are 12 pixels high. Another face
    // takes the same cell height, so that every text keeps the height the
    // layout has room for (the check list's 12-pixel rows among them).
    const int height = ScaleToDpi(choice.designed ? -12 : 12, dpi);
    font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, choice.charset, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, choice.face.c_str());
  }
  return font;
}

void TApplication::Run() {
  if (!mainForm_) return;
  // The task bar button comes with the main form and reads the title.
  SetWindowTextW(Handle(), WidenUtf8(Utf8Text::Of(Title.c_str())).c_str());
  ShowWindow(Handle(), SW_SHOWNA);
  mainForm_->Show();
  for (const auto& make : std::exchange(formsToMake_, {})) make();
  while (!terminated_) HandleMessage();
}

bool TApplication::ProcessMessage(MSG& message) {
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
  if (message.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  // Keyboard navigation (Tab, Enter, Space) within the form the event is for.
  HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  for (const auto& form : forms_)
    if (form->Handle() == root && IsDialogMessageW(root, &message)) return true;
  TranslateMessage(&message);
  DispatchMessageW(&message);
  return true;
}

void TApplication::ProcessMessages() {
  MSG message;
  while (ProcessMessage(message)) {
  }
}

void TApplication::HandleMessage() {
  MSG message;
  try {
    if (!ProcessMessage(message) && !terminated_) WaitMessage();
  } catch (...) {
    HandleException();
  }
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::ShowException(const std::exception& error) {
  // Only the tool's own errors are worded for the user; a library's message
  // ("basic_string::_M_replace_aux", "std::bad_alloc") is not, and the user
  // is told instead, in their language, what became of the action and the files.
  std::string text;
  if (dynamic_cast<const EToolError*>(&error)) {
    text = error.what();
    if (!text.empty() && text.back() != '.') text += '.';
  } else {
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
    const Bilingual& report = outOfMemory ? texts::kOutOfMemory : texts::kUnexpectedError;
    text = report.Pick(JapaneseMode);
  }
  // The title is one of our own texts too.
  MessageBoxW(nullptr, WidenUtf8(Utf8Text::Of(text.c_str())).c_str(), WidenUtf8(Utf8Text::Of(Title.c_str())).c_str(),
              MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() {
  // Out of memory, the report may fail for want of memory itself: then
  // nothing more can be told, and no exception may leave here.
  try {
    try {
      throw;
    } catch (const std::exception& error) {
      ShowException(error);
    } catch (...) {
      ShowException(std::runtime_error("not a standard exception"));
    }
  } catch (...) {
  }
}
