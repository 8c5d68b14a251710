/*
 * Computes where the board, its cells and its outlines lie, without drawing and without keeping
 * state. Cells are numbered row by row, index = row * 9 + column, and cellAt, cellRect and
 * houseOutline all depend on that numbering. Callers take a side from boardSquare, divide it by 9
 * and pass the result as the cell size.
 */
#include "screens/play/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace screens::play {

BoardMetrics BoardMetrics::of(core::BoardStyle style)
{
    switch (style) {
    case core::BoardStyle::clean:
        return { 10, 5, 1.5, 6 };
    case core::BoardStyle::book:
        return { 2, 5, 1.5, 6 };
    case core::BoardStyle::pixel:
        return { 0, 0, 0, 0 };
    }
    // Reached only for a value outside the enumerators above; it gives the member defaults, which
    // equal the clean style.
    return {};
}

QRectF boardSquare(QSizeF space)
{
    // A space of 400 by 360 gives a side of 360 at (20, 0); a negative width or height gives a
    // side of 0.
    const double side = std::max(0.0, std::min(space.width(), space.height()));
    return { (space.width() - side) / 2, (space.height() - side) / 2, side, side };
}

std::optional<int> cellAt(QPointF point, double cell)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(cell > 0))
        return std::nullopt;
    const double x = point.x() / cell;
    const double y = point.y() / cell;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    // Only the range check matters for huge values; keep the cast in range first.
    const double column = std::trunc(x);
    const double row = std::trunc(y);
    if (column < 0 || column >= 9 || row < 0 || row >= 9)
        return std::nullopt;
    // With cells of 40, the point (130, 45) gives x = 3.25 and y = 1.125, so column 3, row 1 and
    // index 12.
    return int(row) * 9 + int(column);
}

QRectF cellRect(int index, double cell, double inset)
{
    return { (index % 9) * cell + inset, (index / 9) * cell + inset, cell - 2 * inset,
        cell - 2 * inset };
}

QRectF houseOutline(const std::set<int> &cells, double cell)
{
    if (cells.empty())
        return {};
    // Each minimum starts at the highest index and each maximum at the lowest, so the first cell
    // replaces them all. For the top left box and cells of 40 the result is (1, 1, 118, 118).
    int minRow = 8, maxRow = 0, minCol = 8, maxCol = 0;
    for (int index : cells) {
        minRow = std::min(minRow, index / 9);
        maxRow = std::max(maxRow, index / 9);
        minCol = std::min(minCol, index % 9);
        maxCol = std::max(maxCol, index % 9);
    }
    return { minCol * cell + 1, minRow * cell + 1, (maxCol - minCol + 1) * cell - 2,
        (maxRow - minRow + 1) * cell - 2 };
}

QPainterPath continuousRect(const QRectF &rect, double radius)
{
    return continuousRect(rect, radius, radius, radius, radius);
}

QPainterPath continuousRect(const QRectF &rect, double topLeft, double topRight,
    double bottomRight, double bottomLeft)
{
    QPainterPath path;
    // Half the shorter side is the most a corner may take, so two corners on one side never
    // overlap.
    const double limit = std::min(rect.width(), rect.height()) / 2;
    if (std::max({ topLeft, topRight, bottomRight, bottomLeft }) <= 0 || limit <= 0) {
        path.addRect(rect);
        return path;
    }
    // A smoothed corner starts earlier than a circular one and meets the edges without a kink:
    // each corner is one cubic that begins 1.28 r from the corner (less when the side is short),
    // with its handles pulled in towards the corner.
    const auto reach = [limit](double r) { return std::clamp(r * 1.28, 0.0, limit); };
    const double tl = reach(topLeft), tr = reach(topRight), br = reach(bottomRight),
                 bl = reach(bottomLeft);
    // Handles sit at this fraction of the reach from the corner: about 4.6 for a reach of 12.8.
    const double k = 0.36;
    const double l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + tl, t);
    path.lineTo(r - tr, t);
    // With a reach of 0 the line above already ends in the corner, so no curve is needed.
    if (tr > 0)
        path.cubicTo(r - tr * k, t, r, t + tr * k, r, t + tr);
    path.lineTo(r, b - br);
    if (br > 0)
        path.cubicTo(r, b - br * k, r - br * k, b, r - br, b);
    path.lineTo(l + bl, b);
    if (bl > 0)
        path.cubicTo(l + bl * k, b, l, b - bl * k, l, b - bl);
    path.lineTo(l, t + tl);
    if (tl > 0)
        path.cubicTo(l, t + tl * k, l + tl * k, t, l + tl, t);
    path.closeSubpath();
    return path;
}

QRectF strokeInside(const QRectF &rect, double width)
{
    return rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
}

} // namespace screens::play
