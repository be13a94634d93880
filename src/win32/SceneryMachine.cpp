/*
 * Binds the portable scenery machine to Windows: its file calls, message boxes, the shell's
 * relative path and the registry's check for an earlier product.
 */
#include "SceneryMachine.h"

#include <windows.h>
#include <shlwapi.h>

#include "MessageBoxes.h"
#include "Registry.h"

int TWinMessages::Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) {
  return ShowBox(kind, text, caption, argument);
}

bool ShellRelativePath(const std::string& fromFolder, const std::string& toFolder, std::string& relative) {
  char buffer[MAX_PATH] = {};
  if (!PathRelativePathToA(buffer, fromFolder.c_str(), FILE_ATTRIBUTE_DIRECTORY, toFolder.c_str(),
                           FILE_ATTRIBUTE_DIRECTORY))
    return false;
  relative = buffer;
  return true;
}

// The machine is given files and messages, which are declared before it and so are built first.
TWindowsScenery::TWindowsScenery()
    : machine{files, messages, ShellRelativePath, [] { return IsPreviousProductInstalled(); }} {}
