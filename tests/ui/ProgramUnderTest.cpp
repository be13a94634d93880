#include "ProgramUnderTest.h"

#include <psapi.h>

#include <stdexcept>
#include <string>

#include "Text.h"
#include "WindowDriver.h"

namespace ui {

ProgramUnderTest::ProgramUnderTest(Edition edition) : ProgramUnderTest(edition, ProgramPath(edition)) {}

ProgramUnderTest::ProgramUnderTest(Edition edition, const std::wstring& exe) : edition_(edition) {
  const std::wstring folder = exe.substr(0, exe.find_last_of(L"\\/"));
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &si, &pi))
    throw std::runtime_error("cannot start " + Utf8(exe) + ", error " +
                             std::to_string(GetLastError()));
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
}

ProgramUnderTest::~ProgramUnderTest() {
  if (IsRunning()) Kill(std::chrono::seconds(5));
  CloseHandle(process_);
}

HWND ProgramUnderTest::MainWindow() const { return FindTopLevel(pid_, L"TMainF"); }

HWND ProgramUnderTest::WaitForMainWindow(std::chrono::milliseconds timeout) const {
  HWND found = nullptr;
  WaitUntil([&] { return (found = MainWindow()) != nullptr || !IsRunning(); }, timeout);
  return found;
}

bool ProgramUnderTest::IsRunning() const {
  return WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

SIZE_T ProgramUnderTest::PeakWorkingSet() const {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return K32GetProcessMemoryInfo(process_, &counters, sizeof counters) ? counters.PeakWorkingSetSize : 0;
}

bool ProgramUnderTest::Kill(std::chrono::milliseconds timeout) {
  TerminateProcess(process_, 0xDEAD);
  return WaitForExit(timeout).has_value();
}

std::optional<DWORD> ProgramUnderTest::WaitForExit(std::chrono::milliseconds timeout) const {
  if (WaitForSingleObject(process_, static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
    return std::nullopt;
  DWORD code = 0;
  GetExitCodeProcess(process_, &code);
  return code;
}

bool GuardExists(Edition edition) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE,
                            edition == Edition::Fs2002 ? L"Harvo4-FS2002" : L"Harvo4-FS2004");
  if (!mutex) return false;
  CloseHandle(mutex);
  return true;
}

}  // namespace ui
