/*
 * Draws a loading ring whose arc turns on a timer. Showing the widget starts the timer and hiding
 * it stops it, so a hidden spinner asks for no repaints. Each tick advances the angle, which the
 * paint handler passes to a static routine that reads no widget state.
 */
#include "ui/kit/spinner.h"

#include "ui/theme_scope.h"

#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace ui {

Spinner::Spinner(double size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_timer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Loading"));
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // 6 degrees per 16 ms tick makes a turn in 60 ticks, about a second; 354 + 6 wraps to 0.
        m_angle = std::fmod(m_angle + 6, 360);
        update();
    });
}

bool Spinner::isSpinning() const
{
    return m_timer->isActive();
}

QSize Spinner::sizeHint() const
{
    const int side = int(std::ceil(m_size));
    return { side, side };
}

void Spinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    QWidget::hideEvent(event);
}

void Spinner::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double pen = std::max(2.0, m_size / 9);
    // Inset by half the pen, since a stroke straddles its path and would otherwise leave the
    // square.
    const QRectF ring
        = QRectF(QPointF((width() - m_size) / 2, (height() - m_size) / 2), QSizeF(m_size, m_size))
              .adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    paintRing(painter, ring, pen, theme.palette.hairline, theme.palette.inkSoft, m_angle);
}

void Spinner::paintRing(QPainter &painter, const QRectF &ring, double pen, const QColor &track,
                        const QColor &arc, double angle)
{
    painter.setPen(QPen(track, pen));
    painter.drawEllipse(ring);
    painter.setPen(QPen(arc, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt takes sixteenths of a degree, counter-clockwise, so the minus sign makes a growing angle
    // turn clockwise.
    painter.drawArc(ring, int(-angle * 16), 100 * 16);
}

} // namespace ui
