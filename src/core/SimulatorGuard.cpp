/*
 * Keeps asking the guard's probe, showing the retry warning while the simulator runs, until the
 * simulator is closed or the user declines.
 */
#include "SimulatorGuard.h"

bool SimulatorClosed(IMessages& messages, const TSimulatorGuard& guard, const std::string& simulatorFolder,
                     bool* warned) {
  if (warned) *warned = false;
  while (guard.running && guard.running(simulatorFolder)) {
    if (warned) *warned = true;
    if (messages.Show(BoxKind::WarningRetry, *guard.runningWarning) != kAnswerRetry) return false;
  }
  return true;
}
