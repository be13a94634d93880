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
