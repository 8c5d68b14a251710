#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace ui {

// The desktop portal's settings on the session bus: reads one setting at a time without waiting
// and reports the portal's changes to the settings it follows, each value taken out of the
// variants the portal wraps it in.
class PortalSettings : public QObject
{
    Q_OBJECT
public:
    // A setting of the portal: its group and key.
    struct Setting
    {
        QString group;
        QString key;
    };

    // service: the bus name of the portal (tests name a fake of their own). followed: the
    // settings whose changes settingChanged() reports; the portal's other changes are dropped.
    PortalSettings(
        const QString &service, std::vector<Setting> followed, QObject *parent = nullptr);

    static QString desktopService();
    // The group of the settings every portal shares (colour scheme, reduced motion).
    static QString appearanceGroup();

    // Whether the portal's change signal reaches this object. When it does not, mayHaveChanged()
    // is sent each time the application becomes active instead.
    bool isSubscribed() const { return m_subscribed; }
    // Objects made while this is on do without the change signal, as where the bus refuses it:
    // tests meet that desktop on a bus that takes the subscription.
    static void refuseChangeSignal(bool refuse);
    // Whether a read still waits for its answer (or for a read its answer started).
    bool isReading() const { return m_reading > 0; }

    // Asks for key of group; done gets its value, or nothing when the portal has no such key or
    // no portal answers. done runs on this object's thread and never after it is gone.
    void read(const QString &group, const QString &key,
        std::function<void(std::optional<QVariant>)> done);

Q_SIGNALS:
    // A followed setting changed. However fast the portal sends its changes, each setting is
    // reported at most once per turn of the event loop, with the last value the portal sent.
    void settingChanged(const QString &group, const QString &key, const QVariant &value);
    // Changes may have passed unseen: the readers look again.
    void mayHaveChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Followed
    {
        Setting setting;
        std::optional<QVariant> pending; // the last value sent and not yet reported
    };

    Followed *followed(const QString &group, const QString &key);
    void receive(const QString &group, const QString &key, const QVariant &value);
    void reportPending();

    QString m_service;
    std::vector<Followed> m_followed;
    bool m_reportPosted = false;
    bool m_subscribed = false;
    int m_reading = 0;
};

} // namespace ui
