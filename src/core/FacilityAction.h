#pragma once
// The facility-data actions of the FS2002 edition, register and restore, once
// the airport dialog has been answered: the question, the backups of
// japanafd.bgl and the start of the vendor's installer, each outcome reported
// in a box. The caller holds the main window busy around it.
#include <functional>
#include <string>
#include <string_view>

#include "FacilityData.h"
#include "FileSeam.h"
#include "MessageSeam.h"
#include "PathText.h"
#include "SharedView.h"
#include "SimulatorGuard.h"

// What the facility-data actions and the airport selection dialog pass to each
// other: the dialog reads Verb and writes Selected; the paths are the action's own.
struct AFD_DATA {
  FacilityChoice Selected;  // one flag per file-table row; RJCJ's row follows RJCC's item
  char Verb[10];            // shown in the dialog's prompt, UTF-8; "registers" is the longest
  char AfdFile[kMaxPath];   // the simulator's facility file
  char OrgFile[kMaxPath];   // its first backup
  char BakFile[kMaxPath];   // its backup of every run
};

// The machine as the facility-data actions see it.
struct TFacilityMachine {
  IFiles& files;
  IMessages& messages;
  // Starts the vendor's installer with these parameters, without waiting for
  // it; true when it started.
  std::function<bool(const std::string& parameters)> startInstaller;
  TSimulatorGuard simulator{};
  TViewProbes views = {};  // none: one view, the tool's
};

// Before the airport dialog is shown: the operation's verb in the language of
// the texts, and no airport chosen.
void PrepareAirportChoice(const FacilityOperation& operation, bool japaneseMode, AFD_DATA& data);

// After the dialog's OK, with the choice in data.Selected: asks, backs the
// facility file up and starts the installer. True when the installer started.
bool RunFacilityAction(const FacilityOperation& operation, TFacilityMachine& machine, std::string_view folderField,
                       AFD_DATA& data);
