/*
 * Watches for a new local day or zone with two timers that share check(): a single-shot one aimed
 * just past midnight and a repeating one. check() compares the source's day and zone with the
 * stored pair, stores the new pair, aims again and only then signals.
 */
#include "screens/shell/time_change_monitor.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace shell {

namespace {

core::Calendar calendarIn(const QTimeZone &zone)
{
    core::Calendar calendar = core::Calendar::current();
    calendar.timeZone = zone;
    return calendar;
}

} // namespace

qint64 msecsUntilNextMidnight(const QDateTime &now, const QTimeZone &zone)
{
    // The date is taken in zone, whatever zone now carries: 22:30 UTC is already 00:30 of the next
    // day at UTC+2, so the wait is 23.5 hours and not 1.5.
    const QDateTime local = now.toTimeZone(zone);
    const QDateTime next = QDateTime(local.date().addDays(1), QTime(0, 0), zone);
    if (!next.isValid()) // midnight falls in a gap of this zone; the periodic check covers it
        return 60 * 60 * 1000;
    return std::max<qint64>(1, now.msecsTo(next));
}

TimeChangeMonitor::TimeChangeMonitor(QObject *parent)
    : TimeChangeMonitor(
        { [] { return QDateTime::currentDateTime(); }, [] { return core::systemTimeZone(); } },
        std::chrono::minutes(1), parent)
{ }

TimeChangeMonitor::TimeChangeMonitor(
    Source source, std::chrono::milliseconds period, QObject *parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_midnight(new QTimer(this))
    , m_periodic(new QTimer(this))
{
    const QTimeZone zone = m_source.zone();
    m_day = core::Day(m_source.now(), calendarIn(zone));
    m_zone = zone.id();
    m_midnight->setSingleShot(true);
    m_midnight->setTimerType(Qt::PreciseTimer);
    connect(m_midnight, &QTimer::timeout, this, &TimeChangeMonitor::check);
    connect(m_periodic, &QTimer::timeout, this, &TimeChangeMonitor::check);
    m_periodic->start(period);
    aim();
}

void TimeChangeMonitor::check()
{
    const QTimeZone zone = m_source.zone();
    const core::Day day(m_source.now(), calendarIn(zone));
    // The zone is compared too because a move between zones can leave the day unchanged.
    const bool changed = day != m_day || zone.id() != m_zone;
    m_day = day;
    m_zone = zone.id();
    aim();
    // By now the new pair is stored, so a slot that calls check() again sees no change and causes
    // no second signal.
    if (changed)
        Q_EMIT significantTimeChange();
}

void TimeChangeMonitor::aim()
{
    // Timers count elapsed time, so a clock set by hand is caught by the periodic check.
    const qint64 wait = msecsUntilNextMidnight(m_source.now(), m_source.zone());
    // The extra 50 ms put the timeout past midnight, where check() sees the new day: a wait of
    // 30000 starts the timer with 30050. The bound keeps the value within the int that start()
    // takes.
    m_midnight->start(int(std::min<qint64>(wait + 50, std::numeric_limits<int>::max())));
}

} // namespace shell
