#pragma once
// The system calls back into our code (window enumeration, window
// procedures); an exception must never unwind through the system's frames
// between, which no C++ runtime can cross safely. Callbacks keep it and hand
// it on once the system call has returned.
#include <windows.h>

#include <exception>
#include <functional>

// Calls visit(window) for each top-level window of the calling thread until it
// returns false. An exception from visit ends the enumeration and is thrown
// again here, after the system's enumeration has returned.
void ForEachThreadWindow(const std::function<bool(HWND)>& visit);
