#include "screens/me/profile_editor_anchor.h"

#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

namespace me {

FormAnchor::FormAnchor(QScrollArea *area, QWidget *above)
    : QObject(area)
    , m_area(area)
    , m_above(above)
{
    above->installEventFilter(this);
}

bool FormAnchor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_above || event->type() != QEvent::Resize || !m_area->isVisible())
        return QObject::eventFilter(watched, event);
    const auto *resize = static_cast<const QResizeEvent *>(event);
    const QSize before = resize->oldSize();
    const int change = resize->size().height() - before.height();
    // Only a new height at the same width comes from the look: a new width (the first layout, a
    // resized window) lays the whole page out anew.
    if (before.isValid() && before.width() == resize->size().width() && change != 0) {
        QScrollBar *bar = m_area->verticalScrollBar();
        // The content grew with the widget, but the area widens its range only once it lays the
        // content out: until then the range must already hold the new place.
        bar->setMaximum(std::max(bar->maximum(), bar->value() + change));
        bar->setValue(bar->value() + change);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace me
