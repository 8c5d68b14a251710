#include "screens/me/profile_editor_anchor.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace me {

FormAnchor::FormAnchor(QScrollArea *area, QWidget *above)
    : QObject(area)
    , m_area(area)
    , m_above(above)
{
    // The range changes once the scroll area has laid its content out anew: only then does the
    // widget stand at its final place and can the area scroll by the whole change.
    connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &FormAnchor::follow);
    above->installEventFilter(this);
}

bool FormAnchor::eventFilter(QObject *watched, QEvent *event)
{
    // Content that fits the area cannot scroll, and its range does not change: the edge is
    // taken as it is, so a later change of range does not make up for this one.
    const bool placed = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (watched == m_above && placed && m_area->verticalScrollBar()->maximum() == 0)
        m_bottom = bottom();
    return QObject::eventFilter(watched, event);
}

void FormAnchor::follow()
{
    if (!m_above || !m_area->isVisible())
        return;
    const int now = bottom();
    if (m_bottom && now != *m_bottom) {
        QScrollBar *bar = m_area->verticalScrollBar();
        bar->setValue(bar->value() + now - *m_bottom);
    }
    m_bottom = now;
}

int FormAnchor::bottom() const
{
    return m_above->y() + m_above->height();
}

} // namespace me
