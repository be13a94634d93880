#pragma once
// Functions of the system DLLs that only one button needs (the folder
// chooser's shell and COM, the shell's relative path), looked up when first
// called instead of imported: a program that imports them has Windows load
// them, and all they pull in, before its window can show.
#include <windows.h>

// The function from the DLL of that name in the system folder (never from the
// program's or the current folder); nullptr when either cannot be found.
FARPROC SystemFunction(const wchar_t* dll, const char* name);

template <typename Function>
Function SystemFunctionAs(const wchar_t* dll, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(SystemFunction(dll, name)));
}

// COM on this thread, as the shell's dialogs need it; set up on the first call.
void UseComOnThisThread();
