#pragma once
// A fresh world for one test: its own simulator and add-on folders on disk and
// exactly the registry entries the test asks for. Everything the programs read
// from the registry is recorded at construction, cleared, and put back as it
// was in the destructor, so a test never sees another test's keys.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Editions.h"

namespace ui {

class RegistrySnapshot;

class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Folders (existing, empty) without a trailing backslash.
  const std::wstring& SimulatorFolder() const { return simulatorFolder_; }
  const std::wstring& AddonFolder() const { return addonFolder_; }

  // A folder of its own for a copy of the program (made on first use), for
  // the files a program reads beside itself (New\, Org\, Traffic\, the
  // facility-data installer).
  const std::wstring& ProgramFolder();
  // Copies the edition's program into ProgramFolder(); gives the copy's path.
  std::wstring CopyProgram(Edition edition);

  // HKCU "Control Panel\International" value "Locale".
  void SetLocale(const std::wstring& text);  // REG_SZ
  void SetLocaleDword(DWORD value);          // a type the programs must not accept
  void RemoveLocale();
  void UseLanguage(Language language);  // "00000411" or "00000409"
  // HKCU "Control Panel\Desktop" value "LogPixels": the dots per inch of the
  // display, as programs started from now on see it (96 is 100 %).
  void UseDpi(int dpi);

  // HKLM simulator key of the edition, value "EXE Path"; nullopt makes the key
  // without the value.
  void SetSimulatorKey(Edition edition, const std::optional<std::wstring>& exePath,
                       DWORD type = REG_SZ);
  // HKLM add-on key, value "Path"; nullopt makes the key without the value.
  void SetAddonKey(const std::optional<std::wstring>& path, DWORD type = REG_SZ);
  void RemoveAddonKey();
  // HKLM key of Just Flight Traffic 2005; its presence is all the program asks.
  void SetTrafficKey();

  // HKLM key of the add-on's previous product (only its presence counts).
  void SetPreviousProductKey();

  // The usual installed state: add-on key pointing at AddonFolder(), the
  // edition's simulator key pointing at SimulatorFolder() with a trailing
  // backslash (as the simulator's installer stores it), and the language.
  void InstallBoth(Edition edition, Language language);

 private:
  std::wstring root_;
  std::wstring simulatorFolder_;
  std::wstring addonFolder_;
  std::wstring programFolder_;
  std::vector<std::unique_ptr<RegistrySnapshot>> snapshots_;
};

const wchar_t* SimulatorKey(Edition edition);
extern const wchar_t* const kAddonKey;

}  // namespace ui
