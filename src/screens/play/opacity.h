#pragma once

#include "ui/kit/animation.h"

#include <optional>

class QWidget;

namespace screens::play {

// The opacity a widget is drawn at (1 when it is not faded).
double opacityOf(const QWidget *widget);
// Draws widget (and its children) at opacity, 0-1, at once or along curve from where it is now.
// Full opacity drops the fade, so a widget at rest renders directly. The widget must carry no
// graphics effect of its own, nor lie inside a faded widget; its children's effects (press
// effects, shadows) rest while it is faded.
void setOpacity(QWidget *widget, double opacity, const std::optional<ui::Curve> &curve = {});

} // namespace screens::play
