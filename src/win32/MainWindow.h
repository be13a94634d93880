#pragma once
// What the main windows of both editions share: start-up lookups, the
// single-instance guard, the busy state, closing and the support window.
#include <windows.h>

#include <array>
#include <string>

#include "MessageBoxes.h"
#include "toolkit/Form.h"

// True while an action runs; the window then refuses to close.
extern bool Processing;

// What tells the editions apart, beyond their controls and texts.
struct TEditionSettings {
  const char* mutexName;
  int simulatorRow;  // the simulator's row of the registry key table
  const Bilingual* browseTitle;
};

// The controls the shared behaviour works on.
struct TMainControls {
  TButton* end;
  TButton* support;
  TEdit* folder;
  TButton* browse;
  std::array<TButton*, 4> actions;  // in the order the busy state walks them
};

class TMainWindow : public TForm {
 public:
  // The add-on's installation folder as read at start-up, in the registry's
  // own UTF-16; empty when it was not found. Never changed afterwards.
  std::wstring AddonPath;
  HANDLE hMutex = nullptr;

  void FormShow();
  void FormCloseQuery(bool& canClose);
  void Button_EndClick(TControl* sender);
  void Button_SupportClick(TControl* sender);

  // Flips the busy state: inverts the enabled state of every control, the
  // action buttons only while the folder field is not empty (they are
  // disabled already when it is). Always called in pairs.
  void ToggleProcessing();

 protected:
  TMainWindow(const TFormProperties& properties, const TEditionSettings& edition);

  // After the controls exist and the texts are in the chosen language: the
  // working directory, the simulator folder and the add-on folder.
  void FindFolders(const TMainControls& controls);
  // The folder field's change rule: action buttons enabled exactly when the
  // field is not empty.
  void ApplyFolderRule();
  void BrowseForSimulatorFolder();
  // A folder text (the field's, or AddonPath) in the system's code page, as
  // the file functions and scenery.cfg take it. False, after an error box
  // that names it, when it holds a character the code page has no byte for.
  bool FolderInCodePage(const std::wstring& folder, std::string& ansi);

 private:
  void MakeProgramFolderCurrent();
  void RefuseSecondInstance();

  const TEditionSettings& edition_;
  TMainControls controls_{};
  TWinMessages messages_;
};

// Busy for as long as it lives: the two ToggleProcessing calls of an action,
// the second on every way out.
class TBusyScope {
 public:
  explicit TBusyScope(TMainWindow& window) : window_(window) { window_.ToggleProcessing(); }
  ~TBusyScope() { window_.ToggleProcessing(); }
  TBusyScope(const TBusyScope&) = delete;
  TBusyScope& operator=(const TBusyScope&) = delete;

 private:
  TMainWindow& window_;
};
