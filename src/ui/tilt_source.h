#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace ui {

// The device's attitude in radians.
struct Attitude
{
    double roll = 0;
    double pitch = 0;
};

// A motion sensor: delivers attitudes on the main thread between start() and stop(). An update
// may carry no attitude.
class MotionSensor
{
public:
    using Handler = std::function<void(std::optional<Attitude>)>;

    virtual ~MotionSensor() = default;
    virtual bool isAvailable() const = 0;
    // Updates every intervalSeconds until stop().
    virtual void start(double intervalSeconds, Handler handler) = 0;
    virtual void stop() = 0;
};

// The one reader of the device's tilt for the holographic films. Its sensor runs only while at
// least one film is on screen. A desktop has no motion sensor: the default source reports none
// available and its readings stay at 0. Main thread only.
class TiltSource : public QObject
{
    Q_OBJECT
public:
    // sensor: null for no sensor at all.
    explicit TiltSource(std::unique_ptr<MotionSensor> sensor = nullptr, QObject *parent = nullptr);
    ~TiltSource() override;

    static TiltSource &shared();

    // One more film on screen; the first starts the sensor (when there is one).
    void retain();
    // One film fewer; at zero (also when already zero) the sensor stops.
    void release();

    int users() const { return m_users; }
    bool isAvailable() const;
    // −1…1, 0 at the start; kept while stopped.
    double roll() const { return m_roll; }
    double pitch() const { return m_pitch; }

    // One sensor update: roll = attitude roll ÷ 0.8, pitch = (attitude pitch − 0.6) ÷ 0.8, each
    // clamped to −1…1. No attitude changes nothing.
    void receive(std::optional<Attitude> attitude);

Q_SIGNALS:
    void rollChanged(double roll);
    void pitchChanged(double pitch);

private:
    std::unique_ptr<MotionSensor> m_sensor;
    int m_users = 0;
    double m_roll = 0;
    double m_pitch = 0;
};

} // namespace ui
