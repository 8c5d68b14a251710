#pragma once

#include "game/pulse.h"

#include <array>
#include <optional>
#include <vector>

namespace screens::play {

// The running keyframe tracks of the 81 cells. The session's triggers are counters it only
// raises: a track starts when its trigger changes from what was last seen, unless its no-op
// condition holds then (trigger below 1, reduce motion, and the track's own). Times are seconds on
// the board's frame clock.
class CellAnimations
{
public:
    struct Triggers
    {
        const std::vector<int> &entry;
        const std::vector<int> &pulse;
        const std::vector<int> &shake;
        const game::Pulse &ripple;
        const std::array<int, 81> &digits; // 0 for an empty cell
    };

    // What the tracks give a cell at one moment.
    struct Values
    {
        double scale = 1; // of the content, about the cell's centre
        double offset = 0; // horizontal, points
        double flash = 0; // opacity of the accent over the fill
    };

    // Takes the current triggers as seen, so nothing plays for them, and stops every track.
    void reset(const Triggers &triggers);
    // Starts the tracks whose trigger changed since the last look.
    void update(const Triggers &triggers, bool reduceMotion, double now);

    Values values(int cell, double now) const;
    bool isRunning(double now) const { return now < m_runningUntil; }

private:
    struct Cell
    {
        std::optional<double> entryStart;
        std::optional<double> pulseStart; // content
        std::optional<double> flashStart; // fill
        std::optional<double> shakeStart;
        double delay = 0;
        double strength = 0;
    };

    void extend(double until);

    std::vector<int> m_entry = std::vector<int>(81, 0);
    std::vector<int> m_pulse = std::vector<int>(81, 0);
    std::vector<int> m_shake = std::vector<int>(81, 0);
    std::array<Cell, 81> m_cells {};
    double m_runningUntil = 0;
};

} // namespace screens::play
