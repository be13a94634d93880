#include "SimulatorWindow.h"

#include <windows.h>

bool IsSimulatorRunning() { return FindWindowA("FS98MAIN", nullptr) != nullptr; }
