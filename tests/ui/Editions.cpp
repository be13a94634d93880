/*
 * Holds the executable and helper-file paths a test run is given, each in a function-local static
 * that is built on first use, and turns Edition and Language values into the names used in test
 * output. Setters overwrite the stored path. Getters return references, so a caller holding one
 * sees every later set.
 */
#include "Editions.h"

#include <map>

namespace ui {

namespace {
std::map<Edition, std::wstring>& Paths() {
  static std::map<Edition, std::wstring> paths;
  return paths;
}
}  // namespace

const char* Name(Edition edition) { return edition == Edition::Fs2002 ? "Fs2002" : "Fs2004"; }
const char* Name(Language language) {
  return language == Language::Japanese ? "Japanese" : "English";
}

// operator[] inserts an empty path for an edition never set, so an unset edition reads as an empty
// string rather than failing.
const std::wstring& ProgramPath(Edition edition) { return Paths()[edition]; }
void SetProgramPath(Edition edition, const std::wstring& path) { Paths()[edition] = path; }

namespace {
std::wstring& StubInstaller() {
  static std::wstring path;
  return path;
}
std::wstring& StubSimulator() {
  static std::wstring path;
  return path;
}
std::wstring& LargeLibrary() {
  static std::wstring path;
  return path;
}
std::wstring& PlantedDll() {
  static std::wstring path;
  return path;
}
}  // namespace

const std::wstring& StubInstallerPath() { return StubInstaller(); }
void SetStubInstallerPath(const std::wstring& path) { StubInstaller() = path; }

const std::wstring& StubSimulatorPath() { return StubSimulator(); }
void SetStubSimulatorPath(const std::wstring& path) { StubSimulator() = path; }

const std::wstring& LargeLibraryPath() { return LargeLibrary(); }
void SetLargeLibraryPath(const std::wstring& path) { LargeLibrary() = path; }

const std::wstring& PlantedDllPath() { return PlantedDll(); }
void SetPlantedDllPath(const std::wstring& path) { PlantedDll() = path; }

}  // namespace ui
