#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringList>
#include <QStringView>

#include <optional>

class QPainter;

// Named symbols: every symbol name the program draws ("lock.fill", "flame", …) maps to one
// glyph of the embedded icon font, except the numbers in a circle ("10.circle"), which the icon
// font lacks and which are drawn instead.
namespace ui::Symbols {

// Whether paint() draws something for name.
bool has(QStringView name);
// The glyph's code point in the icon font; absent for a drawn symbol and for an unknown name.
std::optional<char16_t> codepoint(QStringView name);
// Every known name: the icon font's in table order, then the drawn ones.
QStringList names();
// The icon font at a size in points (logical pixels).
QFont font(double size);
// Draws the named symbol centred in rect at size points; an unknown name draws nothing and
// gives false.
bool paint(
    QPainter &painter, const QRectF &rect, QStringView name, const QColor &color, double size);

} // namespace ui::Symbols
