#pragma once

#include "core/choices.h"

#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <set>

// Where things sit on the board. All sizes are points (logical pixels) in the board square's
// own coordinates, origin at its top-left corner.
namespace screens::play {

// The corner radii and insets that differ between the board styles.
struct BoardMetrics
{
    double boardRadius = 10;
    double markRadius = 5; // hover ring and selection block
    double markInset = 1.5; // hover ring and selection block, from the cell's edge
    double hintRadius = 6; // hint outline and rings

    static BoardMetrics of(core::BoardStyle style);
};

// The largest square that fits in space, centred in it.
QRectF boardSquare(QSizeF space);
// The cell under point, for cells of side cell; absent off the board, for a cell size of 0 and
// for points that are not finite. Truncation towards zero keeps a point less than one cell left
// of or above the board on column or row 0.
std::optional<int> cellAt(QPointF point, double cell);
// Cell index's square shrunk by inset on every side.
QRectF cellRect(int index, double cell, double inset = 0);
// The outline around the house of cells (the bounding rows and columns), 1 point inside it;
// empty for no cells.
QRectF houseOutline(const std::set<int> &cells, double cell);

// A rounded rectangle with continuous (smoothed) corners; radius 0 gives square corners.
QPainterPath continuousRect(const QRectF &rect, double radius);
// The same with its own radius at each corner: top left, top right, bottom right, bottom left.
QPainterPath continuousRect(const QRectF &rect, double topLeft, double topRight,
    double bottomRight, double bottomLeft);
// The rectangle to stroke so that a line of width lies wholly inside rect.
QRectF strokeInside(const QRectF &rect, double width);

} // namespace screens::play
