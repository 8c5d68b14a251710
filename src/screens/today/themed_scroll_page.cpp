#include "screens/today/themed_scroll_page.h"

#include "ui/controls.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace today {

QWidget *themedScrollPage(QWidget *content)
{
    auto *background = new ui::ThemedBackground;
    auto *layout = new QVBoxLayout(background);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(false);
    layout->addWidget(scroll);
    content->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setWidget(content);
    content->setAutoFillBackground(false); // the scroll area turns it on; the page draws behind
    return background;
}

} // namespace today
