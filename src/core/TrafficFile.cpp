#include "TrafficFile.h"

#include "Leftovers.h"
#include "PathText.h"
#include "TrafficTexts.h"

const char* const kTrafficSource = "Traffic\\Traffic_Harvo4.bgl";

namespace {

const char* const kTargetInSimulator = "Scenery\\World\\scenery\\Traffic_Harvo4.bgl";

// A target that would not fit the ANSI file functions is refused after
// telling the user: a cut path would name some other file.
bool TargetFits(const std::string& target, IMessages& messages) {
  if (FitsInPath(target)) return true;
  messages.Show(BoxKind::Error, texts::kPathTooLong, target);
  return false;
}

// Asks before a read-only target is replaced or deleted; a folder is no file
// to ask about. False when the user said no; `readOnly` tells whether the
// attribute must go before the change.
bool MayChangeReadOnly(TTrafficMachine& machine, const std::string& target, const Bilingual& question,
                       bool& readOnly) {
  readOnly = machine.files.Exists(target) && machine.files.IsReadOnly(target);
  return !readOnly || machine.messages.Ask(question, target);
}

// Just before the target is changed: the simulator may have been started
// while a question was open. Then a read-only target is left with the archive
// flag alone, hidden and system cleared as well, so that the copy or deletion
// that follows is not refused by any of them; and a killed copy's temporary
// file goes.
bool ReadyToChange(TTrafficMachine& machine, const std::string& folder, const std::string& target, bool readOnly) {
  if (!SimulatorClosed(machine.messages, machine.simulator, folder)) return false;
  if (readOnly) machine.files.SetArchiveOnly(target);
  RemoveLeftoversOf(machine.files, {target});
  return true;
}

}  // namespace

std::string TrafficTargetFor(std::string_view simulatorField) {
  return JoinPath(CopyPathTrim(simulatorField), kTargetInSimulator);
}

bool AddTrafficFile(TTrafficMachine& machine, std::string_view simulatorField) {
  IMessages& messages = machine.messages;
  if (!messages.Ask(texts::kTrafficAddQuestion)) return false;
  const std::string folder = CopyPathTrim(simulatorField);
  if (!SimulatorClosed(messages, machine.simulator, folder)) return false;
  if (!machine.trafficInstalled()) {
    messages.Show(BoxKind::Warning, texts::kTrafficNotInstalled);
    return false;
  }
  const std::string target = TrafficTargetFor(simulatorField);
  if (!TargetFits(target, messages)) return false;
  if (!SameFileOrGoAhead(machine.views, machine.files, messages, target, simulatorField, kFs2004Program)) return false;
  bool readOnly = false;
  if (!MayChangeReadOnly(machine, target, texts::kTrafficOverwriteReadOnly, readOnly)) {
    messages.Show(BoxKind::Warning, texts::kTrafficAddDeclined);
    return false;
  }
  if (!ReadyToChange(machine, folder, target, readOnly)) return false;
  if (!machine.files.Copy(kTrafficSource, target)) {
    messages.Show(BoxKind::Error, texts::kTrafficCopyFailed);
    return false;
  }
  messages.Show(BoxKind::Completion, texts::kTrafficAdded);
  return true;
}

bool RemoveTrafficFile(TTrafficMachine& machine, std::string_view simulatorField) {
  IMessages& messages = machine.messages;
  if (!messages.Ask(texts::kTrafficRemoveQuestion)) return false;
  const std::string folder = CopyPathTrim(simulatorField);
  if (!SimulatorClosed(messages, machine.simulator, folder)) return false;
  const std::string target = TrafficTargetFor(simulatorField);
  if (!TargetFits(target, messages)) return false;
  if (!SameFileOrGoAhead(machine.views, machine.files, messages, target, simulatorField, kFs2004Program)) return false;
  bool readOnly = false;
  if (!MayChangeReadOnly(machine, target, texts::kTrafficDeleteReadOnly, readOnly)) {
    messages.Show(BoxKind::Warning, texts::kTrafficRemoveDeclined);
    return false;
  }
  if (!ReadyToChange(machine, folder, target, readOnly)) return false;
  const bool existed = machine.files.Exists(target);
  machine.files.Remove(target);
  // Judged by the file, not by the call's result: a file already gone is
  // removed all the same, and one still there is not.
  if (existed && machine.files.Exists(target)) {
    messages.Show(BoxKind::Error, texts::kTrafficDeleteFailed, target);
    return false;
  }
  messages.Show(BoxKind::Completion, texts::kTrafficRemoved);
  return true;
}
