#pragma once
// The two programs under test and the two languages they speak.
#include <ostream>
#include <string>

namespace ui {

enum class Edition { Fs2002, Fs2004 };
enum class Language { English, Japanese };

const char* Name(Edition edition);
const char* Name(Language language);

inline std::ostream& operator<<(std::ostream& out, Edition edition) { return out << Name(edition); }
inline std::ostream& operator<<(std::ostream& out, Language language) { return out << Name(language); }

// Full Windows path of the edition's .exe, as given on the test program's command line.
const std::wstring& ProgramPath(Edition edition);
void SetProgramPath(Edition edition, const std::wstring& path);

// Full Windows path of the stand-in for the facility-data installer
// (Quorvane.exe), as given on the command line; empty when not given.
const std::wstring& StubInstallerPath();
void SetStubInstallerPath(const std::wstring& path);

// Full Windows path of the stand-in for a running simulator (a window of the
// class "FS98MAIN"), as given on the command line; empty when not given.
const std::wstring& StubSimulatorPath();
void SetStubSimulatorPath(const std::wstring& path);

// Full Windows path of a scenery.cfg of 10,000 areas shaped like a real
// library (scripts/make-scenery-cfg), as given on the command line; empty
// when not given.
const std::wstring& LargeLibraryPath();
void SetLargeLibraryPath(const std::wstring& path);

// Full Windows path of a DLL that records every process that loads it
// (tests/win32/planted_dll), as given on the command line; empty when not given.
const std::wstring& PlantedDllPath();
void SetPlantedDllPath(const std::wstring& path);

// The other edition: it has its own single-instance guard.
inline Edition Other(Edition edition) {
  return edition == Edition::Fs2002 ? Edition::Fs2004 : Edition::Fs2002;
}

}  // namespace ui
