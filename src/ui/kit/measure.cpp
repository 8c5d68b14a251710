#include "ui/kit/measure.h"

#include <QLayout>
#include <QWidget>

namespace ui {

namespace {

// Innermost first: a child's layout, once activated, invalidates the layout it lies in.
void activateLayouts(QWidget *widget)
{
    for (QObject *child : widget->children())
        if (child->isWidgetType() && !static_cast<QWidget *>(child)->isWindow())
            activateLayouts(static_cast<QWidget *>(child));
    if (QLayout *layout = widget->layout())
        layout->activate();
}

} // namespace

int heightForWidthNow(QWidget *widget, int width)
{
    activateLayouts(widget);
    return widget->hasHeightForWidth() ? widget->heightForWidth(width)
                                       : widget->sizeHint().height();
}

} // namespace ui
