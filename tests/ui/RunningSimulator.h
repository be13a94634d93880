#pragma once
// The stand-in for a running Flight Simulator (stub_simulator/, given as
// --simulator=PATH): while it runs, a top-level window of the simulator's
// class "FS98MAIN" is there. Killed when the object goes, if still running.
#include <windows.h>

namespace ui {

class RunningSimulator {
 public:
  // Starts the stand-in and waits for its window.
  RunningSimulator();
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
