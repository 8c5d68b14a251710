#include "ui/kit/window_chrome.h"

#include "ui/theme_scope.h"

#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

void paintAs(QWidget *widget, const QPalette &palette, const QFont &font)
{
    widget->setPalette(palette);
    widget->setFont(font);
}

} // namespace

void applyChrome(QWidget *widget, const Theme &theme)
{
    QPalette palette = qtPalette(theme);
    // Menus lie on the raised surface; the bar is part of the page.
    QPalette menuPalette = palette;
    for (const auto group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        menuPalette.setColor(group, QPalette::Window, theme.palette.surface);
        menuPalette.setColor(group, QPalette::Base, theme.palette.surface);
    }
    const QFont font = theme.uiFont(13);
    paintAs(widget, qobject_cast<QMenu *>(widget) ? menuPalette : palette, font);
    const auto menus = widget->findChildren<QMenu *>();
    for (QMenu *menu : menus)
        paintAs(menu, menuPalette, font);
}

QPoint popupPosition(QSize popup, const QRect &anchor, const QRect &bounds)
{
    int x = anchor.left();
    int y = anchor.bottom() + 1;
    if (x + popup.width() > bounds.right() + 1)
        x = bounds.right() + 1 - popup.width();
    if (y + popup.height() > bounds.bottom() + 1 && anchor.top() - popup.height() >= bounds.top())
        y = anchor.top() - popup.height();
    return { std::max(x, bounds.left()), std::max(y, bounds.top()) };
}

void popUp(QMenu *menu, QWidget *anchor)
{
    applyChrome(menu, themeOf(anchor));
    menu->ensurePolished();
    menu->adjustSize();
    QWidget *window = anchor->window();
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    menu->popup(popupPosition(menu->sizeHint(), at, bounds));
}

} // namespace ui
