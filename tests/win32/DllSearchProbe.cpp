// Loads one DLL by bare name, the way a system component loads one on demand,
// and says which file it got:
//   dll_search_probe none|system NAME.dll
// none: the search as Windows starts it; system: narrowed as the programs
// narrow it, at the same moment (ahead of the C runtime's start-up).
// Prints the loaded file's path, or nothing; exits 2 for the planted DLL
// (it exports PlantedDll), 1 for any other, 0 when none was found.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string_view>

#include "DllSearch.h"

namespace {
bool told = false;
}

// As in the programs' start-up files. The command line is read raw: the
// shell's parser would load shell32 first.
__attribute__((constructor(101))) static void LimitDllSearchFirstWhenTold() {
  if (std::wcsstr(GetCommandLineW(), L"\" system ")) {
    LimitDllSearchToSystemFolder();
    told = true;
  }
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return 100;
  const std::wstring_view how = argv[1];
  if (how != L"none" && !(how == L"system" && told)) return 100;

  char name[MAX_PATH];
  WideCharToMultiByte(CP_ACP, 0, argv[2], -1, name, MAX_PATH, nullptr, nullptr);
  const HMODULE module = LoadLibraryA(name);
  if (!module) return 0;
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(module, path, MAX_PATH);
  std::wprintf(L"%ls", path);
  std::fflush(stdout);
  return GetProcAddress(module, "PlantedDll") ? 2 : 1;
}
