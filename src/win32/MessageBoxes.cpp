#include "MessageBoxes.h"

#include <windows.h>

#include "toolkit/Utf.h"

bool JapaneseMode = false;

int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption) {
  // The wide function, so that the Japanese texts read correctly whatever the
  // system's ANSI code page is.
  return MessageBoxW(nullptr, WidenUtf8(text.Pick(JapaneseMode)).c_str(),
                     WidenUtf8(caption.Pick(JapaneseMode)).c_str(), BoxStyle(kind));
}

int ShowBox(BoxKind kind, const Bilingual& text) { return ShowBox(kind, text, StandardCaption(kind)); }

int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::wstring_view wideArgument) {
  // No printf: a "%" in a path stays text.
  const std::wstring message = FillSlot<wchar_t>(WidenUtf8(text.Pick(JapaneseMode)), wideArgument, L"\u2026");
  return MessageBoxW(nullptr, message.c_str(), WidenUtf8(caption.Pick(JapaneseMode)).c_str(), BoxStyle(kind));
}

int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view ansiArgument) {
  // Template and argument are converted apart: the literal is UTF-8, the
  // argument is in the system code page.
  return ShowBox(kind, text, caption, std::wstring_view(WidenAnsi(ansiArgument)));
}
