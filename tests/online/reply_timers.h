#pragma once

#include "online/api_client.h"
#include "online/bounded_reply.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QTimerEvent>

#include <chrono>
#include <memory>

namespace fake {

// Stands in for the timers of the client's waits (APIClient::Limits::makeTimer): they keep the
// interval they were given but count no time of their own, and run out only when the test says,
// so a test of a timeout sees the same thing on any machine, however busy.
class ReplyTimers
{
public:
    online::ReplyTimerMaker maker() const
    {
        return [made = m_made] {
            auto timer = std::make_unique<Timer>();
            made->append(timer.get());
            return std::unique_ptr<QTimer>(std::move(timer));
        };
    }

    // The client's standard limits, its waits on these timers.
    online::APIClientLimits limits() const
    {
        online::APIClientLimits limits;
        limits.makeTimer = maker();
        return limits;
    }

    // The intervals of the waits running now, in the order their timers were made.
    QList<std::chrono::milliseconds> running() const
    {
        QList<std::chrono::milliseconds> intervals;
        for (const QPointer<Timer> &timer : *m_made)
            if (timer && timer->isActive())
                intervals.append(timer->intervalAsDuration());
        return intervals;
    }

    // Runs out every running wait of that interval, as if it had passed without a word. False
    // when none runs.
    bool runOut(std::chrono::milliseconds interval)
    {
        const QList<QPointer<Timer>> made = *m_made;
        bool any = false;
        for (const QPointer<Timer> &timer : made) {
            if (timer && timer->isActive() && timer->intervalAsDuration() == interval) {
                timer->runOut();
                any = true;
            }
        }
        return any;
    }

private:
    class Timer final : public QTimer
    {
    public:
        void runOut()
        {
            QTimerEvent event(timerId());
            QTimer::timerEvent(&event);
        }

    protected:
        // The wall clock's ticks pass unnoticed.
        void timerEvent(QTimerEvent *) override { }
    };

    // Shared with the maker, which clients keep.
    std::shared_ptr<QList<QPointer<Timer>>> m_made = std::make_shared<QList<QPointer<Timer>>>();
};

} // namespace fake
