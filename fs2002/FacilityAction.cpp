#include "FacilityAction.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "MessageBoxes.h"
#include "SystemLibrary.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WinFiles.h"

namespace {

// Copies a text into a fixed field of AfdData. Callers have made sure that it
// fits; were it ever longer, it is cut rather than written past the field.
template <std::size_t N>
void CopyInto(char (&field)[N], std::string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

// The installer lies beside the program, as do the text files it is given:
// both are named relative to the working directory, the program's folder.
bool StartInstaller(const std::string& parameters) {
  // The shell may hand the start to extensions that need COM on this thread.
  UseComOnThisThread();
  const HINSTANCE result =
      ShellExecuteA(nullptr, "open", "Quorvane.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

// Whether the facility file can be read at all. The simulator may hold it open
// so that no other program can read it: then neither backup can be made, and
// a failed copy of the every-run backup would otherwise pass unnoticed.
bool CanBeRead(const char* path) {
  const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  CloseHandle(file);
  return true;
}

}  // namespace

void RunFacilityAction(const FacilityOperation& operation, const TEdit& folderField) {
  const FacilityMessages& messages = operation.messages;
  CopyInto(AfdData.Verb, operation.verb.Pick(JapaneseMode));
  std::fill(std::begin(AfdData.Selected), std::end(AfdData.Selected), 0);
  if (Form2->ShowModal() != mrOk) return;
  if (ShowBox(BoxKind::Question, messages.question) != kAnswerYes) return;

  const std::string parameters = FacilityParameters(operation.files, AfdData.Selected);
  if (parameters.empty()) {
    ShowBox(BoxKind::Warning, messages.noData);
    return;
  }

  const FacilityPaths paths = FacilityPathsFor(folderField.AnsiText());
  // The backups' names are the longest; a folder too long for them is refused
  // before anything is copied or started.
  if (!paths.Fit()) {
    ShowBox(BoxKind::Error, texts::kPathTooLong, StandardCaption(BoxKind::Error), paths.orgFile);
    return;
  }
  CopyInto(AfdData.AfdFile, paths.afdFile);
  CopyInto(AfdData.OrgFile, paths.orgFile);
  CopyInto(AfdData.BakFile, paths.bakFile);

  TWinFiles files;
  if (!files.Exists(AfdData.AfdFile)) {
    ShowBox(BoxKind::Error, messages.notFound);
    return;
  }
  if (!CanBeRead(AfdData.AfdFile)) {
    ShowBox(BoxKind::Error, messages.backupError);
    return;
  }
  // The first backup keeps the facility file as it was before the tool ever
  // changed it, so it is written only while absent.
  if (!files.Exists(AfdData.OrgFile) && !files.Copy(AfdData.AfdFile, AfdData.OrgFile)) {
    ShowBox(BoxKind::Error, messages.backupError);
    return;
  }
  // The backup of every run is a convenience: a failure does not stop the action.
  files.Copy(AfdData.AfdFile, AfdData.BakFile);

  // Nothing waits for the installer; the completion box means it has started.
  if (StartInstaller(parameters))
    ShowBox(BoxKind::Completion, messages.completion, texts::kFacilityCompletionCaption);
  else
    ShowBox(BoxKind::Error, messages.startError);
}
