#pragma once
// Message boxes as the core asks for them: one of the four kinds, a text and a
// caption in both languages, and optional ANSI texts (a path, a section
// name) for the text's "%s". The window side picks the language.
#include <string_view>

#include "Texts.h"

class IMessages {
 public:
  virtual ~IMessages() = default;
  // Shows the box and gives the button pressed (kAnswerYes for Yes).
  virtual int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption,
                   std::string_view argument) = 0;
  // The same for a text with two "%s", filled in order (two paths).
  virtual int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view first,
                   std::string_view second) = 0;

  int Show(BoxKind kind, const Bilingual& text, std::string_view argument = {}) {
    return Show(kind, text, StandardCaption(kind), argument);
  }
  // A question; true only for Yes.
  bool Ask(const Bilingual& text, std::string_view argument = {}) {
    return Show(BoxKind::Question, text, argument) == kAnswerYes;
  }
};
