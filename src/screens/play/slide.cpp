#include "screens/play/slide.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace screens::play {

namespace {

constexpr const char *runKey = "tavoSlideRun";

int nextRun(QWidget *widget)
{
    const int run = widget->property(runKey).toInt() + 1;
    widget->setProperty(runKey, run);
    return run;
}

bool isCurrent(const QPointer<QWidget> &widget, int run)
{
    return widget && widget->property(runKey).toInt() == run;
}

} // namespace

void slide(QWidget *widget, const QRect &to, const ui::Curve &curve, std::function<void()> done)
{
    const int run = nextRun(widget);
    const QRect from = widget->geometry();
    QPointer<QWidget> guard(widget);
    QVariantAnimation *animation = ui::animate(widget, curve, [guard, run, from, to](double t) {
        if (!isCurrent(guard, run))
            return;
        auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
        guard->setGeometry(mix(from.x(), to.x()), mix(from.y(), to.y()),
            mix(from.width(), to.width()), mix(from.height(), to.height()));
    });
    if (!done)
        return;
    // After the animation's own last step, which puts the widget at `to`.
    QObject::connect(
        animation, &QAbstractAnimation::finished, widget, [guard, run, done = std::move(done)] {
            if (isCurrent(guard, run))
                done();
        });
}

void stopSlide(QWidget *widget)
{
    nextRun(widget);
}

} // namespace screens::play
