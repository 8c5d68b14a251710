#pragma once

#include "ui/kit/animation.h"

#include <QRect>

#include <functional>

class QWidget;

namespace screens::play {

// Moves widget from its geometry now to `to` along curve. A later slide or stopSlide of the same
// widget replaces this one; done runs once the slide has ended, unless it was replaced.
void slide(
    QWidget *widget, const QRect &to, const ui::Curve &curve, std::function<void()> done = {});
// Ends any slide of widget where it is, without its done.
void stopSlide(QWidget *widget);

} // namespace screens::play
