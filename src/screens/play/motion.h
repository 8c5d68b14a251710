#pragma once

#include "ui/kit/animation.h"

#include <QColor>
#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;
class QWidget;

namespace screens::play {

// A number on its way to a target along a curve, read at any moment. Times are seconds on the
// owner's frame clock.
class Motion
{
public:
    explicit Motion(double value = 0)
        : m_from(value)
        , m_to(value)
    { }

    double value(double now) const;
    double target() const { return m_to; }
    bool isMoving(double now) const;
    // Sets off from wherever the value is at now; the same target again changes nothing.
    void moveTo(double target, const ui::Curve &curve, double now);
    void jump(double value);

private:
    double m_from;
    double m_to;
    double m_start = 0;
    ui::Curve m_curve = ui::Ease::easeOut(0);
};

// A colour easing from one value to the next.
class ColorMotion
{
public:
    explicit ColorMotion(const QColor &color = {})
        : m_from(color)
        , m_to(color)
    { }

    QColor value(double now) const;
    QColor target() const { return m_to; }
    bool isMoving(double now) const { return m_progress.isMoving(now); }
    void moveTo(const QColor &target, const ui::Curve &curve, double now);
    void jump(const QColor &color);

private:
    QColor m_from;
    QColor m_to;
    Motion m_progress { 1 };
};

// Repaints a widget on every frame while its animations run, and not at all otherwise. The
// owner reports after each drawing whether anything still moves.
class FrameClock : public QObject
{
    Q_OBJECT
public:
    explicit FrameClock(QWidget *widget);

    // Seconds since the clock was made, or the time source's.
    double now() const;
    // For previews and tests: time comes from source from now on.
    void setTimeSource(std::function<double()> source);
    // Ticks while moving, stops otherwise.
    void keepRunning(bool moving);
    bool isTicking() const;

private:
    QWidget *m_widget;
    QTimer *m_timer;
    QElapsedTimer m_elapsed;
    std::function<double()> m_source;
};

} // namespace screens::play
