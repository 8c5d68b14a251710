/*
 * Computes animated numbers and colours from a time passed in, and drives the repaints that show
 * them. Motions do not advance by themselves: the owner reads FrameClock::now(), asks for the
 * values at that time and tells keepRunning() whether anything still moves. The times given to one
 * motion must come from the same clock.
 */
#include "screens/play/motion.h"

#include "ui/color.h"

#include <QTimer>
#include <QWidget>

namespace screens::play {

double Motion::value(double now) const
{
    if (m_from == m_to)
        return m_to;
    return m_from + (m_to - m_from) * ui::curveValue(m_curve, now - m_start);
}

bool Motion::isMoving(double now) const
{
    return m_from != m_to && now - m_start < ui::curveDuration(m_curve);
}

void Motion::moveTo(double target, const ui::Curve &curve, double now)
{
    if (target == m_to)
        return;
    // Has to be read before the target, start and curve change, as value() depends on them.
    m_from = value(now);
    m_to = target;
    m_start = now;
    m_curve = curve;
}

void Motion::jump(double value)
{
    m_from = m_to = value;
}

QColor ColorMotion::value(double now) const
{
    if (!m_progress.isMoving(now))
        return m_to;
    return ui::mix(m_from, m_to, m_progress.value(now));
}

void ColorMotion::moveTo(const QColor &target, const ui::Curve &curve, double now)
{
    if (target == m_to)
        return;
    m_from = value(now);
    m_to = target;
    // Progress already has 1 as its target, so without this reset moveTo(1) would return without
    // starting.
    m_progress.jump(0);
    m_progress.moveTo(1, curve, now);
}

void ColorMotion::jump(const QColor &color)
{
    m_from = m_to = color;
    m_progress.jump(1);
}

FrameClock::FrameClock(QWidget *widget)
    : QObject(widget)
    , m_widget(widget)
    , m_timer(new QTimer(this))
{
    m_elapsed.start();
    m_timer->setInterval(16);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, m_widget, qOverload<>(&QWidget::update));
}

double FrameClock::now() const
{
    return m_source ? m_source() : m_elapsed.nsecsElapsed() / 1e9;
}

void FrameClock::setTimeSource(std::function<double()> source)
{
    m_source = std::move(source);
}

void FrameClock::keepRunning(bool moving)
{
    // Starting a QTimer that is already active would restart its interval and delay the next tick.
    if (moving && !m_timer->isActive())
        m_timer->start();
    else if (!moving && m_timer->isActive())
        m_timer->stop();
}

bool FrameClock::isTicking() const
{
    return m_timer->isActive();
}

} // namespace screens::play
