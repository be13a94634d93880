#pragma once
// Everything the UI tests wait for is polled against a deadline: Wine starts a
// process in anything from a fraction of a second to several seconds, so a
// fixed sleep would be either flaky or slow.
#include <chrono>
#include <functional>

namespace ui {

using namespace std::chrono_literals;

// Long enough for a cold Wine process start on a loaded 2-core CI machine.
constexpr std::chrono::milliseconds kDefaultTimeout = 10s;

// Polls `condition` until it holds or `timeout` has passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultTimeout);

// Polls for the whole of `period` and returns true if `condition` never held.
// Only for checking that something does NOT happen, where no event marks the end.
bool NeverWithin(const std::function<bool()>& condition, std::chrono::milliseconds period);

}  // namespace ui
