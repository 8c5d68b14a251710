/*
 * Lets a new animation take over from an older one without a pointer to it: each run takes the
 * next number from a counter kept as a property of the widget, and callbacks that find a different
 * number there do nothing.
 */
#include "screens/play/keyed_animation.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace screens::play {

namespace {

int nextRun(QWidget *widget, const char *key)
{
    // An unset property reads as 0, so the first run is number 1.
    const int run = widget->property(key).toInt() + 1;
    widget->setProperty(key, run);
    return run;
}

} // namespace

void animateKeyed(QWidget *widget, const char *key, double from, double to,
    const std::optional<ui::Curve> &curve, std::function<void(QWidget *, double)> step,
    std::function<void()> done)
{
    // Taken before the shortcut below, so that an instant change also retires a run still under
    // way.
    const int run = nextRun(widget, key);
    if (!curve || from == to) {
        step(widget, to);
        if (done)
            done();
        return;
    }
    QPointer<QWidget> guard(widget);
    auto current = [guard, key, run] { return guard && guard->property(key).toInt() == run; };
    QVariantAnimation *animation
        = ui::animate(widget, *curve, [current, guard, step, from, to](double t) {
              if (current())
                  step(guard, from + (to - from) * t);
          });
    if (done)
        QObject::connect(
            animation, &QAbstractAnimation::finished, widget, [current, done = std::move(done)] {
                if (current())
                    done();
            });
}

void stopKeyed(QWidget *widget, const char *key)
{
    nextRun(widget, key);
}

} // namespace screens::play
