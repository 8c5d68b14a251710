/*
 * Draws the sample from the back to the front: background, nine cells with their digits, then the
 * frame over the cell edges. paintStyleSwatch builds a theme on the spot from its arguments, so
 * the tile looks the same whatever theme its host widget has, and hands that theme to paintDigit
 * for the lettering. Nothing is kept between calls.
 */
#include "screens/today/style_swatch.h"

#include "ui/digit_face.h"
#include "ui/pixel_font.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace today {

namespace {

void paintDigit(QPainter &painter, const QRectF &cell, int digit, bool given, const QColor &ink,
    const ui::Theme &theme)
{
    const QString text = QString::number(digit);
    if (theme.isPixel()) {
        // Whole steps of at least 1 keep the blocks of a glyph even, while the text aims at half
        // the cell's height.
        const double pixel = std::max(1.0, std::round(cell.height() * 0.5 / ui::PixelFont::height));
        const QPointF origin(cell.center().x() - ui::PixelFont::width(text) * pixel / 2,
            cell.center().y() - ui::PixelFont::height * pixel / 2);
        ui::PixelFont::draw(painter, text, origin, pixel, ink);
        return;
    }
    const double factor = theme.style == core::BoardStyle::book ? 0.60 : 0.62;
    const QFont font = ui::DigitFace::digit(theme.style, std::max(1.0, cell.height() * factor), given);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(cell, Qt::AlignCenter, text);
}

} // namespace

void paintStyleSwatch(
    QPainter &painter, const QRectF &rect, core::BoardStyle style, ui::Tone tone, core::Tint tint)
{
    const ui::Theme theme(style, tone, tint);
    const ui::Palette &palette = theme.palette;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QPainterPath clip;
    clip.addRoundedRect(rect, 12, 12);
    painter.setClipPath(clip);
    painter.fillRect(rect, palette.background);

    const QRectF inner = rect.adjusted(8, 8, -8, -8);
    // A rect less than 16 wide or high gives 0 instead of a negative side. A tile of 98 by 92
    // leaves 82 by 76 inside, so side is 76 and a cell about 25.3.
    const double side = std::max(0.0, std::min(inner.width(), inner.height()));
    const QRectF grid(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
    const double cell = side / 3;
    for (int i = 0; i < 9; ++i) {
        const QRectF box(grid.left() + (i % 3) * cell, grid.top() + (i / 3) * cell, cell, cell);
        const int digit = swatchDigits[std::size_t(i)];
        const bool centre = i == 4;
        painter.fillRect(box, centre ? palette.accent : digit != 0 ? palette.givenFill : palette.cellFill);
        painter.setPen(QPen(palette.rule, 0.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.25, 0.25, -0.25, -0.25));
        if (digit != 0)
            paintDigit(painter, box, digit, !centre, centre ? palette.accentInk : palette.givenInk, theme);
    }
    const double border = theme.boxRuleWidth;
    painter.setPen(QPen(palette.boxRule, border));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so half the width inwards keeps the whole frame within the grid.
    painter.drawRect(grid.adjusted(border / 2, border / 2, -border / 2, -border / 2));
    painter.restore();
}

} // namespace today
