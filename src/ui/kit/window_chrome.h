#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

namespace ui {

struct Theme;

// Menus are windows of their own, outside every theme scope: they take a theme's palette and
// interface font here. Applies to widget itself and to every menu below it (a menu bar's menus).
void applyChrome(QWidget *widget, const Theme &theme);

// Where a pop-up of size popup opens under anchor (both in the same coordinates): below it,
// left edges aligned, moved left so it ends inside bounds, above the anchor when there is no
// room below, and never past bounds' top-left corner.
QPoint popupPosition(QSize popup, const QRect &anchor, const QRect &bounds);

// Opens menu under anchor, in anchor's theme and inside anchor's window.
void popUp(QMenu *menu, QWidget *anchor);

} // namespace ui
