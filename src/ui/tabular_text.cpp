#include "ui/tabular_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace ui::TabularText {

namespace {

double slotWidth(const QFontMetricsF &metrics)
{
    double widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return widest;
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

double width(const QFont &font, QStringView text)
{
    const QFontMetricsF metrics(font);
    const double slot = slotWidth(metrics);
    double total = 0;
    for (const QChar c : text)
        total += isDigit(c) ? slot : metrics.horizontalAdvance(c);
    return total;
}

void draw(QPainter &painter, QPointF origin, QStringView text)
{
    const QFontMetricsF metrics(painter.font());
    const double slot = slotWidth(metrics);
    double x = origin.x();
    for (const QChar c : text) {
        const double advance = metrics.horizontalAdvance(c);
        if (isDigit(c)) {
            painter.drawText(QPointF(x + (slot - advance) / 2, origin.y()), QString(c));
            x += slot;
        } else {
            painter.drawText(QPointF(x, origin.y()), QString(c));
            x += advance;
        }
    }
}

void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment, QStringView text)
{
    const QFontMetricsF metrics(painter.font());
    const double w = width(painter.font(), text);
    double x = rect.left();
    if (alignment & Qt::AlignHCenter)
        x = rect.center().x() - w / 2;
    else if (alignment & Qt::AlignRight)
        x = rect.right() - w;
    double baseline = rect.top() + metrics.ascent();
    if (alignment & Qt::AlignVCenter)
        baseline = rect.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    else if (alignment & Qt::AlignBottom)
        baseline = rect.bottom() - metrics.descent();
    draw(painter, QPointF(x, baseline), text);
}

} // namespace ui::TabularText
