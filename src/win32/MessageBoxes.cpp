#include "MessageBoxes.h"

#include <windows.h>

#include "toolkit/Utf.h"

bool JapaneseMode = false;

int TWinMessages::Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) {
  // Template and argument are converted apart: the literal is UTF-8, the
  // argument is in the system code page.
  return Show(kind, text, caption, std::wstring_view(WidenAnsi(argument)));
}

int TWinMessages::Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::wstring_view argument) {
  // The wide function, so that the Japanese texts read correctly whatever the
  // system's ANSI code page is. No printf: a "%" in a path stays text.
  const std::wstring message = FillSlot<wchar_t>(WidenUtf8(text.Pick(JapaneseMode)), argument, L"\u2026");
  return MessageBoxW(nullptr, message.c_str(), WidenUtf8(caption.Pick(JapaneseMode)).c_str(), BoxStyle(kind));
}

int TWinMessages::Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view first,
                       std::string_view second) {
  const std::wstring message = FillTwoSlots<wchar_t>(WidenUtf8(text.Pick(JapaneseMode)), WidenAnsi(first),
                                                     WidenAnsi(second), L"\u2026");
  return MessageBoxW(nullptr, message.c_str(), WidenUtf8(caption.Pick(JapaneseMode)).c_str(), BoxStyle(kind));
}
