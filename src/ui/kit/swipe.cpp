/*
 * Turns the mouse events of a widget into drag and swipe signals. A left press stores the start
 * point, moves report the offset from it, and the release clears it and reports a direction. The
 * filter is a child of the widget it watches, so it is destroyed with it.
 */
#include "ui/kit/swipe.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace ui {

std::optional<SwipeDirection> swipeDirection(QPointF delta, double minimumDistance)
{
    // The length is the straight-line distance: (-12, 9) measures 15, so it passes a minimum of 15
    // and gives left.
    if (std::hypot(delta.x(), delta.y()) < minimumDistance)
        return std::nullopt;
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        return delta.x() < 0 ? SwipeDirection::left : SwipeDirection::right;
    return delta.y() < 0 ? SwipeDirection::up : SwipeDirection::down;
}

SwipeDetector::SwipeDetector(QWidget *widget, double minimumDistance)
    : QObject(widget)
    , m_minimumDistance(minimumDistance)
{
    widget->installEventFilter(this);
}

bool SwipeDetector::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_start = mouse->position();
            m_dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_start)
            break;
        const QPointF delta = static_cast<QMouseEvent *>(event)->position() - *m_start;
        // Once passed, the threshold no longer applies: moving back near the start still emits
        // dragged.
        if (!m_dragging && swipeDirection(delta, m_minimumDistance))
            m_dragging = true;
        if (m_dragging)
            Q_EMIT dragged(delta);
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_start)
            break;
        const QPointF delta = static_cast<QMouseEvent *>(event)->position() - *m_start;
        m_start.reset();
        if (const auto direction = swipeDirection(delta, m_minimumDistance)) {
            m_dragging = false;
            Q_EMIT swiped(*direction, delta);
        }
        break;
    }
    default:
        break;
    }
    // The base class returns false, so the widget still receives the events watched here.
    return QObject::eventFilter(watched, event);
}

} // namespace ui
