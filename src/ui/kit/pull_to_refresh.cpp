#include "ui/kit/pull_to_refresh.h"

#include "ui/kit/animation.h"
#include "ui/kit/spinner.h"
#include "ui/theme_scope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QKeySequence>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace ui {

namespace {

// How far the wheel must turn upwards at the top of the page: two notches.
constexpr double pullDistance = 240;
// A pause this long between turns starts the pull again.
constexpr int pullPauseMs = 500;
// How the indicator's room opens and closes.
const Ease roomEase = Ease::easeOut(0.25);
// The most time one frame moves the room's ease on, in milliseconds: a frame of a 60 Hz display,
// rounded up. The frame after the room starts moving can come late (the whole page is drawn
// again, and a large window takes a while); taking all the time that passed would make that
// frame's step a jump.
constexpr int frameMs = 17;

} // namespace

// The room's ease on the animation clock, moved on by at most one frame's time per frame. Stops
// itself at the end of the ease.
class PullToRefresh::RoomMotion : public QVariantAnimation
{
public:
    // Calls step with the room's open fraction on every frame, from from to to, and done once
    // the ease has ended (not when stopped early).
    RoomMotion(QObject *parent, double from, double to, std::function<void(double)> step,
        std::function<void()> done)
        : QVariantAnimation(parent)
        , m_from(from)
        , m_to(to)
        , m_step(std::move(step))
        , m_done(std::move(done))
    {
        // Longer than any run: the motion ends when the ease has had all its time.
        setDuration(600'000);
        setStartValue(0.0);
        setEndValue(1.0);
    }

protected:
    void updateCurrentTime(int time) override
    {
        m_played = std::min(m_played + std::clamp(time - m_seen, 0, frameMs), easeMs());
        m_seen = time;
        m_step(m_from + (m_to - m_from) * roomEase.value(m_played / 1000.0));
        if (m_played < easeMs())
            return;
        stop();
        m_done();
    }

private:
    static int easeMs() { return int(std::lround(roomEase.duration * 1000)); }

    double m_from;
    double m_to;
    std::function<void(double)> m_step;
    std::function<void()> m_done;
    int m_seen = 0; // the clock's time at the last frame
    int m_played = 0; // how far the ease has gone
};

PullToRefresh::PullToRefresh(
    QScrollArea *scroll, QWidget *keys, Qt::ShortcutContext context, double indicatorSize)
    : QObject(keys)
    , m_scroll(scroll)
    , m_indicator(new Spinner(indicatorSize))
    , m_pullReset(new QTimer(this))
{
    m_indicator->hide();
    m_scroll->viewport()->installEventFilter(this);
    m_pullReset->setSingleShot(true);
    m_pullReset->setInterval(pullPauseMs);
    connect(m_pullReset, &QTimer::timeout, this, [this] { m_pull = 0; });
    auto *shortcut = new QShortcut(keys);
    shortcut->setKeys({ QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) });
    shortcut->setContext(context);
    connect(shortcut, &QShortcut::activated, this, &PullToRefresh::trigger);
}

PullToRefresh::~PullToRefresh()
{
    delete m_motion.data(); // it draws through this object
    if (m_indicator && !m_indicator->parent())
        delete m_indicator.data(); // never placed
}

void PullToRefresh::setRoom(QWidget *room)
{
    m_room = room;
    // The room shows and hides the indicator from now on; it closes and opens with the room.
    if (m_indicator)
        m_indicator->show();
    m_drawnHeight = room->isHidden() ? 0 : room->sizeHint().height();
    settleRoom();
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    if (m_room)
        moveRoom(refreshing);
    else if (m_indicator)
        m_indicator->setVisible(refreshing);
    Q_EMIT refreshingChanged(refreshing);
}

void PullToRefresh::moveRoom(bool open)
{
    if (const QPointer<RoomMotion> running = std::exchange(m_motion, nullptr))
        running->stop();
    const QScrollBar *bar = m_scroll->verticalScrollBar();
    const QWidget *page = m_room->parentWidget();
    // Scrolled down, the room lies out of view: it changes at once, and nothing in view moves.
    if (reduceMotionOf(m_room) || !page || !page->isVisible() || bar->value() > bar->minimum()) {
        settleRoom();
        return;
    }
    const double from = m_room->isHidden() ? 0 : m_openFraction;
    if (m_room->isHidden()) {
        m_room->setMaximumHeight(0);
        m_room->show();
    }
    m_roomHeight = m_room->sizeHint().height();
    drawRoom(from);
    m_motion = new RoomMotion(
        m_room, from, open ? 1 : 0, [this](double fraction) { drawRoom(fraction); },
        [this] { settleRoom(); });
    m_motion->start(QAbstractAnimation::DeleteWhenStopped);
}

void PullToRefresh::drawRoom(double fraction)
{
    m_openFraction = fraction;
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_room->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_room);
        m_room->setGraphicsEffect(effect);
    }
    effect->setOpacity(fraction);
    const int height = int(std::lround(m_roomHeight * fraction));
    m_room->setMaximumHeight(height);
    placeRoom(height);
}

// At rest: no effect, no height cap, shown or hidden.
void PullToRefresh::settleRoom()
{
    m_openFraction = m_refreshing ? 1 : 0;
    m_room->setGraphicsEffect(nullptr);
    m_room->setMaximumHeight(QWIDGETSIZE_MAX);
    m_room->setVisible(m_refreshing);
    placeRoom(m_refreshing ? m_room->sizeHint().height() : 0);
}

void PullToRefresh::placeRoom(int height)
{
    const int growth = height - std::exchange(m_drawnHeight, height);
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int value = bar->value(); // before the new range clamps it
    layOutNow();
    // With the top of the page in view, what lies below the room moves with it; else the page
    // scrolls by the room's change, before anything is drawn, and nothing in view moves.
    if (growth != 0 && value > bar->minimum())
        bar->setValue(value + growth);
}

// Each level of layouts asks for the next one's pass on a later turn of the event loop, and a
// repaint may come between: a frame would show the card moved in its part but the parts below
// not yet, or the page not yet scrolled by the room's change. The page takes it all at once, up
// to the scroll area's new range.
void PullToRefresh::layOutNow()
{
    for (QWidget *widget = m_room->parentWidget(); widget && widget != m_scroll->viewport();
         widget = widget->parentWidget()) {
        if (QLayout *layout = widget->layout())
            layout->activate();
    }
    QEvent request(QEvent::LayoutRequest); // the area sizes its content and sets its range
    QCoreApplication::sendEvent(m_scroll, &request);
}

void PullToRefresh::trigger()
{
    if (!m_refreshing)
        Q_EMIT triggered();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QScrollBar *bar = m_scroll->verticalScrollBar();
        const int delta = wheel->angleDelta().y();
        if (bar->value() == bar->minimum() && delta > 0) {
            m_pull += delta;
            m_pullReset->start();
            if (m_pull >= pullDistance) {
                m_pull = 0;
                trigger();
            }
        } else {
            m_pull = 0;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
