#include "screens/me/themed_part.h"

#include "ui/theme_scope.h"

#include <QEvent>

namespace me {

ThemedPart::ThemedPart(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

bool ThemedPart::event(QEvent *event)
{
    if (event->type() == ui::ThemeScope::themeChangeEvent())
        updateGeometry();
    return QWidget::event(event);
}

} // namespace me
