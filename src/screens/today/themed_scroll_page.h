#pragma once

#include <initializer_list>

class QWidget;

namespace today {

// A page of the theme's background with content scrolling over it (wheel, keys, touch), with no
// scroll bars drawn: the platform's bars ignore the theme. Takes ownership of content.
QWidget *themedScrollPage(QWidget *content);
// A themed scroll page of one column of parts, spacing points apart, at the top: at most 640
// points wide with its 20-point sides, centred, with 32 points free below. Takes ownership.
QWidget *themedColumnPage(std::initializer_list<QWidget *> parts, int spacing);

} // namespace today
