#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace ui {

// Fills a thin line (a divider, a rule under a bar) so that it covers whole device pixels, at
// least one across and along, wherever the painter only moves and scales: a half-point line
// shows at every scale instead of rounding to nothing where it falls between pixel centres.
// Its edges round as widgets' edges do, a line thinner than a device pixel takes the pixel under
// its middle, and either stays within the whole points around it, so that a line along a
// widget's edge lands inside the widget's own pixels. Under any other transform the line is
// filled smoothed.
// line is in the painter's coordinates, points; an empty line draws nothing.
void fillHairline(QPainter &painter, const QRectF &line, const QColor &color);

} // namespace ui
