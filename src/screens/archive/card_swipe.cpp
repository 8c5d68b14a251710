#include "screens/archive/card_swipe.h"

#include "screens/archive/archive_rules.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

namespace archive {

CardSwipe::CardSwipe(QWidget *area)
    : QObject(area)
    , m_area(area)
{
    // The press may land on any child (a day cell, a button): watch them all.
    qApp->installEventFilter(this);
}

bool CardSwipe::covers(QObject *object) const
{
    if (!object->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(object);
    return widget == m_area || m_area->isAncestorOf(widget);
}

void CardSwipe::scroll(double dx, bool phased, bool gestureEnds)
{
    if (!m_gestureSpent)
        m_scrolled += dx;
    if (!m_gestureSpent && std::abs(m_scrolled) > swipeThreshold) {
        const double translation = m_scrolled;
        m_scrolled = 0;
        // A touchpad gesture turns one month however far it goes; a wheel turns one per notch.
        m_gestureSpent = phased && !gestureEnds;
        Q_EMIT swiped(QPointF(translation, 0));
    }
    if (!phased || gestureEnds) {
        if (gestureEnds)
            m_scrolled = 0;
        m_gestureSpent = false;
    }
}

bool CardSwipe::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && covers(watched)) {
            m_start = mouse->globalPosition();
            m_pressed = static_cast<QWidget *>(watched);
            m_dragging = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        if (!m_start || m_lettingGo || !covers(watched))
            break;
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF delta = mouse->globalPosition() - *m_start;
        if (!m_dragging && std::hypot(delta.x(), delta.y()) >= dragStart) {
            m_dragging = true;
            // The pressed button sees the pointer leave, so it lets go and will not click.
            if (m_pressed && m_pressed != m_area) {
                QMouseEvent away(QEvent::MouseMove, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                    Qt::NoButton, Qt::LeftButton, mouse->modifiers());
                // This filter lets this one move through, or the button would stay down and
                // click on a release over it.
                m_lettingGo = true;
                QCoreApplication::sendEvent(m_pressed, &away);
                m_lettingGo = false;
            }
        }
        if (m_dragging)
            return true; // the drag is the card's now
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_start || mouse->button() != Qt::LeftButton || !covers(watched))
            break;
        const QPointF delta = mouse->globalPosition() - *m_start;
        const bool dragged = m_dragging;
        m_start.reset();
        m_pressed = nullptr;
        m_dragging = false;
        if (dragged)
            Q_EMIT swiped(delta);
        break;
    }
    case QEvent::Wheel: {
        if (!covers(watched))
            break;
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF delta = wheel->pixelDelta().isNull() ? QPointF(wheel->angleDelta()) / 2
                                                           : QPointF(wheel->pixelDelta());
        // Vertical scrolling stays with the page.
        const bool sideways = std::abs(delta.x()) > std::abs(delta.y()) && delta.x() != 0;
        // A gesture's end often comes without movement; it still ends the gesture.
        if (wheel->phase() == Qt::ScrollEnd) {
            scroll(sideways ? delta.x() : 0, true, true);
            return sideways;
        }
        if (!sideways)
            break;
        const bool phased = wheel->phase() != Qt::NoScrollPhase;
        scroll(delta.x(), phased, false);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace archive
