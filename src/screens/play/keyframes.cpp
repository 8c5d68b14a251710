/*
 * Evaluates keyframe tracks as a function of time alone and builds the tracks of a cell.
 * Track::value() walks the keyframes, using up time as it goes, and asks progress() how far the
 * current one has come. No playback state is kept, so a track can be read at any moment and in any
 * order.
 */
#include "screens/play/keyframes.h"

#include <algorithm>

namespace screens::play {

namespace {

// A smooth cubic between its end points, level at both ends.
double smoothCubic(double x)
{
    return x * x * (3 - 2 * x);
}

double progress(const Keyframe &frame, double t)
{
    // Catches zero durations too, which would divide by zero below.
    if (frame.duration <= 0 || t >= frame.duration)
        return 1;
    const double x = std::max(0.0, t / frame.duration);
    switch (frame.kind) {
    case Keyframe::Kind::move:
        return 1;
    case Keyframe::Kind::linear:
        return x;
    case Keyframe::Kind::cubic:
        return smoothCubic(x);
    case Keyframe::Kind::spring: {
        // A spring slower than its keyframe is stretched to land on the target in time.
        const double end = frame.spring.value(frame.duration);
        // Dividing by the end value makes progress reach 1 on time: a spring that only gets to 0.8
        // is scaled by 1.25.
        return end > 0.5 ? frame.spring.value(t) / end : frame.spring.value(t);
    }
    }
    return x;
}

} // namespace

double Track::value(double t) const
{
    if (t < 0 || keyframes.empty())
        return rest;
    double from = rest;
    for (const Keyframe &frame : keyframes) {
        // A move has no duration, so it never matches here and only sets the next starting value.
        // For fillPulseTrack(0.1, 1) at 0.17, the wait uses up 0.1 and leaves 0.07 of the 0.14
        // rise, which gives 0.5.
        if (t < frame.duration)
            return from + (frame.target - from) * progress(frame, t);
        t -= frame.duration;
        from = frame.target;
    }
    return from;
}

double Track::duration() const
{
    double total = 0;
    for (const Keyframe &frame : keyframes)
        total += frame.duration;
    return total;
}

Track entryPopTrack()
{
    return { 1, { Keyframe::move(0.84), Keyframe::springTo(1.0, 0.22, { 0.2, 0.86 }) } };
}

Track contentPulseTrack(double delay)
{
    Track track { 1, {} };
    track.keyframes.push_back(delay > 0 ? Keyframe::linear(1.0, delay) : Keyframe::move(0.88));
    track.keyframes.push_back(Keyframe::cubic(1.06, 0.16));
    track.keyframes.push_back(Keyframe::springTo(1.0, 0.34, { 0.3, 0.9 }));
    return track;
}

Track shakeTrack()
{
    return { 0,
        { Keyframe::linear(-2.5, 0.05), Keyframe::linear(2.5, 0.07), Keyframe::linear(-1.2, 0.06),
            Keyframe::springTo(0, 0.18, { 0.5, 1.0 }) } };
}

Track fillPulseTrack(double delay, double strength)
{
    Track track { 0, {} };
    track.keyframes.push_back(delay > 0 ? Keyframe::linear(0, delay) : Keyframe::move(0));
    track.keyframes.push_back(Keyframe::cubic(strength, 0.14));
    track.keyframes.push_back(Keyframe::cubic(0, 0.5));
    return track;
}

} // namespace screens::play
