#pragma once
// No action changes a file while Flight Simulator runs. The simulator reads
// scenery.cfg only when it starts and writes its own copy back from memory
// when its Scenery Library dialog is used, which would silently undo a
// registration made meanwhile; it also holds its facility and traffic files.
#include <functional>

#include "MessageSeam.h"

// Whether FS2002 or FS2004 runs at this moment: one look, never a wait. Each
// action's machine carries one; a machine made without it (a test of other
// things) counts the simulator as closed.
using SimulatorRunningProbe = std::function<bool()>;

// Called right after the user's Yes to an action's first question, before
// anything is read or written. While the simulator runs, a warning asks the
// user to close it: Retry looks again, anything else (Cancel, the close box)
// gives false, and the action ends there without another word. There is no
// way past the warning but closing the simulator.
bool SimulatorClosed(IMessages& messages, const SimulatorRunningProbe& simulatorRunning);
