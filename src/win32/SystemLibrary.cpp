/*
 * Finds functions of system DLLs when first asked, instead of importing them, and sets up COM
 * once.
 */
#include "SystemLibrary.h"

#include <objbase.h>

#include <string>

FARPROC SystemFunction(const wchar_t* dll, const char* name) {
  HMODULE module = GetModuleHandleW(dll);
  if (!module) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    // On failure nothing is loaded by a bare name, which a folder search could resolve.
    if (length == 0 || length >= MAX_PATH) return nullptr;
    module = LoadLibraryW((std::wstring(folder, length) + L"\\" + dll).c_str());
  }
  return module ? GetProcAddress(module, name) : nullptr;
}

FARPROC CommonControlsFunction(const char* name) {
  static const HMODULE module = LoadLibraryW(L"comctl32.dll");
  return module ? GetProcAddress(module, name) : nullptr;
}

void UseComOnThisThread() {
  static bool done = false;
  if (done) return;
  // Set before the call, so a failed initialization is not tried again.
  done = true;
  using Initialize = HRESULT(WINAPI*)(LPVOID, DWORD);
  if (const auto initialize = SystemFunctionAs<Initialize>(L"ole32.dll", "CoInitializeEx"))
    initialize(nullptr, COINIT_APARTMENTTHREADED);
}
