#include "ui/kit/window_chrome.h"

#include "ui/color.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// The weakest blend of a menu's text into its ground that still shows as a line: a contrast of
// at least 1.6 against the ground, whatever the look.
QColor separatorColor(const QColor &ground, const QColor &text)
{
    constexpr double leastContrast = 1.6;
    for (double amount = 0.2; amount < 0.6; amount += 0.02) {
        const QColor line = mix(ground, text, amount);
        if (contrast(line, ground) >= leastContrast)
            return line;
    }
    return mix(ground, text, 0.6);
}

// The platform style draws a menu's check box and separators in shades of the menu's own colour:
// on a dark menu they all but disappear. Ours draws the box in the menu's text colour, filled
// with the highlight when on, and the separators in a blend of the text into the ground.
class MenuStyle : public QProxyStyle
{
public:
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element != CE_MenuItem || !item
            || item->menuItemType != QStyleOptionMenuItem::Separator) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        const QColor ground = item->palette.color(QPalette::Active, QPalette::Window);
        const QColor text = item->palette.color(QPalette::Active, QPalette::Text);
        const int margin = pixelMetric(PM_MenuHMargin, option, widget) + 5;
        const int y = item->rect.center().y();
        painter->save();
        painter->fillRect(QRect(item->rect.left() + margin, y, item->rect.width() - 2 * margin, 1),
            separatorColor(ground, text));
        painter->restore();
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override
    {
        if (element != PE_IndicatorCheckBox || !qobject_cast<const QMenu *>(widget)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        const QPalette::ColorGroup group
            = option->state.testFlag(State_Enabled) ? QPalette::Active : QPalette::Disabled;
        // On a highlighted row the highlight is the ground, so the box takes the row's text.
        const bool selected = option->state.testFlag(State_Selected);
        const QColor ink
            = option->palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        const QColor fill = option->palette.color(
            group, selected ? QPalette::HighlightedText : QPalette::Highlight);
        const QColor mark = option->palette.color(
            group, selected ? QPalette::Highlight : QPalette::HighlightedText);
        const bool on = option->state.testFlag(State_On);
        const QRectF box = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
        } else {
            QColor outline = ink;
            outline.setAlphaF(outline.alphaF() * 0.7f);
            painter->setPen(QPen(outline, 1.5));
            painter->setBrush(Qt::NoBrush);
        }
        painter->drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
        if (on) {
            const double w = box.width(), h = box.height();
            QPainterPath tick;
            tick.moveTo(box.left() + 0.25 * w, box.top() + 0.52 * h);
            tick.lineTo(box.left() + 0.43 * w, box.top() + 0.70 * h);
            tick.lineTo(box.left() + 0.76 * w, box.top() + 0.32 * h);
            painter->setPen(QPen(mark, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(tick);
        }
        painter->restore();
    }
};

QStyle *menuStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp); // lives as long as the application's menus
    }
    return style;
}

void paintAs(QWidget *widget, const QPalette &palette, const QFont &font)
{
    widget->setPalette(palette);
    widget->setFont(font);
}

void dressMenu(QMenu *menu, const QPalette &palette, const QFont &font)
{
    paintAs(menu, palette, font);
    if (menu->style() != menuStyle())
        menu->setStyle(menuStyle());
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
    if (auto *menu = qobject_cast<QMenu *>(widget))
        dressMenu(menu, menuPalette, font);
    else
        paintAs(widget, palette, font);
    const auto menus = widget->findChildren<QMenu *>();
    for (QMenu *menu : menus)
        dressMenu(menu, menuPalette, font);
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
