#pragma once
// Whether Flight Simulator runs: the look that every action's machine carries
// (SimulatorGuard.h decides what follows).

// FS2002 and FS2004 show their main window in the window class "FS98MAIN".
bool IsSimulatorRunning();
