#pragma once
// Whether Flight Simulator runs from the chosen folder: the look that every
// action's machine carries (SimulatorGuard.h decides what follows).
#include <windows.h>

#include <string>

// The calls that tell which program a process runs, replaceable so that a
// test can show what Wine does not: a process that may not be opened, a
// system without a call.
struct TProcessImageCalls {
  using OpenProcessCall = HANDLE(WINAPI*)(DWORD access, BOOL inherit, DWORD processId);
  using QueryImageCall = BOOL(WINAPI*)(HANDLE process, DWORD flags, LPWSTR path, PDWORD size);
  using ModuleFileNameCall = DWORD(WINAPI*)(HANDLE process, HMODULE module, LPWSTR path, DWORD size);
  OpenProcessCall openProcess;
  QueryImageCall queryFullProcessImageName;  // nullptr: the system lacks it (XP)
  ModuleFileNameCall moduleFileNameEx;       // nullptr: psapi could not be loaded
};

// The system's own, looked up at run time: QueryFullProcessImageNameW came
// with Vista; on XP GetModuleFileNameExW of psapi from the system folder.
TProcessImageCalls SystemProcessImageCalls();

// True when a top-level window of the simulators' class "FS98MAIN" belongs to
// a process whose program lies directly in the simulator folder (compared
// without regard to case, both made full and long), or to one whose program
// cannot be told: in doubt, it runs.
bool IsSimulatorRunningFrom(const std::string& simulatorFolder,
                            const TProcessImageCalls& calls = SystemProcessImageCalls());
