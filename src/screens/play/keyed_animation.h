#pragma once

#include "ui/kit/animation.h"

#include <functional>
#include <optional>

class QWidget;

namespace screens::play {

// Runs step(widget, value) along curve from `from` to `to` (at once, with `to`, without a curve or
// when the two are equal) as the run of the widget's property key. A newer run of the same key, or
// stopKeyed, replaces it: its steps and its done stop. done runs after the last step of a run that
// was not replaced. Steps stop, and done never runs, once the widget is gone.
void animateKeyed(QWidget *widget, const char *key, double from, double to,
    const std::optional<ui::Curve> &curve, std::function<void(QWidget *, double)> step,
    std::function<void()> done = {});
// Ends the run of key on widget where it is.
void stopKeyed(QWidget *widget, const char *key);

} // namespace screens::play
