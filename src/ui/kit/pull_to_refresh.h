#pragma once

#include "ui/kit/spinner.h"

#include <QObject>
#include <QPointer>

class QScrollArea;
class QTimer;
class QWidget;

namespace ui {

// Pull to refresh as the desktop has it: the wheel turned upwards by two notches while the page
// is already at its top, or F5 or Ctrl+R, asks for a refresh. While the page says one runs, its
// indicator (a spinner the page places where it fits) turns, and no further refresh is asked.
// A page that makes room for the indicator above its content opens that room with a short ease,
// so the content moves down smoothly rather than jumping, and closes it the same way; the ease
// moves on by at most one frame's time per frame drawn, so a late frame never skips part of it.
// While the top of the page is out of view, the room opens and closes at once and the page keeps
// what is in view where it is.
class PullToRefresh : public QObject
{
    Q_OBJECT
public:
    // Watches scroll's wheel; the keys act within keys as context says (see QShortcut). Both
    // outlive this object, which belongs to keys.
    PullToRefresh(
        QScrollArea *scroll, QWidget *keys, Qt::ShortcutContext context, double indicatorSize);
    ~PullToRefresh() override;

    // Hidden while no refresh runs. The page takes it into its layout.
    Spinner *indicator() const { return m_indicator; }
    // The widget that holds the indicator and takes room in the page only while a refresh runs
    // (margins and all: it should carry the gap to what lies below, since a layout's spacing
    // would come and go at once). It lies at the top of the scroll area's content. It opens and
    // closes along a short ease, at once under reduce motion, while the page is not shown or
    // while the page is scrolled down. room outlives this object or goes with the page.
    void setRoom(QWidget *room);
    bool isRefreshing() const { return m_refreshing; }
    void setRefreshing(bool refreshing);

Q_SIGNALS:
    // The player asked for a refresh while none ran.
    void triggered();
    void refreshingChanged(bool refreshing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RoomMotion;

    void trigger();
    void moveRoom(bool open);
    // Draws the room open by fraction (0 closed … 1 open).
    void drawRoom(double fraction);
    void settleRoom();
    // Lays the page out with the room height high; keeps what is in view in place while the page
    // is scrolled down.
    void placeRoom(int height);
    void layOutNow();

    QScrollArea *m_scroll;
    QPointer<Spinner> m_indicator;
    QPointer<QWidget> m_room;
    QPointer<RoomMotion> m_motion; // while the room moves; it belongs to the room
    int m_roomHeight = 0; // the open room's height while it moves
    int m_drawnHeight = 0; // the height last given to the room
    double m_openFraction = 0;
    QTimer *m_pullReset;
    double m_pull = 0; // wheel travel past the top, in eighths of a degree
    bool m_refreshing = false;
};

} // namespace ui
