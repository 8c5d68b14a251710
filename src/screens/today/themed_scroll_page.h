#pragma once

class QWidget;

namespace today {

// A page of the theme's background with content scrolling over it (wheel, keys, touch), with no
// scroll bars drawn: the platform's bars ignore the theme. Takes ownership of content.
QWidget *themedScrollPage(QWidget *content);

} // namespace today
