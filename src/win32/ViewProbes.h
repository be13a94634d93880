#pragma once
// The Windows side of the check whether the tool and the simulator see the
// same files: this process's token, the folders Windows virtualizes and the
// user's VirtualStore, and the simulator's compatibility flags.
#include "SharedView.h"

TViewProbes WindowsViewProbes();

// Each on its own, for the window side's tests of what Windows answers.
TokenState ThisProcessToken();
VirtualizedFolders VirtualizedFoldersOfThisUser();
std::vector<std::string> CompatibilityLayersOf(const std::string& program);
