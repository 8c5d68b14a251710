#pragma once

#include "ui/kit/animation.h"

class QWidget;

namespace ui {

// Cross-fades widget from how it looks now to how it will look: a snapshot taken now lies over
// it and fades out along curve. Call it just before changing what the widget shows.
void crossFade(QWidget *widget, const Curve &curve);

// Fades a widget in (opacity 0 → 1) or out (1 → 0, then hides it) along curve.
void fadeIn(QWidget *widget, const Curve &curve);
void fadeOut(QWidget *widget, const Curve &curve);

// Moves a widget in from offset (relative to its place) while fading it in.
void moveAndFadeIn(QWidget *widget, QPoint offset, const Curve &curve);

} // namespace ui
