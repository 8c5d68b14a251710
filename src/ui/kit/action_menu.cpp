/*
 * A menu whose actions carry a symbol name and a destructive flag as dynamic properties, from
 * which it draws their icons and picks their colour. An icon is a finished pixmap with its colour
 * baked in, so it is drawn when the entry is added and again when the palette changes or the menu
 * shows. Text colour is instead set in the style option each time that is filled.
 */
#include "ui/kit/action_menu.h"

#include "ui/symbols.h"
#include "ui/theme_scope.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionMenuItem>

namespace ui {

namespace {

const char *const symbolProperty = "tavoSymbol";
const char *const destructiveProperty = "tavoDestructive";

} // namespace

ActionMenu::ActionMenu(QWidget *parent)
    : QMenu(parent)
{ }

QAction *ActionMenu::addEntry(const QString &symbol, const QString &text, bool destructive)
{
    QAction *action = addAction(text);
    action->setProperty(symbolProperty, symbol);
    action->setProperty(destructiveProperty, destructive);
    // Comes after the properties are set, because colorOf() reads the destructive flag from the
    // action.
    action->setIcon(symbolIcon(symbol, colorOf(action), devicePixelRatioF()));
    return action;
}

QString ActionMenu::symbolOf(const QAction *action)
{
    return action->property(symbolProperty).toString();
}

bool ActionMenu::isDestructive(const QAction *action)
{
    return action->property(destructiveProperty).toBool();
}

bool ActionMenu::event(QEvent *event)
{
    // The window's chrome gives the menu its palette just before it shows.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::Show)
        drawIcons();
    return QMenu::event(event);
}

void ActionMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    // The base call fills in the option's palette, so the error colour has to go in after it.
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action))
        return;
    const QColor color = colorOf(action);
    for (const auto role : { QPalette::Text, QPalette::WindowText, QPalette::ButtonText })
        option->palette.setColor(QPalette::Active, role, color);
    // The Disabled group is left alone, so a disabled entry keeps the palette's own disabled text
    // colours.
    option->palette.setColor(QPalette::Inactive, QPalette::Text, color);
    option->palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
}

QColor ActionMenu::colorOf(const QAction *action) const
{
    if (isDestructive(action))
        return themeOf(parentWidget() ? parentWidget() : this).palette.error;
    return palette().color(QPalette::WindowText);
}

void ActionMenu::drawIcons()
{
    const auto entries = actions();
    // Actions without a symbol, such as separators or ones added by plain addAction(), keep
    // whatever icon they have.
    for (QAction *action : entries)
        if (!symbolOf(action).isEmpty())
            action->setIcon(symbolIcon(symbolOf(action), colorOf(action), devicePixelRatioF()));
}

QIcon symbolIcon(const QString &symbol, const QColor &color, double devicePixelRatio)
{
    // Sized in device pixels but painted in points: at a ratio of 2 the pixmap is 32 by 32 while
    // the symbol is still laid out in 16 by 16.
    QPixmap pixmap(QSize(16, 16) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::paint(painter, QRectF(0, 0, 16, 16), symbol, color, 14);
    return QIcon(pixmap);
}

} // namespace ui
