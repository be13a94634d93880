#include "TrafficFile.h"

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
// to ask about. Yes leaves the file with the archive flag alone, hidden and
// system cleared as well, so that the copy or deletion that follows is not
// refused by any of them.
bool MayChangeReadOnly(TTrafficMachine& machine, const std::string& target, const Bilingual& question) {
  if (!machine.files.Exists(target) || !machine.files.IsReadOnly(target)) return true;
  if (!machine.messages.Ask(question, target)) return false;
  machine.files.SetArchiveOnly(target);
  return true;
}

}  // namespace

std::string TrafficTargetFor(std::string_view simulatorField) {
  return JoinPath(CopyPathTrim(simulatorField), kTargetInSimulator);
}

bool AddTrafficFile(TTrafficMachine& machine, std::string_view simulatorField) {
  IMessages& messages = machine.messages;
  if (!messages.Ask(texts::kTrafficAddQuestion)) return false;
  if (!SimulatorClosed(messages, machine.simulatorRunning)) return false;
  if (!machine.trafficInstalled()) {
    messages.Show(BoxKind::Warning, texts::kTrafficNotInstalled);
    return false;
  }
  const std::string target = TrafficTargetFor(simulatorField);
  if (!TargetFits(target, messages)) return false;
  if (!SameFileOrGoAhead(machine.views, machine.files, messages, target, simulatorField, kFs2004Program)) return false;
  if (!MayChangeReadOnly(machine, target, texts::kTrafficOverwriteReadOnly)) {
    messages.Show(BoxKind::Warning, texts::kTrafficAddDeclined);
    return false;
  }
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
  if (!SimulatorClosed(messages, machine.simulatorRunning)) return false;
  const std::string target = TrafficTargetFor(simulatorField);
  if (!TargetFits(target, messages)) return false;
  if (!SameFileOrGoAhead(machine.views, machine.files, messages, target, simulatorField, kFs2004Program)) return false;
  if (!MayChangeReadOnly(machine, target, texts::kTrafficDeleteReadOnly)) {
    messages.Show(BoxKind::Warning, texts::kTrafficRemoveDeclined);
    return false;
  }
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
