#pragma once
// The machine the core's operations reach on Windows: the ANSI file
// functions, the tool's message boxes, the shell and the registry.
#include <string>

#include "FacilityAction.h"
#include "MessageBoxes.h"
#include "Scenery.h"
#include "TrafficFile.h"
#include "WinFiles.h"

// PathRelativePathToA with both ends taken as folders.
bool ShellRelativePath(const std::string& fromFolder, const std::string& toFolder, std::string& relative);

// ShellExecuteA of the vendor's facility-data installer, Quorvane.exe, beside
// the program; true when the shell started it.
bool StartFacilityInstaller(const std::string& parameters);

// One action's machine, made when the action starts, for the edition whose
// simulator the guard names.
struct TWindowsMachine {
  TWinFiles files;
  TWinMessages messages;
  TSceneryMachine scenery;
  TTrafficMachine traffic;
  TFacilityMachine facility;

  explicit TWindowsMachine(const Bilingual& simulatorRunning);
  TWindowsMachine(const TWindowsMachine&) = delete;
  TWindowsMachine& operator=(const TWindowsMachine&) = delete;
};
