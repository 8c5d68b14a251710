/*
 * Splits a caption into at most two lines and paints them; only the first line is laid out, to
 * learn where it breaks, and the remainder is elided to the same width.
 */
#include "screens/me/two_line_caption.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <QTextLayout>

namespace me {

QStringList captionLines(const QString &text, const QFont &font, double width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(width);
    // The line's length can include the space at the break, which is why both halves are trimmed.
    const int cut = line.textLength();
    layout.endLayout();
    const QString rest = text.mid(cut).trimmed();
    if (rest.isEmpty())
        return { text };
    return { text.left(cut).trimmed(),
        QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width) };
}

void paintTwoLineCaption(
    QPainter &painter, const QRectF &box, const QString &text, const QFont &font)
{
    const double spacing = QFontMetricsF(font).lineSpacing();
    painter.setFont(font);
    double top = box.top();
    for (const QString &line : captionLines(text, font, box.width())) {
        painter.drawText(QRectF(box.left(), top, box.width(), spacing), Qt::AlignCenter, line);
        top += spacing;
    }
}

} // namespace me
