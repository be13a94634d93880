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
Function FunctionAs(FARPROC function) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(function));
}

template <typename Function>
Function SystemFunctionAs(const wchar_t* dll, const char* name) {
  return FunctionAs<Function>(SystemFunction(dll, name));
}

// A function of the common controls; nullptr when it cannot be found.
// comctl32.dll is not imported: loaded with the program, it would come, and
// bring uxtheme.dll with it, before the program narrows the DLL search
// (DllSearch.h). It is loaded by its bare name, so that Windows gives the
// version 6 the manifest asks for (a full path would give the system
// folder's version 5); the narrowed search keeps that name to the system.
FARPROC CommonControlsFunction(const char* name);

template <typename Function>
Function CommonControlsFunctionAs(const char* name) {
  return FunctionAs<Function>(CommonControlsFunction(name));
}

// COM on this thread, as the shell's dialogs need it; set up on the first call.
void UseComOnThisThread();
