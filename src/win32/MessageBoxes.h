#pragma once
// The tool's message boxes: no owner window, one of the four kinds, the text
// in the language chosen at start-up. Every box of the program goes through
// TWinMessages, the core's and the windows' alike.
#include <string_view>

#include "MessageSeam.h"

// Set once while the main window is constructed, from the user's locale.
extern bool JapaneseMode;

class TWinMessages : public IMessages {
 public:
  using IMessages::Show;
  // The first "%s" of the text is replaced by the argument, an ANSI text (a
  // path or a section name as the file holds it).
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) override;
  // The same with a UTF-16 argument: a folder text as typed or as the
  // registry holds it, which the code page may not hold.
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::wstring_view argument);
  // Two ANSI texts for the text's first two "%s", in order.
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view first,
           std::string_view second) override;
};
