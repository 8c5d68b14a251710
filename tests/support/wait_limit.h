#pragma once

#include <chrono>

namespace tavo_test {

// How long any wait of the tests lasts before it fails, in every layer: a condition waited for,
// a task awaited, a window shown, a child program started or ended. Generous, since it only runs
// out when a test fails, and a sanitized build on a busy machine is slow.
inline constexpr std::chrono::milliseconds waitLimit { 60'000 };
inline constexpr int waitTimeoutMs = int(waitLimit.count());

} // namespace tavo_test
