#include "RunningSimulator.h"

#include <string>

#include "Deadline.h"
#include "Editions.h"

namespace ui {

namespace {

std::wstring CopiedInto(Edition edition, const std::wstring& folder) {
  const std::wstring program = folder + (edition == Edition::Fs2002 ? L"\\FS2002.exe" : L"\\fs9.exe");
  return CopyFileW(StubSimulatorPath().c_str(), program.c_str(), FALSE) ? program : std::wstring();
}

}  // namespace

RunningSimulator::RunningSimulator(Edition edition, const std::wstring& folder)
    : RunningSimulator(CopiedInto(edition, folder)) {}

RunningSimulator::RunningSimulator(const std::wstring& program) {
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (program.empty() || !CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                         nullptr, &startup, &process_)) {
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
