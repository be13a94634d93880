#include "Application.h"

#include <commctrl.h>

#include <stdexcept>

#include "Form.h"
#include "Utf.h"

TApplication Application;

void TApplication::Initialize() {
  // Loads the common controls the manifest asks for, so that every control
  // takes the system's current look.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
}

TApplication::~TApplication() {
  forms_.clear();
  if (font_) DeleteObject(font_);
}

HFONT TApplication::Font() {
  if (!font_)
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"ＭＳ Ｐゴシック");
  return font_;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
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
  std::string text = error.what();
  if (!text.empty() && text.back() != '.') text += '.';
  // The messages are our own texts, and the title is one too.
  MessageBoxW(nullptr, WidenUtf8(Utf8Text::Of(text.c_str())).c_str(), WidenUtf8(Utf8Text::Of(Title.c_str())).c_str(),
              MB_OK | MB_ICONERROR);
}

void TApplication::HandleException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(std::runtime_error("Unexpected error"));
  }
}
