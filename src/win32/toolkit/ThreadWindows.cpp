/*
 * Runs a visitor over the calling thread's top-level windows, holding any exception it throws
 * inside the system's callback and throwing it again once EnumThreadWindows has returned.
 */
#include "ThreadWindows.h"

namespace {

struct Enumeration {
  const std::function<bool(HWND)>* visit;
  std::exception_ptr error;
};

BOOL CALLBACK VisitWindow(HWND window, LPARAM data) {
  auto* enumeration = reinterpret_cast<Enumeration*>(data);
  try {
    return (*enumeration->visit)(window) ? TRUE : FALSE;
  } catch (...) {
    enumeration->error = std::current_exception();
    return FALSE;
  }
}

}  // namespace

void ForEachThreadWindow(const std::function<bool(HWND)>& visit) {
  Enumeration enumeration{&visit, nullptr};
  // The Enumeration lives on this frame, so the address passed as LPARAM stays valid for every
  // callback.
  EnumThreadWindows(GetCurrentThreadId(), &VisitWindow, reinterpret_cast<LPARAM>(&enumeration));
  if (enumeration.error) std::rethrow_exception(enumeration.error);
}
