#include "Controls.h"

#include "Utf.h"

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

std::wstring TControl::Text() const { return WindowText(handle_); }

void TControl::SetText(const std::wstring& text) { SetWindowTextW(handle_, text.c_str()); }

void TControl::SetText(const char* utf8) { SetText(WidenUtf8(utf8)); }

void TButton::Notify(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick(this);
}

void TEdit::Notify(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange(this);
}

void TEdit::SetText(const std::wstring& text) {
  // An edit reports EN_CHANGE for every WM_SETTEXT, even of the same text; the
  // handlers count on hearing only real changes.
  if (Text() != text) TControl::SetText(text);
}

std::string TEdit::AnsiText() const { return NarrowAnsi(Text()); }

void TEdit::SetAnsiText(const std::string& text) { SetText(WidenAnsi(text)); }

void TCheckBox::Notify(WORD code) {
  if (code == BN_CLICKED && OnClick) OnClick(this);
}

bool TCheckBox::Checked() const { return SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked) {
  if (Checked() == checked) return;
  SendMessageW(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  if (OnClick) OnClick(this);
}
