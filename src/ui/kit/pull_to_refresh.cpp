#include "ui/kit/pull_to_refresh.h"

#include "ui/kit/spinner.h"
#include "ui/kit/transitions.h"
#include "ui/theme_scope.h"

#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

namespace ui {

namespace {

// How far the wheel must turn upwards at the top of the page: two notches.
constexpr double pullDistance = 240;
// A pause this long between turns starts the pull again.
constexpr int pullPauseMs = 500;
// How the indicator's room opens and closes.
const Ease roomEase = Ease::easeOut(0.25);

} // namespace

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
    if (m_indicator && !m_indicator->parent())
        delete m_indicator.data(); // never placed
}

void PullToRefresh::setRoom(QWidget *room)
{
    m_room = room;
    // The room shows and hides the indicator from now on; it closes and opens with the room.
    if (m_indicator)
        m_indicator->show();
    reveal(room, m_refreshing, std::nullopt);
}

void PullToRefresh::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    if (m_room) {
        std::optional<Curve> curve;
        if (!reduceMotionOf(m_room))
            curve = roomEase;
        reveal(m_room, refreshing, curve);
    } else if (m_indicator) {
        m_indicator->setVisible(refreshing);
    }
    Q_EMIT refreshingChanged(refreshing);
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
