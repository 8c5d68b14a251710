#pragma once

#include "core/day.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QTimeZone>

#include <chrono>
#include <functional>

class QTimer;

namespace shell {

// Milliseconds from now until the next local midnight in zone (at least 1). A day that starts
// later than 00:00 (a zone's change of offset) counts from its first instant.
qint64 msecsUntilNextMidnight(const QDateTime &now, const QTimeZone &zone);

// Reports a significant change of time: local midnight passing, the local day changing (the
// clock was set, the machine woke up) or the system time zone changing. A timer aims at the
// next midnight and a periodic check compares the day and the zone with the last ones seen.
// Main thread only.
class TimeChangeMonitor : public QObject
{
    Q_OBJECT
public:
    // Where the current time and zone come from; tests pass their own.
    struct Source
    {
        std::function<QDateTime()> now;
        std::function<QTimeZone()> zone;
    };

    explicit TimeChangeMonitor(QObject *parent = nullptr);
    TimeChangeMonitor(Source source, std::chrono::milliseconds period, QObject *parent = nullptr);

    // Compares now with the last day and zone seen; emits when either differs, then re-aims the
    // midnight timer. The timers call it; so can anyone who suspects a change.
    void check();

Q_SIGNALS:
    void significantTimeChange();

private:
    void aim();

    Source m_source;
    QTimer *m_midnight;
    QTimer *m_periodic;
    core::Day m_day;
    QByteArray m_zone;
};

} // namespace shell
