#pragma once

#include <QRect>

class QSettings;
class QWidget;

namespace app {

// The window's frame on its first launch for a screen's bounds: width min(W − 80, 1180), height
// min(H − 120, 840), centred on the screen. Not raised to the window's minimum size.
QRect firstLaunchFrame(const QRect &screen);

// Sizes window to firstLaunchFrame() of its screen the first time the program ever shows it, and
// records that under "tavo.mac.windowSized" (written before the resize, never cleared). Returns
// whether it sized the window; without a screen it does nothing and records nothing.
bool sizeWindowOnFirstLaunch(QWidget &window, QSettings &preferences);

// The frame a window had when the program last ended, kept under "tavo.window.frame", so a later
// launch opens where the player left it (as the desktop does not remember it for us). Restoring
// returns false, leaving the window alone, when nothing usable is stored.
void keepWindowFrame(const QWidget &window, QSettings &preferences);
bool restoreWindowFrame(QWidget &window, const QSettings &preferences);

} // namespace app
