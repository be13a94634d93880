#include "TrafficFile.h"

#include <windows.h>

#include <optional>
#include <string>

#include "MessageBoxes.h"
#include "PathText.h"
#include "Registry.h"
#include "SimulatorWindow.h"
#include "TrafficTexts.h"
#include "WinFiles.h"
#include "toolkit/Controls.h"

namespace {

// Relative to the working directory, which start-up makes the program's folder.
const char* const kSourceFile = "Traffic\\Traffic_Harvo4.bgl";
const char* const kTargetInSimulator = "Scenery\\World\\scenery\\Traffic_Harvo4.bgl";

// The target path for the folder field as it reads now, or nothing after
// telling the user that it would not fit the ANSI file functions: a cut path
// would name some other file.
std::optional<std::string> TargetPath(const TEdit& simulatorFolderField) {
  std::string target = JoinPath(CopyPathTrim(simulatorFolderField.AnsiText()), kTargetInSimulator);
  if (!FitsInPath(target)) {
    ShowBox(BoxKind::Error, texts::kPathTooLong, StandardCaption(BoxKind::Error), target);
    return std::nullopt;
  }
  return target;
}

// Asks before a read-only target is replaced or deleted; a folder is no file
// to ask about. Yes leaves the file with the archive flag alone, hidden and
// system cleared as well, so that the copy or deletion that follows is not
// refused by any of them.
bool MayChangeReadOnly(TWinFiles& files, const std::string& target, const Bilingual& question) {
  if (!files.Exists(target) || !files.IsReadOnly(target)) return true;
  if (ShowBox(BoxKind::Question, question, StandardCaption(BoxKind::Question), target) != kAnswerYes)
    return false;
  files.SetArchiveOnly(target);
  return true;
}

}  // namespace

void AddTrafficFile(const TEdit& simulatorFolderField) {
  if (ShowBox(BoxKind::Question, texts::kTrafficAddQuestion) != kAnswerYes) return;
  if (!SimulatorClosedForAction()) return;
  if (!IsTrafficInstalled()) {
    ShowBox(BoxKind::Warning, texts::kTrafficNotInstalled);
    return;
  }
  const auto target = TargetPath(simulatorFolderField);
  if (!target) return;
  TWinFiles files;
  if (!MayChangeReadOnly(files, *target, texts::kTrafficOverwriteReadOnly)) {
    ShowBox(BoxKind::Warning, texts::kTrafficAddDeclined);
    return;
  }
  if (files.Copy(kSourceFile, *target))
    ShowBox(BoxKind::Completion, texts::kTrafficAdded);
  else
    ShowBox(BoxKind::Error, texts::kTrafficCopyFailed);
}

void RemoveTrafficFile(const TEdit& simulatorFolderField) {
  if (ShowBox(BoxKind::Question, texts::kTrafficRemoveQuestion) != kAnswerYes) return;
  if (!SimulatorClosedForAction()) return;
  const auto target = TargetPath(simulatorFolderField);
  if (!target) return;
  TWinFiles files;
  if (!MayChangeReadOnly(files, *target, texts::kTrafficDeleteReadOnly)) {
    ShowBox(BoxKind::Warning, texts::kTrafficRemoveDeclined);
    return;
  }
  const bool existed = files.Exists(*target);
  DeleteFileA(target->c_str());
  // Judged by the file, not by the call's result: a file already gone is
  // removed all the same, and one still there is not.
  if (existed && files.Exists(*target))
    ShowBox(BoxKind::Error, texts::kTrafficDeleteFailed, StandardCaption(BoxKind::Error), *target);
  else
    ShowBox(BoxKind::Completion, texts::kTrafficRemoved);
}
