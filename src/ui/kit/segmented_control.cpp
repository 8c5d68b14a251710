/*
 * Shows a row of equally wide text segments and keeps the index of the chosen one. A mouse release
 * and the arrow keys both end in setCurrentIndex, which checks the index, repaints and emits.
 * Drawing and hit testing share segmentRect, so what is seen is what is clicked.
 */
#include "ui/kit/segmented_control.h"

#include "ui/theme_scope.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

SegmentedControl::SegmentedControl(const QStringList &segments, QWidget *parent)
    : QWidget(parent)
    , m_segments(segments)
{
    // A click picks a segment without taking focus, so the ring shows only for the keyboard.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedControl::setCurrentIndex(int index)
{
    // The range check also serves the callers here: segmentAt gives -1 for a miss, and an arrow at
    // either end asks for -1 or count().
    if (index < 0 || index >= count() || index == m_current)
        return;
    m_current = index;
    update();
    Q_EMIT currentIndexChanged(index);
}

void SegmentedControl::setSegments(const QStringList &segments)
{
    if (segments == m_segments)
        return;
    m_segments = segments;
    updateGeometry();
    update();
    // Written out rather than left to setCurrentIndex, which refuses 0 for an empty list. Going
    // from four segments with index 3 to two picks 0 and emits; an empty list with index 0 stays
    // silent.
    if (m_current >= count() && m_current != 0) {
        m_current = 0;
        Q_EMIT currentIndexChanged(0);
    }
}

QRectF SegmentedControl::segmentRect(int index) const
{
    // A fractional width leaves no spare pixels at the right; the max avoids dividing by zero
    // without segments.
    const double w = double(width()) / std::max(1, count());
    return { index * w, 0, w, double(height()) };
}

int SegmentedControl::segmentAt(QPointF point) const
{
    // QRectF::contains counts the edges in, so a point on a shared border goes to the left
    // segment.
    for (int i = 0; i < count(); ++i)
        if (segmentRect(i).contains(point))
            return i;
    return -1;
}

QSize SegmentedControl::sizeHint() const
{
    const QFontMetricsF metrics(themeOf(this).uiFont(13, QFont::Medium));
    double widest = 0;
    for (const QString &segment : m_segments)
        widest = std::max(widest, metrics.horizontalAdvance(segment));
    // Each segment gets the widest one's room, as they are drawn equally wide: a widest text of
    // 56.3 among three gives ceil(80.3 * 3) = 241.
    return { int(std::ceil((widest + 24) * std::max(1, count()))), 32 };
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent *event)
{
    setCurrentIndex(segmentAt(event->position()));
}

void SegmentedControl::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Left)
        setCurrentIndex(m_current - 1);
    else if (event->key() == Qt::Key_Right)
        setCurrentIndex(m_current + 1);
    else
        QWidget::keyPressEvent(event);
}

void SegmentedControl::paintEvent(QPaintEvent *)
{
    const Theme &theme = themeOf(this);
    const Palette &p = theme.palette;
    const double radius = theme.isPixel() ? 2 : 8;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(p.surfaceHigh);
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    const QFont font = theme.uiFont(13, QFont::Medium);
    for (int i = 0; i < count(); ++i) {
        const QRectF r = segmentRect(i);
        if (i == m_current) {
            painter.setPen(QPen(p.hairline, 0.5));
            painter.setBrush(p.surface);
            painter.drawRoundedRect(r.adjusted(2, 2, -2, -2), radius - 1, radius - 1);
        }
        painter.setFont(font);
        painter.setPen(i == m_current ? p.ink : p.inkSoft);
        painter.drawText(r, Qt::AlignCenter, m_segments[i]);
    }
    if (hasFocus()) {
        painter.setPen(QPen(p.accent, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the ring isn't cut at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    }
}

} // namespace ui
