#pragma once
// The stand-in for a running Flight Simulator (stub_simulator/, given as
// --simulator=PATH): while it runs, a top-level window of the simulator's
// class "FS98MAIN" is there. Killed when the object goes, if still running.
// The tool heeds only a simulator whose program lies in the folder it works
// on, so a test copies the stand-in there under the simulator's name.
#include <windows.h>

#include <string>

#include "Editions.h"

namespace ui {

class RunningSimulator {
 public:
  // Starts the stand-in (a copy of it, given by its path) and waits for its window.
  explicit RunningSimulator(const std::wstring& program = StubSimulatorPath());
  // Copies the stand-in into the folder as the edition's simulator program
  // (FS2002.exe or fs9.exe), then starts it from there.
  RunningSimulator(Edition edition, const std::wstring& folder);
  ~RunningSimulator();
  RunningSimulator(const RunningSimulator&) = delete;
  RunningSimulator& operator=(const RunningSimulator&) = delete;

  bool IsUp() const { return window_ != nullptr; }
  // Closes its window as a user would and waits until the process is gone.
  bool End();

 private:
  HWND WindowOfProcess() const;

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

}  // namespace ui
