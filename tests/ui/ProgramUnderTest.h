#pragma once
// One run of a real tessmo_fs200x.exe, started the way Explorer would start it
// (its own folder as the working directory). A run that a test leaves behind
// is killed, so that its single-instance guard cannot leak into the next test.
#include <windows.h>

#include <chrono>
#include <optional>
#include <string>

#include "Deadline.h"
#include "Editions.h"

namespace ui {

class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(Edition edition);
  // A run of a copy of the edition's program, e.g. one in a sandbox's program
  // folder beside the files the program reads relative to its own folder.
  ProgramUnderTest(Edition edition, const std::wstring& exe);
  ~ProgramUnderTest();
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  Edition edition() const { return edition_; }
  DWORD pid() const { return pid_; }

  // The visible main window ("TMainF") of this process, or nullptr.
  HWND MainWindow() const;
  // Waits for the main window to be visible; nullptr on timeout.
  HWND WaitForMainWindow(std::chrono::milliseconds timeout = kDefaultTimeout) const;

  bool IsRunning() const;
  // The most memory the process has held at once so far (its peak working set).
  SIZE_T PeakWorkingSet() const;
  // Ends the process at once, as Task Manager does, wherever it is; returns
  // once it is gone (false when it outlives the timeout).
  bool Kill(std::chrono::milliseconds timeout = kDefaultTimeout);
  // Waits for the process to end and gives its exit code; nullopt on timeout.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout = kDefaultTimeout) const;

 private:
  Edition edition_;
  HANDLE process_{};
  DWORD pid_{};
};

// Whether the edition's single-instance guard (a named mutex) exists now.
bool GuardExists(Edition edition);

}  // namespace ui
