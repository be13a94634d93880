#include "Controls.h"

#include "Utf.h"

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != FALSE; }

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

std::wstring TControl::Text() const {
  const int length = GetWindowTextLengthW(handle_);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(handle_, text.data(), length + 1);
  text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
  return text;
}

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
