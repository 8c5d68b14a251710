#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace ui {

// The desktop portal's settings on the session bus: reads one setting at a time without waiting
// and reports the portal's changes, each value taken out of the variants the portal wraps it in.
class PortalSettings : public QObject
{
    Q_OBJECT
public:
    // service: the bus name of the portal (tests name a fake of their own).
    explicit PortalSettings(const QString &service, QObject *parent = nullptr);

    static QString desktopService();
    // The group of the settings every portal shares (colour scheme, reduced motion).
    static QString appearanceGroup();

    // Whether the portal's change signal reaches this object. When it does not, mayHaveChanged()
    // is sent each time the application becomes active instead.
    bool isSubscribed() const { return m_subscribed; }
    // Whether a read still waits for its answer (or for a read its answer started).
    bool isReading() const { return m_reading > 0; }

    // Asks for key of group; done gets its value, or nothing when the portal has no such key or
    // no portal answers. done runs on this object's thread and never after it is gone.
    void read(const QString &group, const QString &key,
        std::function<void(std::optional<QVariant>)> done);

Q_SIGNALS:
    void settingChanged(const QString &group, const QString &key, const QVariant &value);
    // Changes may have passed unseen: the readers look again.
    void mayHaveChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_service;
    bool m_subscribed = false;
    int m_reading = 0;
};

} // namespace ui
