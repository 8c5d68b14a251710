#pragma once

class QWidget;

namespace ui {

// The height widget takes at width, as it stands now. A layout keeps the heights its nested
// layouts measured until it is next activated, and a child widget's layout tells its parent only
// once it has been: measured straight after a text has changed, a widget would give the height
// of its old text. The layouts of widget and of everything in it are brought up to date first.
int heightForWidthNow(QWidget *widget, int width);

} // namespace ui
