#pragma once
// The scenery buttons' actions: the question, the operation, and the
// completion box when it ran to its end. The caller holds the main window
// busy around them.
#include "Scenery.h"

// In the FS2004 edition NewScenery.CFG is refreshed before the completion box.
bool RegisterSceneryAction(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders);
bool DeleteSceneryAction(const TSceneryEdition& edition, TSceneryMachine& machine, const TSceneryFolders& folders);
