// A DLL that stands for one planted beside a program under the name of a
// system DLL. Whoever loads it is found out twice: it exports PlantedDll, and
// it appends the loading program's path to "<its own path>.loaded" beside it.
#include <windows.h>

extern "C" __declspec(dllexport) int PlantedDll() { return 1; }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  wchar_t own[MAX_PATH + 16] = {};
  if (!GetModuleFileNameW(instance, own, MAX_PATH)) return TRUE;
  lstrcatW(own, L".loaded");
  wchar_t program[MAX_PATH + 2] = {};
  const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
  program[length] = L'\n';
  const HANDLE marker =
      CreateFileW(own, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
  if (marker != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(marker, program, (length + 1) * sizeof(wchar_t), &written, nullptr);
    CloseHandle(marker);
  }
  return TRUE;
}
