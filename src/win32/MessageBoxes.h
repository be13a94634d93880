#pragma once
// The tool's message boxes: no owner window, one of the four kinds, the text
// in the language chosen at start-up.
#include <string_view>

#include "Texts.h"

// Set once while the main window is constructed, from the user's locale.
extern bool JapaneseMode;

// Shows a box of the kind with its standard caption; returns the button pressed.
int ShowBox(BoxKind kind, const Bilingual& text);
// The same with a caption of its own, for the messages that pair captions differently.
int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption);
// The same with the first "%s" of the text replaced by an ANSI text (a path or
// a section name as the file holds it).
int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view ansiArgument);
// The same with a UTF-16 argument (a folder text as typed or as the registry holds it).
int ShowBox(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::wstring_view wideArgument);
