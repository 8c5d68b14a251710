/*
 * Draws a 9 by 9 board from a prepared BoardFrame, without reading the game or a clock. paintBoard
 * lays the layers one over another, so that a later one covers an earlier: fills, hover and
 * selection, rules, hint rings, digits and notes, then the border. Hint marks become outlines
 * through hintRings, which works in cells, and ringStroke gives their colour and width. BoardFaces
 * holds measured fonts and a glyph cache shared by the digit and note drawing; it must be built
 * for the same style and cell size as the frame being painted.
 */
#include "screens/play/board_painter.h"

#include "screens/play/blur.h"

#include "ui/digit_face.h"
#include "ui/pixel_font.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace screens::play {

namespace {

// Device pixels per point of the surface being painted. A painter that is not active has no device
// and counts as 1.
double deviceRatio(const QPainter &painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

} // namespace

// Scales span from cells to points and pulls the edges in by kind, so that rings around the same
// cell do not share an edge. With cells of 40, a house at span (3, 0, 3, 3) covers 120 by 120
// points from (120, 0) and becomes 118 by 118 from (121, 1).
QRectF HintRing::rect(double cell) const
{
    const QRectF cells(span.x() * cell, span.y() * cell, span.width() * cell, span.height() * cell);
    switch (kind) {
    case Kind::house:
        return cells.adjusted(1, 1, -1, -1);
    case Kind::target:
        return cells.adjusted(1.25, 1.25, -1.25, -1.25);
    default:
        return cells.adjusted(1.5, 1.5, -1.5, -1.5);
    }
}

std::vector<HintRing> hintRings(const HintMarks &marks, const BoardState &state)
{
    using Kind = HintRing::Kind;
    // Cells are numbered row by row from 0, so 24 is column 6, row 2.
    const auto single = [](int cell) { return QRect(cell % 9, cell / 9, 1, 1); };
    std::vector<HintRing> rings;
    if (!marks.unitCells.empty()) {
        // The bounds start inside out, so the first cell sets all four. A box holding cells 30 to
        // 32, 39 to 41 and 48 to 50 ends with rows 3 to 5 and columns 3 to 5, which gives QRect(3,
        // 3, 3, 3).
        int minRow = 8, maxRow = 0, minCol = 8, maxCol = 0;
        for (int cell : marks.unitCells) {
            minRow = std::min(minRow, cell / 9);
            maxRow = std::max(maxRow, cell / 9);
            minCol = std::min(minCol, cell % 9);
            maxCol = std::max(maxCol, cell % 9);
        }
        rings.push_back(
            { Kind::house, QRect(minCol, minRow, maxCol - minCol + 1, maxRow - minRow + 1) });
    }
    for (int cell : marks.mistakeCells)
        rings.push_back({ Kind::mistake, single(cell) });
    for (int cell : marks.patternCells) {
        // Whether the cell holds a digit is part of the ring's kind, and so of its identity:
        // filling the cell yields a different ring, not a restyled one.
        const bool filled = state.cells[cell].digit != 0;
        rings.push_back({ filled ? Kind::patternFilled : Kind::patternEmpty, single(cell) });
    }
    for (int cell : marks.affectedCells) {
        if (!marks.patternCells.contains(cell))
            rings.push_back({ Kind::affected, single(cell) });
    }
    if (marks.targetCell)
        rings.push_back({ Kind::target, single(*marks.targetCell) });
    return rings;
}

RingStroke ringStroke(HintRing::Kind kind, const ui::Palette &palette)
{
    // Multiplies the colour's own alpha instead of replacing it: a palette colour of alpha 0.8
    // faded by 0.5 ends at 0.4.
    const auto faded = [](QColor color, double opacity) {
        color.setAlphaF(float(color.alphaF() * opacity));
        return color;
    };
    switch (kind) {
    case HintRing::Kind::house:
        return { faded(palette.accent, 0.55), 2, false };
    case HintRing::Kind::mistake:
        return { palette.error, 2.2, false };
    case HintRing::Kind::patternEmpty:
        return { palette.accent, 2.0, false };
    case HintRing::Kind::patternFilled:
        return { faded(palette.accent, 0.65), 1.5, false };
    case HintRing::Kind::affected:
        return { faded(palette.error, 0.75), 1.75, true };
    case HintRing::Kind::target:
        return { palette.accent, 2.5, false };
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind lacks a stroke.
    return {};
}

namespace {

// Measures the font and lays out the digits 1 to 9 once. Slot 0 stays empty, so that a digit is
// its own index.
BoardFaces::Face makeFace(const QFont &font)
{
    BoardFaces::Face face;
    face.font = font;
    const QFontMetricsF metrics(font);
    face.capHeight = metrics.capHeight();
    face.ascent = metrics.ascent();
    for (int digit = 1; digit <= 9; ++digit) {
        const QString text = QString::number(digit);
        face.advances[digit] = metrics.horizontalAdvance(text);
        face.digits[digit] = QStaticText(text);
        face.digits[digit].setTextFormat(Qt::PlainText);
        face.digits[digit].setPerformanceHint(QStaticText::AggressiveCaching);
        // Laid out last, once the text format and the caching hint are set, and with the same font
        // that later draws it.
        face.digits[digit].prepare(QTransform(), font);
    }
    return face;
}

// The digit's font size as a share of the cell: a cell of 50 points gives 30 for book and 31 for
// the other styles.
double digitFactor(core::BoardStyle style)
{
    return style == core::BoardStyle::book ? 0.60 : 0.62;
}

} // namespace

// Every size is held at 1 or more, so a tiny board still asks for a usable font. The pixel side is
// rounded down to whole points, which keeps the blocks of a pixel digit equal in size.
BoardFaces::BoardFaces(core::BoardStyle style, double cell)
    : m_style(style)
    , m_cell(cell)
    , m_given(makeFace(ui::DigitFace::digit(style, std::max(1.0, cell * digitFactor(style)), true)))
    , m_user(makeFace(ui::DigitFace::digit(style, std::max(1.0, cell * digitFactor(style)), false)))
    , m_note(makeFace(ui::DigitFace::note(style, std::max(1.0, cell * 0.24))))
    , m_pixel(std::max(1.0, std::floor(cell * 0.62 / ui::PixelFont::height)))
{ }

// Copies a cached picture of the digit, drawing it first if this face, colour and pixel ratio have
// not been asked for before. The painter's transform and opacity act on the copy, so neither
// belongs in the key.
void BoardFaces::drawDigit(
    QPainter &painter, const Face &face, int digit, QPointF topLeft, const QColor &color) const
{
    const double ratio = deviceRatio(painter);
    // The face is told by its address, so face must be the reference that digit() or note()
    // returned; a copy of a given or user face would be filed as a note.
    const quint64 which = &face == &m_given ? 0 : &face == &m_user ? 1 : 2;
    // The fields do not overlap: colour in bits 0 to 31, face in 32 and 33, digit in 36 to 39, and
    // the ratio in hundredths from bit 40. A ratio of 1.5 is stored as 150.
    const quint64 key = quint64(color.rgba()) | which << 32 | quint64(digit) << 36
        | quint64(std::lround(ratio * 100) & 0xFFFF) << 40;
    constexpr double margin = 2; // room for antialiased edges
    auto found = m_glyphs.constFind(key);
    if (found == m_glyphs.constEnd()) {
        const QFontMetricsF metrics(face.font);
        const QSizeF size(face.advances[digit] + 2 * margin, metrics.height() + 2 * margin);
        // The pixmap is sized in device pixels, but once its ratio is set the drawing below is in
        // points.
        QPixmap glyph((size * ratio).toSize());
        glyph.setDevicePixelRatio(ratio);
        glyph.fill(Qt::transparent);
        QPainter text(&glyph);
        text.setRenderHint(QPainter::TextAntialiasing);
        text.setFont(face.font);
        text.setPen(color);
        text.drawStaticText(QPointF(margin, margin), face.digits[digit]);
        // Painting has to end before the pixmap is copied into the cache.
        text.end();
        found = m_glyphs.insert(key, glyph);
    }
    // Moved back by the margin, so that the text box, not the padded pixmap, starts at topLeft.
    painter.drawPixmap(topLeft - QPointF(margin, margin), *found);
}

namespace {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

// The corner cells of the board share its rounded corners.
QPainterPath cellShape(int index, double cell, double radius)
{
    const QRectF rect = cellRect(index, cell);
    QPainterPath path;
    // The radii go clockwise from the top left, which is why 80, the bottom right, comes before
    // 72, the bottom left.
    switch (index) {
    case 0:
        return continuousRect(rect, radius, 0, 0, 0);
    case 8:
        return continuousRect(rect, 0, radius, 0, 0);
    case 80:
        return continuousRect(rect, 0, 0, radius, 0);
    case 72:
        return continuousRect(rect, 0, 0, 0, radius);
    default:
        path.addRect(rect);
        return path;
    }
}

bool isCorner(int index)
{
    return index == 0 || index == 8 || index == 72 || index == 80;
}

// Fills the cells in two passes: square ones with hard edges, then the four rounded corners with
// smoothing. The flash is a second, translucent coat of the accent over the fill. Smoothing is
// left on when this returns.
void drawFills(QPainter &painter, const BoardFrame &frame, double cell, double radius,
    const ui::Palette &palette)
{
    // Square cells meet without seams only when their edges are not smoothed.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 81; ++i) {
        // With a radius, a square fill here would show outside the rounded corner, so these cells
        // wait for the second pass. Without one they are filled here like the rest.
        if (isCorner(i) && radius > 0)
            continue;
        const CellLook &look = frame.cells[i];
        painter.fillRect(cellRect(i, cell), look.fill);
        if (look.flash > 0)
            painter.fillRect(cellRect(i, cell), withOpacity(palette.accent, look.flash));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (radius <= 0)
        return;
    for (int i : { 0, 8, 72, 80 }) {
        const CellLook &look = frame.cells[i];
        const QPainterPath shape = cellShape(i, cell, radius);
        painter.fillPath(shape, look.fill);
        if (look.flash > 0)
            painter.fillPath(shape, withOpacity(palette.accent, look.flash));
    }
}

void strokeInsideRect(QPainter &painter, const QRectF &rect, double radius, const QColor &color,
    double width, bool dashed = false)
{
    QPen pen(color, width);
    pen.setJoinStyle(Qt::MiterJoin);
    if (dashed) {
        pen.setCapStyle(Qt::FlatCap);
        // Qt counts dashes in pen widths, so dividing by the width gives lengths in points: at
        // width 1.75 the dash is 4 / 1.75 units, which is 4 points again. The flat cap matters
        // too, as other caps would lengthen each dash into its gap.
        pen.setDashPattern({ 4 / width, 3 / width });
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The path runs along the middle of the stroke, so its radius is smaller by half the width: an
    // outer radius of 8 with a stroke of 2 uses 7. It stops at 0 for strokes wider than the corner
    // allows.
    painter.drawPath(continuousRect(strokeInside(rect, width), std::max(0.0, radius - width / 2)));
}

// Painted before the rules and the contents, so the solid selection block stays beneath them. The
// selection comes as a rectangle and not a cell index because it can lie between two cells while
// it moves.
void drawMarks(QPainter &painter, const BoardFrame &frame, double cell, const BoardMetrics &metrics,
    const ui::Palette &palette)
{
    if (frame.hover) {
        strokeInsideRect(painter, cellRect(*frame.hover, cell, metrics.markInset),
            metrics.markRadius, withOpacity(palette.accent, 0.5), 1.5);
    }
    if (frame.selection) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(frame.selectionColor);
        painter.drawPath(continuousRect(*frame.selection, metrics.markRadius));
    }
}

// A line's centre on the device's pixel grid, so that the rules stay crisp.
double snapped(double position, double width, double ratio)
{
    // An odd width in device pixels needs its centre on a half pixel, an even one on a whole
    // pixel. At ratio 1, position 50.3 and width 1 give 50.5, and the line fills 50 to 51; width 2
    // gives 50, and it fills 49 to 51.
    const double device = std::round(position * ratio);
    const bool odd = int(std::lround(width * ratio)) % 2 == 1;
    return (device + (odd ? 0.5 : 0)) / ratio;
}

void drawGridLines(QPainter &painter, double side, const ui::Theme &theme)
{
    // Rules are axis-aligned: filled as thin rectangles, which costs far less than stroking.
    const double ratio = deviceRatio(painter);
    const double step = side / 9;
    for (bool heavy : { false, true }) {
        const double width = heavy ? theme.boxRuleWidth : theme.ruleWidth;
        const QColor &color = heavy ? theme.palette.boxRule : theme.palette.rule;
        for (int i = 1; i < 9; ++i) {
            if ((i % 3 == 0) != heavy)
                continue;
            const double at = snapped(i * step, width, ratio) - width / 2;
            painter.fillRect(QRectF(at, 0, width, side), color);
            painter.fillRect(QRectF(0, at, side, width), color);
        }
    }
}

void drawHintLayer(QPainter &painter, const BoardFrame &frame, double cell,
    const BoardMetrics &metrics, const ui::Palette &palette)
{
    // Rings are drawn in the order given, later ones on top. A ring's fade multiplies the alpha
    // its kind already has.
    for (const BoardFrame::Ring &ring : frame.rings) {
        if (ring.opacity <= 0)
            continue;
        const RingStroke stroke = ringStroke(ring.ring.kind, palette);
        strokeInsideRect(painter, ring.ring.rect(cell), metrics.hintRadius,
            withOpacity(stroke.color, ring.opacity), stroke.width, stroke.dashed);
    }
}

// Centres one digit in the cell, either as pixel blocks or as a cached glyph of the given or user
// face.
void drawDigit(QPainter &painter, const QRectF &rect, int digit, bool given, const QColor &ink,
    const BoardFaces &faces)
{
    if (faces.style() == core::BoardStyle::pixel) {
        const double pixel = faces.pixel();
        // Half of a block 5 pixels wide and 7 high is taken off the centre: for centre (25, 25)
        // and a pixel of 4 the origin is (15, 11). Rounding puts the blocks on whole points.
        const QPointF origin(std::round(rect.center().x() - 2.5 * pixel),
            std::round(rect.center().y() - 3.5 * pixel));
        ui::PixelFont::draw(painter, QString::number(digit), origin, pixel, ink);
        return;
    }
    const BoardFaces::Face &face = faces.digit(given);
    const double drop = faces.style() == core::BoardStyle::book ? rect.height() * 0.02 : 0;
    // Figures are centred on their cap height, which sits them optically in the middle.
    const double ascent = face.ascent;
    // The text box's top is the baseline less the ascent, and the baseline lies half a cap height
    // below the centre. With centre 25, cap height 22 and ascent 30, the top is 6 and the baseline
    // 36, so the figure fills 14 to 36. Book digits sit 2% of the cell lower.
    const QPointF topLeft(rect.center().x() - face.advances[digit] / 2,
        rect.center().y() + face.capHeight / 2 - ascent + drop);
    faces.drawDigit(painter, face, digit, topLeft, ink);
}

// Lays the notes out in a 3 by 3 grid with a fixed place for each digit, so a missing note leaves
// a gap. Each note is drawn as disc, digit, then strike, so the bar crosses the digit.
void drawNotes(QPainter &painter, const QRectF &rect, const CellInputs &cell,
    const BoardFaces &faces, const ui::Palette &palette)
{
    const double third = rect.width() / 3;
    const BoardFaces::Face &face = faces.note();
    const double ascent = face.ascent;
    for (int n : engine::Board::digits(cell.notes)) {
        const NoteMark mark = noteMark(n, cell, palette);
        // Digit 6 goes to column 5 % 3 = 2 and row 5 / 3 = 1, the right end of the middle row.
        const QRectF slot(
            rect.left() + (n - 1) % 3 * third, rect.top() + (n - 1) / 3 * third, third, third);
        const double side = third * 0.82;
        const QRectF square(slot.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        if (mark.circle) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(*mark.circle);
            painter.drawEllipse(square);
        }
        faces.drawDigit(painter, face, n,
            QPointF(square.center().x() - face.advances[n] / 2,
                square.center().y() + face.capHeight / 2 - ascent),
            mark.ink);
        if (mark.struck) {
            const double length = third * 0.72;
            // A cell of 50 points gives a bar 1.6 thick; small cells stop at 1.1 so that the bar
            // stays visible.
            const double thickness = std::max(rect.width() * 0.032, 1.1);
            painter.save();
            painter.translate(square.center());
            painter.rotate(-45);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.error);
            painter.drawRoundedRect(QRectF(-length / 2, -thickness / 2, length, thickness),
                thickness / 2, thickness / 2);
            painter.restore();
        }
    }
}

// Runs draw with the painter scaled by scale about the centre of rect and moved offset points
// to the right.
template <typename Draw>
void transformed(QPainter &painter, const QRectF &rect, double scale, double offset, Draw draw)
{
    // A cell at rest has exactly these values, so it skips the save and restore.
    if (scale == 1 && offset == 0) {
        draw();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Read from the last call to the first: the centre goes to the origin, is scaled there, then
    // goes back with the offset added. With centre 25, scale 1.1 and offset 3, an edge at 0 lands
    // at 25 + 3 - 27.5 = 0.5.
    painter.translate(rect.center().x() + offset, rect.center().y());
    painter.scale(scale, scale);
    painter.translate(-rect.center());
    draw();
    painter.restore();
}

// Draws digits and notes, then the previews over them. frame.state must be set.
void drawCellContents(QPainter &painter, const BoardFrame &frame, double cell,
    const BoardFaces &faces, const ui::Palette &palette)
{
    for (int i = 0; i < 81; ++i) {
        const CellInputs &inputs = frame.state->cells[i];
        // A preview digit replaces the notes; it comes from the frame's previews.
        if (inputs.digit == 0 && (inputs.hintPreviewDigit || !showsNotes(inputs)))
            continue;
        const CellLook &look = frame.cells[i];
        const QRectF rect = cellRect(i, cell);
        transformed(painter, rect, look.scale, look.offset, [&] {
            if (inputs.digit != 0)
                drawDigit(painter, rect, inputs.digit, inputs.isGiven, look.ink, faces);
            else
                drawNotes(painter, rect, inputs, faces, palette);
        });
    }
    for (const BoardFrame::Preview &preview : frame.previews) {
        if (preview.opacity <= 0)
            continue;
        const CellLook &look = frame.cells[preview.cell];
        const QRectF rect = cellRect(preview.cell, cell);
        // Faded by the painter: the glyphs are kept per ink, and this opacity changes by frame.
        painter.save();
        // Multiplied into the current opacity, so that a preview also follows the fade of the
        // whole contents.
        painter.setOpacity(painter.opacity() * preview.opacity);
        transformed(painter, rect, look.scale * preview.scale, look.offset,
            [&] { drawDigit(painter, rect, preview.digit, false, preview.ink, faces); });
        painter.restore();
    }
}

// The contents drawn sharp into a layer of the board's size, blurred by radius device pixels and
// laid down. The layer is made again for every frame: the blur only runs while the contents fade.
void drawBlurredContents(QPainter &painter, const BoardFrame &frame, double cell,
    const BoardFaces &faces, const ui::Palette &palette, int radius)
{
    // The layer is made in device pixels and drawn in points, so that the blur works at full
    // resolution.
    const double ratio = deviceRatio(painter);
    QImage layer(QSizeF(frame.side * ratio, frame.side * ratio).toSize(),
        QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter sharp(&layer);
    // A new painter starts with default hints, so the smoothing is copied over.
    sharp.setRenderHints(painter.renderHints());
    drawCellContents(sharp, frame, cell, faces, palette);
    sharp.end();
    QImage soft = blurred(layer, radius);
    // Set again on the result, so that it is laid down at the board's size in points. The
    // painter's opacity fades the finished layer as one picture.
    soft.setDevicePixelRatio(ratio);
    painter.drawImage(QPointF(0, 0), soft);
}

void drawContents(QPainter &painter, const BoardFrame &frame, double cell, const BoardFaces &faces,
    const ui::Palette &palette)
{
    if (frame.contentOpacity <= 0)
        return;
    painter.save();
    painter.setOpacity(frame.contentOpacity);
    // In device pixels: a blur that rounds to none is drawn straight.
    const int radius = int(std::lround(frame.contentBlur * deviceRatio(painter)));
    if (radius > 0)
        drawBlurredContents(painter, frame, cell, faces, palette, radius);
    else
        drawCellContents(painter, frame, cell, faces, palette);
    painter.restore();
}

} // namespace

// The caller moves the painter to the board's corner first. Changes to the painter's state are
// undone on return.
void paintBoard(
    QPainter &painter, const BoardFrame &frame, const BoardFaces &faces, const ui::Theme &theme)
{
    const BoardMetrics metrics = BoardMetrics::of(theme.style);
    const double cell = frame.side / 9;
    const QRectF square(0, 0, frame.side, frame.side);
    painter.save();
    drawFills(painter, frame, cell, metrics.boardRadius, theme.palette);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    drawMarks(painter, frame, cell, metrics, theme.palette);
    drawGridLines(painter, frame.side, theme);
    drawHintLayer(painter, frame, cell, metrics, theme.palette);
    drawContents(painter, frame, cell, faces, theme.palette);
    // Last, so that the border covers the outer ends of the rules and the edges of the fills.
    strokeInsideRect(
        painter, square, metrics.boardRadius, theme.palette.boxRule, theme.boxRuleWidth);
    painter.restore();
}

} // namespace screens::play
