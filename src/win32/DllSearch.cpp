#include "DllSearch.h"

#include <windows.h>

#include "SystemLibrary.h"

void LimitDllSearchToSystemFolder() {
  // kernel32 is in every process; looking it up by name loads nothing.
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  if (!kernel) return;
  using SetDefaultDllDirectories = BOOL(WINAPI*)(DWORD);
  using SetDllDirectory = BOOL(WINAPI*)(LPCWSTR);
  if (const auto setDefault = FunctionAs<SetDefaultDllDirectories>(GetProcAddress(kernel, "SetDefaultDllDirectories")))
    setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32);
  // Programs started from here inherit this (Windows hands it on): the
  // facility-data installer runs in its own folder, which its search still
  // begins with.
  if (const auto setDirectory = FunctionAs<SetDllDirectory>(GetProcAddress(kernel, "SetDllDirectoryW")))
    setDirectory(L"");
}
