#pragma once

#include <QAbstractAnimation>
#include <QAnimationDriver>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tavo_test {

// Stands in for the clock of Qt's animations (the kit's springs, eases and fades) while it lives:
// time stands still until advanceBy() moves it, so a test sees the frames it asks for however
// busy the machine is. Timers (spinners, delays) keep their own clock.
class AnimationClock : public QAnimationDriver
{
public:
    AnimationClock()
    {
        install();
        // Qt lets the wall time that passes while no animation runs into the clock when the next
        // one starts (slow grabs would skip whole springs): one endless run of the clock's own
        // keeps it going, and it belongs to nothing a test looks at.
        m_keepTime.setDuration(60'000);
        m_keepTime.setLoopCount(-1);
        m_keepTime.setStartValue(0.0);
        m_keepTime.setEndValue(1.0);
        m_keepTime.start();
    }
    ~AnimationClock() override
    {
        m_keepTime.stop();
        uninstall();
    }

    // Moves time on by ms in frames of 16 ms, the event loop turning before each one (so that
    // animations started meanwhile take their first frame).
    void advanceBy(int ms)
    {
        while (ms > 0) {
            QCoreApplication::processEvents();
            const int frame = std::min(ms, 16);
            m_time += frame;
            ms -= frame;
            advanceAnimation();
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One frame ms after the last, as a busy machine draws one late (a large window drawn again).
    void lateFrame(int ms)
    {
        QCoreApplication::processEvents();
        m_time += ms;
        advanceAnimation();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // One frame ms after the last in the same turn of the event loop as what the test did just
    // before, as an answer that comes with the frame's tick: nothing posted meanwhile is delivered
    // before the frame.
    void frameInTheSameTurn(int ms)
    {
        m_time += ms;
        advanceAnimation();
    }

    // Time since the animations last started running (Qt adds it to where they were then).
    qint64 elapsed() const override { return m_time - m_startedAt; }

protected:
    void advance() override { } // only the test moves time
    void start() override
    {
        m_startedAt = m_time;
        QAnimationDriver::start();
        // Qt measures the first frame from the last tick of the clock before this one (the wall
        // clock of an earlier test's animations, say): take that tick now, so the wall time up to
        // here goes to the animations that ran on it and none into the first frame of the next.
        advanceAnimation();
    }

private:
    QVariantAnimation m_keepTime;
    qint64 m_time = 0;
    qint64 m_startedAt = 0;
};

// A wait for views that take one (the solved card's reveal), run on the animation clock: each is an
// animation of that length, so it ends when the test has moved time that far.
inline std::function<QCoro::Task<>(double)> clockWait()
{
    return [](double seconds) -> QCoro::Task<> {
        auto *pause = new QVariantAnimation;
        pause->setStartValue(0.0);
        pause->setEndValue(1.0);
        pause->setDuration(std::max(1, int(std::lround(seconds * 1000))));
        pause->start(QAbstractAnimation::DeleteWhenStopped);
        co_await qCoro(pause, &QVariantAnimation::finished);
    };
}

// The animations under root (its own and its parts') that have not stopped.
inline QList<QPointer<QVariantAnimation>> runningAnimations(const QObject *root)
{
    QList<QPointer<QVariantAnimation>> running;
    for (QVariantAnimation *animation : root->findChildren<QVariantAnimation *>())
        if (animation->state() != QAbstractAnimation::Stopped)
            running.append(animation);
    return running;
}

} // namespace tavo_test
