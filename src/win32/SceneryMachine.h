#pragma once
// The scenery operations' machine on Windows: the ANSI file functions, the
// tool's message boxes, the shell's relative path and the registry.
#include "Scenery.h"
#include "WinFiles.h"

class TWinMessages : public IMessages {
 public:
  using IMessages::Show;
  int Show(BoxKind kind, const Bilingual& text, const Bilingual& caption, std::string_view argument) override;
};

// PathRelativePathToA with both ends taken as folders.
bool ShellRelativePath(const std::string& fromFolder, const std::string& toFolder, std::string& relative);

struct TWindowsScenery {
  TWinFiles files;
  TWinMessages messages;
  TSceneryMachine machine;

  TWindowsScenery();
  TWindowsScenery(const TWindowsScenery&) = delete;
  TWindowsScenery& operator=(const TWindowsScenery&) = delete;
};
