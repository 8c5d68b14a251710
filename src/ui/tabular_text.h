#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QStringView>

class QPainter;

// Tabular figures: every digit 0–9 sits in a slot as wide as the font's widest digit, so
// counters and clocks keep their width as they change. Other characters keep their own width.
namespace ui::TabularText {

double width(const QFont &font, QStringView text);
// Draws text with the painter's font, its baseline starting at origin.
void draw(QPainter &painter, QPointF origin, QStringView text);
// Draws text with the painter's font, aligned in rect (horizontally and vertically).
void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, QStringView text);

} // namespace ui::TabularText
