#include "SimulatorGuard.h"

bool SimulatorClosed(IMessages& messages, const SimulatorRunningProbe& simulatorRunning) {
  while (simulatorRunning && simulatorRunning()) {
    if (messages.Show(BoxKind::WarningRetry, texts::kSimulatorRunning) != kAnswerRetry) return false;
  }
  return true;
}
