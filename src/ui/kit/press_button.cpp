/*
 * Hands painting to a callback and supplies what surrounds it: cursor, press effect and size hint.
 * The theme is looked up at each paint, so the callback need not keep one.
 */
#include "ui/kit/press_button.h"

#include "ui/theme_scope.h"

#include <QPainter>

namespace ui {

PressButton::PressButton(const PressStyle &style, QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    applyPressStyle(this, style);
}

void PressButton::setPainter(Painter painter)
{
    m_painter = std::move(painter);
    update();
}

void PressButton::setPreferredSize(QSize size)
{
    m_preferred = size;
    updateGeometry();
}

QSize PressButton::sizeHint() const
{
    // A default QSize is invalid, so without a preferred size the hint is at least 44 by 44.
    if (m_preferred.isValid())
        return m_preferred;
    return QAbstractButton::sizeHint().expandedTo(QSize(44, 44));
}

void PressButton::paintEvent(QPaintEvent *)
{
    if (!m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    m_painter(painter, QRectF(rect()), themeOf(this));
}

ChoiceButton::ChoiceButton(const PressStyle &style, QWidget *parent)
    : PressButton(style, parent)
{
    // Lets setChecked() take effect; a click does not toggle it, as nextCheckState() does nothing.
    setCheckable(true);
}

} // namespace ui
