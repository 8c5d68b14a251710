#pragma once

#include "ui/kit/animation.h"

#include <functional>
#include <optional>

class QWidget;

namespace screens::play {

// The opacity a widget is drawn at (1 when it is not faded).
double opacityOf(const QWidget *widget);
// Draws widget (and its children) at opacity, 0-1, at once or along curve from where it is now.
// Full opacity drops the fade, so a widget at rest renders directly. The widget must carry no
// graphics effect of its own, nor lie inside a faded widget; its children's effects (press
// effects, shadows) rest while it is faded. done runs once the opacity is reached (at once
// without a curve), unless a newer change has replaced this one.
void setOpacity(QWidget *widget, double opacity, const std::optional<ui::Curve> &curve = {},
    std::function<void()> done = {});

// How far below its place widget is drawn, in points (0 when it is not shifted).
double drawnOffsetOf(const QWidget *widget);
// Draws widget dy points lower than where it is laid out, at once or along curve from where it is
// drawn now; its place and its hit area stay. Shares the fade's effect, with the same limits; the
// drawing may pass the widget's edge by dy, but not its parent's.
void setDrawnOffset(QWidget *widget, double dy, const std::optional<ui::Curve> &curve = {});

} // namespace screens::play
