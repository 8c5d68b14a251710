#pragma once

#include "ui/kit/animation.h"

#include <vector>

// Keyframe tracks: a value that starts at rest and runs through keyframes in order, each from
// the value reached so far to its own target. Times are seconds since the track started.
namespace screens::play {

struct Keyframe
{
    enum class Kind { move, linear, cubic, spring };

    Kind kind = Kind::linear;
    double target = 0;
    double duration = 0; // a move takes none
    ui::Spring spring {}; // spring keyframes only

    static Keyframe move(double target) { return { Kind::move, target, 0, {} }; }
    static Keyframe linear(double target, double duration)
    {
        return { Kind::linear, target, duration, {} };
    }
    static Keyframe cubic(double target, double duration)
    {
        return { Kind::cubic, target, duration, {} };
    }
    static Keyframe springTo(double target, double duration, ui::Spring spring)
    {
        return { Kind::spring, target, duration, spring };
    }
};

struct Track
{
    double rest = 0;
    std::vector<Keyframe> keyframes;

    // rest before 0; the last target from duration() on.
    double value(double t) const;
    double duration() const;
};

// The four tracks of a cell. A delay above 0 holds the value at 1 (or 0) before the pulse.
Track entryPopTrack(); // content scale
Track contentPulseTrack(double delay); // content scale
Track shakeTrack(); // horizontal offset of the content, points
Track fillPulseTrack(double delay, double strength); // opacity of the accent over the fill

} // namespace screens::play
