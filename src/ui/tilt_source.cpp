/*
 * Counts the films that need tilt, runs the sensor while the count is above zero, and turns its
 * attitudes into clamped readings, signalled only when they change.
 */
#include "ui/tilt_source.h"

#include <QPointer>

#include <algorithm>

namespace ui {

TiltSource::TiltSource(std::unique_ptr<MotionSensor> sensor, QObject *parent)
    : QObject(parent)
    , m_sensor(std::move(sensor))
{ }

TiltSource::~TiltSource()
{
    if (m_sensor && m_users > 0)
        m_sensor->stop();
}

TiltSource &TiltSource::shared()
{
    // Never deleted, so it outlives every user, even during shutdown.
    static TiltSource *source = new TiltSource;
    return *source;
}

bool TiltSource::isAvailable() const
{
    return m_sensor && m_sensor->isAvailable();
}

void TiltSource::retain()
{
    ++m_users;
    if (m_users != 1 || !isAvailable())
        return;
    // The handler may outlive this object; the guarded pointer then turns a late update into
    // nothing.
    QPointer<TiltSource> self(this);
    m_sensor->start(1.0 / 30, [self](std::optional<Attitude> attitude) {
        if (self)
            self->receive(attitude);
    });
}

void TiltSource::release()
{
    if (m_users > 1) {
        --m_users;
        return;
    }
    m_users = 0;
    if (m_sensor)
        m_sensor->stop();
}

void TiltSource::receive(std::optional<Attitude> attitude)
{
    if (!attitude)
        return;
    const double roll = std::clamp(attitude->roll / 0.8, -1.0, 1.0);
    // An attitude pitch of 1.0 gives (1.0 − 0.6) ÷ 0.8 = 0.5; from 1.4 up it stays at 1.
    const double pitch = std::clamp((attitude->pitch - 0.6) / 0.8, -1.0, 1.0);
    if (roll != m_roll) {
        m_roll = roll;
        Q_EMIT rollChanged(roll);
    }
    if (pitch != m_pitch) {
        m_pitch = pitch;
        Q_EMIT pitchChanged(pitch);
    }
}

} // namespace ui
