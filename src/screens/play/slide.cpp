#include "screens/play/slide.h"

#include "screens/play/keyed_animation.h"

#include <QWidget>

#include <cmath>

namespace screens::play {

namespace {

constexpr const char *runKey = "tavoSlideRun";

} // namespace

void slide(QWidget *widget, const QRect &to, const ui::Curve &curve, std::function<void()> done)
{
    const QRect from = widget->geometry();
    // done comes after the run's own last step, which puts the widget at `to`.
    animateKeyed(widget, runKey, 0, 1, curve,
        [from, to](QWidget *moving, double t) {
            auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
            moving->setGeometry(mix(from.x(), to.x()), mix(from.y(), to.y()),
                mix(from.width(), to.width()), mix(from.height(), to.height()));
        },
        std::move(done));
}

void stopSlide(QWidget *widget)
{
    stopKeyed(widget, runKey);
}

} // namespace screens::play
