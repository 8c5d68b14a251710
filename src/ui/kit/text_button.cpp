/*
 * Draws a text as a button by handing the base class a painting callback. Painting and measuring
 * take the font from the same helper and the current theme, so a fitted size matches the drawn
 * text.
 */
#include "ui/kit/text_button.h"

#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace ui {

TextButton::TextButton(const QString &text, double pointSize, QFont::Weight weight,
    const PressStyle &style, QWidget *parent)
    : PressButton(style, parent)
    , m_text(text)
    , m_pointSize(pointSize)
    , m_weight(weight)
{
    setAccessibleName(text);
    setPainter([this](QPainter &painter, const QRectF &rect, const Theme &theme) {
        painter.setFont(font(theme));
        painter.setPen(theme.palette.accent);
        painter.drawText(rect, Qt::AlignCenter, m_text);
    });
}

void TextButton::fitText(QSizeF padding)
{
    m_padding = padding;
    updateGeometry();
}

QSize TextButton::sizeHint() const
{
    // Without fitText the base class decides the size.
    if (!m_padding)
        return PressButton::sizeHint();
    const QFontMetricsF metrics(font(themeOf(this)));
    // Rounded up so the text is not cut: 40.2 wide plus 16 of padding gives 57.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + m_padding->width())),
        int(std::ceil(metrics.height() + m_padding->height())));
}

} // namespace ui
