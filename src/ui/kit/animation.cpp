/*
 * Evaluates motion curves in closed form as functions of elapsed seconds and feeds the results to
 * a callback. The curve's length is asked for first, then a Qt animation counts seconds from 0 to
 * it, and each tick maps those seconds through the curve, so no position or speed is carried
 * between frames.
 */
#include "ui/kit/animation.h"

#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

double omega(const Spring &spring)
{
    // The floor keeps a zero response from dividing by zero.
    return 2 * std::numbers::pi / std::max(spring.response, 1e-3);
}

} // namespace

double Spring::value(double t) const
{
    if (t <= 0)
        return 0;
    if (t >= settleTime())
        return 1;
    const double w0 = omega(*this);
    const double zeta = std::max(damping, 0.0);
    if (zeta < 1) {
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        return 1
            - std::exp(-zeta * w0 * t) * (std::cos(wd * t) + zeta * w0 / wd * std::sin(wd * t));
    }
    // Critical damping needs its own form: at zeta 1 both wd and r2 - r1 are zero, and the other
    // two forms would divide by them.
    if (zeta == 1)
        return 1 - std::exp(-w0 * t) * (1 + w0 * t);
    const double root = w0 * std::sqrt(zeta * zeta - 1);
    const double r1 = -zeta * w0 + root;
    const double r2 = -zeta * w0 - root;
    return 1 - (r2 * std::exp(r1 * t) - r1 * std::exp(r2 * t)) / (r2 - r1);
}

double Spring::settleTime() const
{
    const double w0 = omega(*this);
    // The lower bound keeps rate above zero for an undamped spring, which would never settle. With
    // the default spring w0 is about 11.4 and rate about 9.4, so ln 1000 / 9.4 gives roughly 0.73
    // s.
    const double zeta = std::clamp(damping, 0.05, 1.0);
    // The envelope of the motion falls below 0.1 %; slower still when overdamped.
    double rate = zeta * w0;
    if (damping > 1)
        rate = w0 * (damping - std::sqrt(damping * damping - 1));
    return std::log(1000.0) / rate + (damping >= 1 ? 1.0 / w0 : 0.0) * 2;
}

double Ease::value(double t) const
{
    if (duration <= 0 || t >= duration)
        return 1;
    if (t <= 0)
        return 0;
    const double x = t / duration;
    switch (kind) {
    case Kind::linear:
        return x;
    case Kind::easeOut:
        return 1 - (1 - x) * (1 - x) * (1 - x);
    case Kind::easeInOut:
        return x < 0.5 ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3) / 2;
    }
    return x;
}

double curveValue(const Curve &curve, double t)
{
    return std::visit([t](const auto &c) { return c.value(t); }, curve);
}

double curveDuration(const Curve &curve)
{
    if (const auto *spring = std::get_if<Spring>(&curve))
        return spring->settleTime();
    return std::get<Ease>(curve).duration;
}

QPointer<QVariantAnimation> animate(
    QObject *context, const Curve &curve, std::function<void(double)> step)
{
    auto *animation = new QVariantAnimation(context);
    const double duration = curveDuration(curve);
    // A zero-length ease still runs for 1 ms, so step gets its final 1.
    animation->setDuration(std::max(1, int(std::lround(duration * 1000))));
    animation->setStartValue(0.0);
    animation->setEndValue(duration);
    QObject::connect(animation, &QVariantAnimation::valueChanged, context,
        [curve, step](const QVariant &value) { step(curveValue(curve, value.toDouble())); });
    QObject::connect(animation, &QVariantAnimation::finished, context, [step] { step(1.0); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace ui
