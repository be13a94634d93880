#pragma once
// Adding and removing the add-on's AI traffic file in the simulator's world
// scenery folder (FS2004 edition). Each asks first and reports its outcome in
// a message box; the caller holds the main window busy around it.
#include <functional>
#include <string>
#include <string_view>

#include "FileSeam.h"
#include "MessageSeam.h"
#include "SharedView.h"
#include "SimulatorGuard.h"

// The machine as the traffic operations see it.
struct TTrafficMachine {
  IFiles& files;
  IMessages& messages;
  // Whether Just Flight Traffic 2005 is installed (its registry key).
  std::function<bool()> trafficInstalled;
  TSimulatorGuard simulator{};
  TViewProbes views = {};  // none: one view, the tool's
};

// Beside the program; relative to the working directory, which start-up makes
// the program's folder.
extern const char* const kTrafficSource;

// The target path for the folder field's text, its trailing backslashes trimmed.
std::string TrafficTargetFor(std::string_view simulatorField);

// Copies the traffic file into the simulator folder named by the field; needs
// Just Flight Traffic 2005. True when the file was copied.
bool AddTrafficFile(TTrafficMachine& machine, std::string_view simulatorField);
// Deletes it from there again. True when it is gone, or was never there.
bool RemoveTrafficFile(TTrafficMachine& machine, std::string_view simulatorField);
