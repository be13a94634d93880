#include "RunningSimulator.h"

#include <string>

#include "Deadline.h"
#include "Editions.h"

namespace ui {

RunningSimulator::RunningSimulator() {
  std::wstring command = L"\"" + StubSimulatorPath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessW(StubSimulatorPath().c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process_)) {
    process_ = {};
    return;
  }
  CloseHandle(process_.hThread);
  WaitUntil([&] { return (window_ = WindowOfProcess()) != nullptr; });
}

RunningSimulator::~RunningSimulator() {
  if (!process_.hProcess) return;
  TerminateProcess(process_.hProcess, 1);
  WaitForSingleObject(process_.hProcess, 5000);
  CloseHandle(process_.hProcess);
}

bool RunningSimulator::End() {
  PostMessageW(window_, WM_CLOSE, 0, 0);
  return WaitForSingleObject(process_.hProcess, 10000) == WAIT_OBJECT_0;
}

HWND RunningSimulator::WindowOfProcess() const {
  for (HWND w = FindWindowW(L"FS98MAIN", nullptr); w; w = FindWindowExW(nullptr, w, L"FS98MAIN", nullptr)) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == process_.dwProcessId) return w;
  }
  return nullptr;
}

}  // namespace ui
