#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QStringView>

#include <optional>

class QPainter;

// Named symbols: every symbol name the program draws ("lock.fill", "flame", …) maps to one
// glyph of the embedded icon font.
namespace ui::Symbols {

// The glyph's code point in the icon font; absent for a name the table lacks.
std::optional<char16_t> codepoint(QStringView name);
// Every mapped name, in table order.
QStringList names();
// The icon font at a size in points (logical pixels).
QFont font(double size);
// Draws the named symbol centred in rect at size points; an unknown name draws nothing and
// gives false.
bool paint(
    QPainter &painter, const QRectF &rect, QStringView name, const QColor &color, double size);

} // namespace ui::Symbols
