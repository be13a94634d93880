#pragma once
// No action changes a file while Flight Simulator runs from the folder it
// works on. The simulator reads scenery.cfg only when it starts and writes
// its own copy back from memory when its Scenery Library dialog is used,
// which would silently undo a registration made meanwhile; it also holds its
// facility and traffic files. A simulator run from another folder (the other
// edition, a second copy) touches none of them.
#include <functional>
#include <string>

#include "MessageSeam.h"

// Whether a simulator runs whose program lies in the given simulator folder:
// one look, never a wait. When that cannot be told (a process that may not be
// looked into, a call the system lacks), it counts as running: in doubt the
// guard holds.
using SimulatorRunningProbe = std::function<bool(const std::string& simulatorFolder)>;

// The edition's simulator as its guard looks for it and names it. A guard made
// without a probe (a test of other things) counts the simulator as closed.
struct TSimulatorGuard {
  const Bilingual* runningWarning = nullptr;  // names the simulator; WarningRetry
  SimulatorRunningProbe running = nullptr;
};

// Called right after the user's Yes to an action's first question, before
// anything is read or written, and again just before the first file is
// changed (a question may have stayed open while the user started the
// simulator). While the simulator runs, a warning asks the user to close it:
// Retry looks again, anything else (Cancel, the close box) gives false, and
// the action ends there without another word. There is no way past the
// warning but closing the simulator. `warned`, when given, tells whether the
// warning was shown.
bool SimulatorClosed(IMessages& messages, const TSimulatorGuard& guard, const std::string& simulatorFolder,
                     bool* warned = nullptr);
