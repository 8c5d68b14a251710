/*
 * Wraps content in a scrolling page on the themed background. The column variants first stack
 * their parts in a centred column of limited width, then pass it to themedScrollPage. The page
 * returned has no parent, so the caller has to place it; the content belongs to it.
 */
#include "screens/today/themed_scroll_page.h"

#include "ui/controls.h"
#include "ui/kit/scroll_indicator.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace today {

QWidget *themedScrollPage(QWidget *content, bool showsIndicator)
{
    auto *background = new ui::ThemedBackground;
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hides the bar but not the scrolling, which still works by wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    layout->addWidget(scroll);
    content->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // the scroll area turns it on; the page draws behind
    if (showsIndicator)
        new ui::ScrollIndicator(scroll);
    return background;
}

QWidget *themedColumnPage(std::initializer_list<QWidget *> parts, int spacing)
{
    ColumnPage page;
    page.spacing = spacing;
    // The explicit QList selects the other overload; a braced list here could call this one again.
    return themedColumnPage(QList<QWidget *>(parts), page);
}

QWidget *themedColumnPage(const QList<QWidget *> &parts, const ColumnPage &page)
{
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(page.margins);
    auto *column = new QWidget;
    column->setMaximumWidth(page.maximumWidth);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(page.spacing);
    for (QWidget *part : parts)
        stack->addWidget(part);
    stack->addStretch(page.stretch);
    centre->addStretch();
    // The column takes the width first, up to its maximum, and the two stretches share the rest:
    // with 900 available and a maximum of 600, each side gets 150.
    centre->addWidget(column, 100);
    centre->addStretch();
    return themedScrollPage(content);
}

} // namespace today
