#pragma once
// What the windows must look like: one row per control, its place as the
// form designer gave it (relative to its parent: the window, or the group box
// that frames it) and its text in each language.
#include <string>
#include <vector>

#include "Editions.h"

namespace ui {

struct ControlRow {
  int id;
  const char* name;
  bool inGroupBox;  // placed relative to the group box's top-left corner
  int left, top, width, height;
  const wchar_t* japanese;  // nullptr: the control's text is data, not a label
  const wchar_t* english;
};

struct WindowLayout {
  const wchar_t* windowClass;
  int clientWidth, clientHeight;
  const wchar_t* japaneseCaption;
  const wchar_t* englishCaption;
  int groupBoxId;
  std::vector<ControlRow> controls;
};

const WindowLayout& MainWindowLayout(Edition edition);
const WindowLayout& SupportWindowLayout();

// The FS2002 edition's airport selection dialog. The prompt under the list
// and the list's items are data; they have their own functions below.
const WindowLayout& AirportDialogLayout();
// The ten items of the airport list, in list order.
std::vector<std::wstring> AirportItems(Language language);

// The FS2002 edition's facility-data actions and what they can say.
enum class FacilityAction { Register, Restore };
// The boxes of those actions (FacilityBox in Messages.h).
enum class FacilityMessage { Question, NoData, NotFound, BackupError, StartError, Completion };
const char* Name(FacilityAction action);
const char* Name(FacilityMessage message);
// The dialog's prompt for the action.
const wchar_t* AirportPrompt(FacilityAction action, Language language);
inline const wchar_t* TextIn(Language language, const wchar_t* japanese, const wchar_t* english) {
  return language == Language::Japanese ? japanese : english;
}

extern const wchar_t* const kApplicationTitle;
// The text the folder chooser shows above its tree.
const wchar_t* BrowseTitle(Edition edition, Language language);

// Dialog item ids of the four action buttons, in their order.
extern const int kActionButtons[4];

}  // namespace ui
