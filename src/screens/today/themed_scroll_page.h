#pragma once

class QWidget;

namespace today {

// A page of the theme's background with content scrolling over it, top down, without scroll
// bars showing across. Takes ownership of content; hideBars also hides the vertical bar.
QWidget *themedScrollPage(QWidget *content, bool hideBars);

} // namespace today
