#pragma once

#include "ui/kit/animation.h"

#include <optional>

class QWidget;

namespace ui {

// Cross-fades widget from how it looks now to how it will look: a picture of what the window
// shows there now lies over it, above its parts, and fades out along curve, so every frame lies
// between the two looks. Call it just before changing what the widget shows; a call while one
// runs starts from the frame on screen.
void crossFade(QWidget *widget, const Curve &curve);

// Fades a widget in (opacity 0 → 1) or out (1 → 0, then hides it) along curve.
void fadeIn(QWidget *widget, const Curve &curve);
void fadeOut(QWidget *widget, const Curve &curve);

// Opens a widget's room in its layout from nothing to its full height while it fades in, so what
// lies below moves down along curve; closing runs the other way and hides the widget at the end.
// Called again midway, it turns around from where it is; asked for what is already so, it does
// nothing. Without curve it jumps there at once. Unless grows, the room is there from the start
// (or stays to the end when closing) and the widget only fades.
void reveal(QWidget *widget, bool shown, const std::optional<Curve> &curve, bool grows = true);
// Whether the last reveal of widget opens it (a widget never revealed: whether it is shown).
bool isRevealed(const QWidget *widget);

// Moves a widget in from offset (relative to its place) while fading it in.
void moveAndFadeIn(QWidget *widget, QPoint offset, const Curve &curve);

} // namespace ui
