#pragma once

#include <map>

namespace game {

// A board ripple request; a new ripple raises id.
struct Pulse
{
    int id = 0;
    // Seconds each cell waits before it pulses; cells that are not keys do not pulse.
    std::map<int, double> delays;
    // 0.3 for completed houses, 0.24 for a finished digit, 0.45 for the solved grid.
    double strength = 0;

    bool operator==(const Pulse &) const = default;
};

// The latest wrong-digit shake; cell -1 before the first.
struct Shake
{
    int cell = -1;
    int id = 0;

    bool operator==(const Shake &) const = default;
};

} // namespace game
