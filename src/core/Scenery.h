#pragma once
// Registering and removing the add-on's scenery areas in the simulator's
// scenery.cfg: the decisions per catalogue row, the questions, and the
// messages when something stops the work. The area store (Inifile) reads
// scenery.cfg once per operation and works out the new content; it reaches
// the disk in one step when the operation has run to its end (StoreSession).
#include <functional>
#include <string>
#include <string_view>

#include "FileSeam.h"
#include "MessageSeam.h"
#include "SceneryRecords.h"
#include "SharedView.h"
#include "SimulatorGuard.h"

// A removal question that lets the user keep an area other products still use.
struct KeepQuestion {
  int row;
  bool onlyWithPreviousProduct;  // asked only when the previous product is installed
  int companionRow;              // kept too on Yes when its files are present; -1: none
  const Bilingual* text;
};

// What tells the editions apart here: their catalogue, their work records and
// their removal questions.
struct TSceneryEdition {
  const SceneryRow* catalog;
  int rows;
  A_DATA* entries;  // one per catalogue row
  S_DATA* batch;
  const KeepQuestion* keepQuestions;
  int keepQuestionCount;
  bool keepsNewSceneryCfg;  // FS2004: NewScenery.CFG follows every change of scenery.cfg
  const char* simulatorProgram;  // the simulator's program in its folder
};

// The machine as the operations see it.
struct TSceneryMachine {
  IFiles& files;
  IMessages& messages;
  // The shell's relative path from one folder to another; false when it can form none.
  std::function<bool(const std::string& fromFolder, const std::string& toFolder, std::string& relative)>
      relativePath;
  std::function<bool()> previousProductInstalled;
  TSimulatorGuard simulator{};
  TViewProbes views = {};  // none: one view, the tool's
};

// The folder texts an operation starts from: the folder field's text and the
// add-on folder as read from the registry.
struct TSceneryFolders {
  std::string_view simulatorField;
  std::string_view addonPath;
};

// Whether the folder directly holds a file matching "*.bgl": Found, NoneFound,
// or Failed when the folder could not be looked into.
IFiles::MatchResult ExistsBgl(IFiles& files, const std::string& folder);

// Brings scenery.cfg in line with the add-on's folders on disk. True when it
// ran to its end (also when no area was present); false when it stopped, the
// user having been told why unless they refused the read-only prompt.
bool RegisterScenery(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders);

// Removes the add-on's areas after the edition's keep questions; the same result rule.
bool DeleteScenery(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders);

// scenery.cfg in the folder of the folder field's text.
std::string ConfigFileOf(std::string_view simulatorField);

// Copies scenery.cfg to NewScenery.CFG beside it; a failure is not reported.
void CopyNewSceneryCfg(IFiles& files, std::string_view simulatorField);
