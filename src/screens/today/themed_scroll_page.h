#pragma once

#include <QList>
#include <QMargins>

#include <initializer_list>

class QWidget;

namespace today {

// A page of the theme's background with content scrolling over it (wheel, keys, touch), with no
// scroll bars drawn: the platform's bars ignore the theme. With showsIndicator, a themed indicator
// (ui::ScrollIndicator) shows along the right edge while the content is taller than the page.
// Takes ownership of content.
QWidget *themedScrollPage(QWidget *content, bool showsIndicator = false);
// A themed scroll page of one column of parts, spacing points apart, at the top: at most 640
// points wide with its 20-point sides, centred, with 32 points free below. Takes ownership.
QWidget *themedColumnPage(std::initializer_list<QWidget *> parts, int spacing);

// How a column page lays out its column, in points.
struct ColumnPage
{
    int spacing = 0; // between the parts
    QMargins margins { 20, 0, 20, 32 }; // around the column
    int maximumWidth = 640 - 40; // of the column
    int stretch = 0; // of the free space below the parts
};
// A themed scroll page of one column of parts laid out as page says. Takes ownership.
QWidget *themedColumnPage(const QList<QWidget *> &parts, const ColumnPage &page);

} // namespace today
