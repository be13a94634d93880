#include "MainWindow.h"

#include <vector>

#include "PathText.h"
#include "Registry.h"
#include "Selectfolder.h"
#include "Unit3.h"
#include "toolkit/Application.h"
#include "toolkit/Utf.h"

bool Processing = false;

namespace {

// Posts the quit request and takes it out of the queue at once, so that the
// event loop ends at its next turn without asking the close query.
void QuitSoon() {
  PostQuitMessage(0);
  Application.ProcessMessages();
}

// The program's own full path, however long it is.
std::string ModulePath() {
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    if (length < buffer.size()) return std::string(buffer.data(), length);
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

TMainWindow::TMainWindow(const TFormProperties& properties, const TEditionSettings& edition)
    : TForm(properties), edition_(edition) {
  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

void TMainWindow::FindFolders(const TMainControls& controls) {
  controls_ = controls;
  // The language is known now, and with it the face to use where the
  // designed one is missing.
  ApplyFont();
  MakeProgramFolderCurrent();

  std::wstring simulatorFolder;
  if (GetFSPath(simulatorFolder, edition_.simulatorRow)) {
    controls_.folder->SetText(simulatorFolder);
  } else {
    controls_.folder->SetText(std::wstring());
  }
  // Also for a key whose folder value is empty: setting the empty field to the
  // empty text is no change, and the buttons must still follow the field.
  ApplyFolderRule();

  std::wstring addonFolder;
  if (GetAddonPath(addonFolder)) {
    AddonPath = addonFolder;
  } else {
    messages_.Show(BoxKind::Error, texts::kAddonNotFound);
    AddonPath.clear();
    QuitSoon();
  }
}

void TMainWindow::MakeProgramFolderCurrent() {
  // Relative paths of the operations (New\, Org\, Traffic\, the installer)
  // resolve against the program's folder. A failure leaves the directory as it was.
  SetCurrentDirectoryA(FolderOfModulePath(ModulePath()).c_str());
}

void TMainWindow::ApplyFolderRule() {
  const bool hasFolder = !controls_.folder->Text().empty();
  for (TButton* action : controls_.actions) action->SetEnabled(hasFolder);
}

void TMainWindow::FormShow() {
  SetLastError(ERROR_SUCCESS);
  if (HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, edition_.mutexName)) {
    CloseHandle(other);
    RefuseSecondInstance();
    return;
  }
  // A copy running elevated (or as another user) made the mutex with a
  // security descriptor that denies us full access: it exists, so a copy runs.
  if (GetLastError() == ERROR_ACCESS_DENIED) {
    RefuseSecondInstance();
    return;
  }
  SetLastError(ERROR_SUCCESS);
  hMutex = CreateMutexA(nullptr, FALSE, edition_.mutexName);
  // Two copies started in the same instant can both pass the probe above;
  // the one whose creation finds the mutex already there gives way, also
  // when it may not open the one the other copy made.
  const DWORD created = GetLastError();
  if (hMutex && created == ERROR_ALREADY_EXISTS) {
    CloseHandle(hMutex);
    hMutex = nullptr;
    RefuseSecondInstance();
  } else if (!hMutex && created == ERROR_ACCESS_DENIED) {
    RefuseSecondInstance();
  }
}

void TMainWindow::RefuseSecondInstance() {
  messages_.Show(BoxKind::Error, texts::kSecondInstance);
  QuitSoon();
}

void TMainWindow::FormCloseQuery(bool& canClose) {
  if (Processing) {
    messages_.Show(BoxKind::Warning, texts::kBusyNoExit);
    canClose = false;
  }
}

void TMainWindow::Button_EndClick(TControl*) { QuitSoon(); }

void TMainWindow::ToggleProcessing() {
  Processing = !Processing;
  if (Processing) HoldFocus();
  for (TControl* control : {static_cast<TControl*>(controls_.support), static_cast<TControl*>(controls_.end),
                            static_cast<TControl*>(controls_.folder), static_cast<TControl*>(controls_.browse)})
    control->SetEnabled(!control->Enabled());
  if (!controls_.folder->Text().empty())
    for (TButton* action : controls_.actions) action->SetEnabled(!action->Enabled());
  if (!Processing) GiveFocusBack();
  Application.ProcessMessages();
}

void TMainWindow::Button_SupportClick(TControl*) {
  TBusyScope busy(*this);
  Form3->ShowModal();
}

void TMainWindow::BrowseForSimulatorFolder() {
  const std::wstring folder = SelectFolder(Handle(), *edition_.browseTitle);
  if (!folder.empty()) controls_.folder->SetText(folder);
}

bool TMainWindow::FolderInCodePage(const std::wstring& folder, std::string& ansi) {
  if (NarrowAnsiExactly(folder, ansi)) return true;
  messages_.Show(BoxKind::Error, texts::kFolderOutsideCodePage, StandardCaption(BoxKind::Error),
                 std::wstring_view(folder));
  return false;
}
