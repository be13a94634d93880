#pragma once
// Every text a user reads exists twice, as a fixed Japanese and a fixed English
// literal; the language flag chooses one when the text is shown. Literals are
// UTF-8 here and become UTF-16 at the window edge, so Japanese reads correctly
// whatever the system's ANSI code page is.
#include <cstddef>
#include <string>
#include <string_view>

// A window text: UTF-8, as the literals are. Paths are std::string in the
// system code page; neither passes for the other: a path given where a window
// text belongs, or a window text where a path belongs, does not compile. A
// literal is a window text as it stands; a text composed at run time becomes
// one only by name (Utf8Text::Of). It still reads as a C string.
class Utf8Text {
 public:
  template <std::size_t N>
  constexpr Utf8Text(const char (&literal)[N]) : text_(literal) {}
  static constexpr Utf8Text Of(const char* utf8) { return Utf8Text(utf8, 0); }

  constexpr const char* c_str() const { return text_; }
  constexpr operator const char*() const { return text_; }

 private:
  constexpr Utf8Text(const char* utf8, int) : text_(utf8) {}
  const char* text_;
};

struct Bilingual {
  const char* japanese;
  const char* english;

  Utf8Text Pick(bool japaneseMode) const { return Utf8Text::Of(japaneseMode ? japanese : english); }
};

// How much of a message's argument (a path, a section name) is shown: all of
// it up to kArgumentShownWhole characters. A longer one (a folder text may
// have any length) shows its beginning and its end around an ellipsis, so
// that the box keeps to the screen and its button can be reached.
constexpr std::size_t kArgumentShownWhole = 300;
constexpr std::size_t kArgumentHead = 200;
constexpr std::size_t kArgumentTail = 60;

// The text with its first "%s" replaced by the argument, taken as plain text:
// a "%" in a path is shown as it is and never read as a directive. Narrow or
// wide; the ellipsis is the one of the text's character type.
template <class Char>
std::basic_string<Char> FillSlot(std::basic_string<Char> text, std::basic_string_view<Char> argument,
                                 std::basic_string_view<Char> ellipsis) {
  const Char slot[] = {Char('%'), Char('s'), Char(0)};
  const auto at = text.find(slot);
  if (at == std::basic_string<Char>::npos) return text;
  std::basic_string<Char> shown(argument);
  if (argument.size() > kArgumentShownWhole) {
    shown.assign(argument.substr(0, kArgumentHead));
    shown.append(ellipsis).append(argument.substr(argument.size() - kArgumentTail));
  }
  return text.replace(at, 2, shown);
}

// The text with its first two "%s" replaced by the two arguments, each as
// FillSlot shows one. The second slot is looked for after the first argument,
// so a "%s" inside a path stays as it is.
template <class Char>
std::basic_string<Char> FillTwoSlots(std::basic_string<Char> text, std::basic_string_view<Char> first,
                                     std::basic_string_view<Char> second, std::basic_string_view<Char> ellipsis) {
  const Char slot[] = {Char('%'), Char('s'), Char(0)};
  const auto at = text.find(slot);
  if (at == std::basic_string<Char>::npos) return text;
  const std::basic_string<Char> head = FillSlot<Char>(text.substr(0, at + 2), first, ellipsis);
  return head + FillSlot<Char>(text.substr(at + 2), second, ellipsis);
}

// The kinds of message box the tool shows: the four of every action, a
// warning that offers Retry and Cancel (the simulator is running), and a
// warning that asks Yes or No (going on may not do what the user expects).
enum class BoxKind { Error, Warning, Question, Completion, WarningRetry, WarningYesNo };

// Whether a box of that kind asks the user to choose between buttons.
inline bool TakesAnswer(BoxKind kind) {
  return kind == BoxKind::Question || kind == BoxKind::WarningRetry || kind == BoxKind::WarningYesNo;
}

// Windows MB_* style of each kind: its icon with MB_OK, MB_YESNO for a
// question and the warning that asks, MB_RETRYCANCEL for the warning that can
// be retried.
unsigned BoxStyle(BoxKind kind);

// The caption a box of that kind normally carries.
const Bilingual& StandardCaption(BoxKind kind);

// The MessageBox answer that lets a questioned action go on.
constexpr int kAnswerYes = 6;  // IDYES
// The answer that asks a WarningRetry box's check again.
constexpr int kAnswerRetry = 4;  // IDRETRY

namespace texts {

extern const Bilingual kSecondInstance;
extern const Bilingual kAddonNotFound;
extern const Bilingual kBusyNoExit;
// The edition's Flight Simulator runs from the chosen folder while an action
// is about to change a file (WarningRetry).
extern const Bilingual kSimulatorRunningFs2002;
extern const Bilingual kSimulatorRunningFs2004;

// A composed path longer than the file functions take; "%s" is the path.
extern const Bilingual kPathTooLong;
// A folder text with a character the system's code page has no byte for;
// "%s" is the folder text as the user or the registry gave it.
extern const Bilingual kFolderOutsideCodePage;

// The application's last-resort report, for an exception that no action
// caught: out of memory, and any other but the tool's own errors.
extern const Bilingual kOutOfMemory;
extern const Bilingual kUnexpectedError;

extern const Bilingual kBrowseTitleFs2002;
extern const Bilingual kBrowseTitleFs2004;

}  // namespace texts
