#include "SimulatorWindow.h"

#include <windows.h>

#include "SceneryMachine.h"
#include "SimulatorGuard.h"

bool IsSimulatorRunning() { return FindWindowA("FS98MAIN", nullptr) != nullptr; }

bool SimulatorClosedForAction() {
  TWinMessages messages;
  return SimulatorClosed(messages, IsSimulatorRunning);
}
