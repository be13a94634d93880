#pragma once
// Whether Flight Simulator runs, and the guard every action passes before it
// changes a file (SimulatorGuard.h decides; this is its Windows side).

// FS2002 and FS2004 show their main window in the window class "FS98MAIN".
bool IsSimulatorRunning();

// SimulatorClosed with the tool's message boxes and the window look above.
bool SimulatorClosedForAction();
