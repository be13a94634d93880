/*
 * Runs a scenery operation as a button action. The user's Yes, the simulator guard and the
 * shared-view check come first, and each can end the action without a further message. Then comes
 * the operation itself, followed by the NewScenery.CFG copy for an edition that keeps one, and
 * finally the completion box.
 */
#include "SceneryActions.h"

#include "PathText.h"
#include "SceneryTexts.h"

namespace {

using SceneryOperation = bool (*)(const TSceneryEdition&, TSceneryMachine&, const TSceneryFolders&);

bool RunSceneryAction(SceneryOperation operation, const Bilingual& question, const Bilingual& completion,
                      const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders) {
  if (!machine.messages.Ask(question)) return false;
  if (!SimulatorClosed(machine.messages, machine.simulator, CopyPathTrim(folders.simulatorField))) return false;
  if (!SameFileOrGoAhead(machine.views, machine.files, machine.messages, ConfigFileOf(folders.simulatorField),
                         folders.simulatorField, edition.simulatorProgram))
    return false;
  // A false result means the operation stopped and has already told the user why, unless they
  // refused the read-only prompt, so neither the copy nor the completion box follows.
  if (!operation(edition, machine, folders)) return false;
  if (edition.keepsNewSceneryCfg) CopyNewSceneryCfg(machine.files, folders.simulatorField);
  machine.messages.Show(BoxKind::Completion, completion);
  return true;
}

}  // namespace

bool RegisterSceneryAction(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders) {
  return RunSceneryAction(RegisterScenery, texts::kRegisterQuestion, texts::kRegisterCompleted, edition, machine,
                          folders);
}

bool DeleteSceneryAction(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders) {
  return RunSceneryAction(DeleteScenery, texts::kDeleteQuestion, texts::kDeleteCompleted, edition, machine, folders);
}
