#pragma once
// Every text a user reads exists twice, as a fixed Japanese and a fixed English
// literal; the language flag chooses one when the text is shown. Literals are
// UTF-8 here and become UTF-16 at the window edge, so Japanese reads correctly
// whatever the system's ANSI code page is.

struct Bilingual {
  const char* japanese;
  const char* english;

  const char* Pick(bool japaneseMode) const { return japaneseMode ? japanese : english; }
};

// The four kinds of message box the tool shows.
enum class BoxKind { Error, Warning, Question, Completion };

// Windows MB_* style of each kind: its icon with MB_OK, or MB_YESNO for a question.
unsigned BoxStyle(BoxKind kind);

// The caption a box of that kind normally carries.
const Bilingual& StandardCaption(BoxKind kind);

// The MessageBox answer that lets a questioned action go on.
constexpr int kAnswerYes = 6;  // IDYES

namespace texts {

extern const Bilingual kSecondInstance;
extern const Bilingual kAddonNotFound;
extern const Bilingual kBusyNoExit;

// A composed path longer than the file functions take; "%s" is the path.
extern const Bilingual kPathTooLong;

extern const Bilingual kBrowseTitleFs2002;
extern const Bilingual kBrowseTitleFs2004;

}  // namespace texts
