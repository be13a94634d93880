/*
 * Polls a condition every 15 ms against a steady-clock deadline and checks it once more when the
 * time is up.
 */
#include "Deadline.h"

#include <windows.h>

namespace ui {

namespace {
constexpr DWORD kPollIntervalMs = 15;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    // A last check at the deadline, so a condition that came true during the final sleep still
    // counts.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    Sleep(kPollIntervalMs);
  }
}

bool NeverWithin(const std::function<bool()>& condition, std::chrono::milliseconds period) {
  const auto end = std::chrono::steady_clock::now() + period;
  do {
    if (condition()) return false;
    Sleep(kPollIntervalMs);
  } while (std::chrono::steady_clock::now() < end);
  // Checked once more after the period has ended.
  return !condition();
}

}  // namespace ui
