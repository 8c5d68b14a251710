/*
 * Base for hand-painted widgets whose size depends on the theme: whenever the theme, parent or
 * visibility changes, it has the layout ask for sizeHint again.
 */
#include "screens/me/themed_part.h"

#include "ui/theme_scope.h"

#include <QEvent>

namespace me {

bool changesMeasure(const QEvent *event)
{
    return event->type() == ui::ThemeScope::themeChangeEvent()
        || event->type() == QEvent::ParentChange || event->type() == QEvent::Show;
}

ThemedPart::ThemedPart(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

bool ThemedPart::event(QEvent *event)
{
    if (changesMeasure(event))
        updateGeometry();
    return QWidget::event(event);
}

} // namespace me
