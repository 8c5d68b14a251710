#pragma once

#include "ui/kit/animation.h"

class QWidget;

namespace social {

// Fades widget from how it looks now to how it will look without ever showing both: over the
// first half of curve's way a picture of the old look fades out where the widget lies, the
// widget itself drawn at opacity 0 and kept at least as tall as it was; over the second half the
// widget fades in at its new height, laid out with the page around it before its first frame. Call
// it just before changing what the widget shows. Called again while the old picture still fades, it
// lets that run carry on (what lay between is never seen); called once the new look shows, it fades
// that look out from where it is before the newest comes in. The run belongs to the widget and ends
// with it.
void fadeThrough(QWidget *widget, const ui::Curve &curve);

// Whether a fade of widget runs.
bool isFadingThrough(const QWidget *widget);

} // namespace social
