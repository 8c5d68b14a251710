#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <variant>

class QVariantAnimation;

namespace ui {

// A spring from 0 towards 1, given by its response (seconds for one undamped period) and its
// damping fraction (1 is critical; below 1 it overshoots and rings).
struct Spring
{
    double response = 0.55;
    double damping = 0.825;

    // Position at t seconds: 0 at t = 0, settling at 1.
    double value(double t) const;
    // Seconds until the motion stays within 0.1 % of 1; value() is exactly 1 from then on.
    double settleTime() const;
};

// Eased curves of a fixed duration in seconds.
struct Ease
{
    enum class Kind { linear, easeOut, easeInOut };
    Kind kind = Kind::easeInOut;
    double duration = 0.35;

    double value(double t) const;

    static Ease easeOut(double duration) { return { Kind::easeOut, duration }; }
    static Ease easeInOut(double duration) { return { Kind::easeInOut, duration }; }
};

using Curve = std::variant<Spring, Ease>;

double curveValue(const Curve &curve, double t);
// Seconds the curve runs.
double curveDuration(const Curve &curve);

// Calls step with the curve's value (0 → 1, a spring may overshoot) on every frame of the main
// loop, and once with 1 at the end. The animation belongs to context and ends with it; it deletes
// itself once it stops (at its end, or stopped early), so whoever keeps it holds it only through
// the guarded pointer returned.
QPointer<QVariantAnimation> animate(
    QObject *context, const Curve &curve, std::function<void(double)> step);

} // namespace ui
