#include "FacilityAction.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Leftovers.h"

namespace {

// Copies a text into a fixed field of the record. Callers have made sure that
// it fits; were it ever longer, it is cut rather than written past the field.
template <std::size_t N>
void CopyInto(char (&field)[N], std::string_view text) {
  const std::size_t length = std::min(text.size(), N - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

}  // namespace

void PrepareAirportChoice(const FacilityOperation& operation, bool japaneseMode, AFD_DATA& data) {
  CopyInto(data.Verb, operation.verb.Pick(japaneseMode).c_str());
  std::fill(std::begin(data.Selected), std::end(data.Selected), 0);
}

bool RunFacilityAction(const FacilityOperation& operation, TFacilityMachine& machine, std::string_view folderField,
                       AFD_DATA& data) {
  const FacilityMessages& boxes = operation.messages;
  IMessages& messages = machine.messages;
  IFiles& files = machine.files;
  if (!messages.Ask(boxes.question)) return false;
  const std::string folder = CopyPathTrim(folderField);
  if (!SimulatorClosed(messages, machine.simulator, folder)) return false;

  const std::string parameters = FacilityParameters(operation.files, data.Selected);
  if (parameters.empty()) {
    messages.Show(BoxKind::Warning, boxes.noData);
    return false;
  }

  const FacilityPaths paths = FacilityPathsFor(folderField);
  // The backups' names are the longest; a folder too long for them is refused
  // before anything is copied or started.
  if (!paths.Fit()) {
    messages.Show(BoxKind::Error, texts::kPathTooLong, paths.orgFile);
    return false;
  }
  if (!SameFileOrGoAhead(machine.views, files, messages, paths.afdFile, folderField, kFs2002Program)) return false;
  CopyInto(data.AfdFile, paths.afdFile);
  CopyInto(data.OrgFile, paths.orgFile);
  CopyInto(data.BakFile, paths.bakFile);

  if (!files.Exists(paths.afdFile)) {
    messages.Show(BoxKind::Error, boxes.notFound);
    return false;
  }
  // The simulator may hold the facility file open so that no other program
  // can read it: then neither backup can be made, and a failed copy of the
  // every-run backup would otherwise pass unnoticed.
  if (!files.CanRead(paths.afdFile)) {
    messages.Show(BoxKind::Error, boxes.backupError);
    return false;
  }
  // The warning about two views of the file may have stayed open while the
  // user started the simulator: one more look before the first file is changed.
  if (!SimulatorClosed(messages, machine.simulator, folder)) return false;
  RemoveLeftoversOf(files, {paths.orgFile, paths.bakFile});
  // The first backup keeps the facility file as it was before the tool ever
  // changed it, so it is written only while absent; a look that cannot tell
  // must not let it be overwritten.
  const IFiles::Presence first = files.Look(paths.orgFile);
  if (first == IFiles::Presence::Unknown ||
      (first == IFiles::Presence::None && !files.Copy(paths.afdFile, paths.orgFile))) {
    messages.Show(BoxKind::Error, boxes.backupError);
    return false;
  }
  // The backup of every run is a convenience: a failure does not stop the action.
  files.Copy(paths.afdFile, paths.bakFile);

  // Nothing waits for the installer; the completion box means it has started.
  if (!machine.startInstaller(parameters)) {
    messages.Show(BoxKind::Error, boxes.startError);
    return false;
  }
  messages.Show(BoxKind::Completion, boxes.completion, texts::kFacilityCompletionCaption, {});
  return true;
}
