#pragma once

// The desktop portal's settings object, as far as the tests need it, on its own connection to the
// session bus under a name of the test's own (other tests share the bus). Read answers as the
// portal's first version does (the value in a variant inside a variant), and with the portal's
// "not found" error for a setting it does not hold.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

namespace tavo_test {

class FakePortal : public QDBusVirtualObject
{
public:
    using Setting = QPair<QString, QString>; // group, key

    explicit FakePortal(QMap<Setting, QVariant> settings = {})
        : m_settings(std::move(settings))
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName()))
    {
        m_bus.registerVirtualObject(path(), this);
    }

    ~FakePortal() override
    {
        m_bus.unregisterService(service());
        m_bus.unregisterObject(path());
        QDBusConnection::disconnectFromBus(connectionName());
    }

    bool start() { return m_bus.isConnected() && m_bus.registerService(service()); }

    static QString service()
    {
        return QStringLiteral("org.tavo.test.Portal%1").arg(QCoreApplication::applicationPid());
    }

    // The desktop changes a setting: the portal holds the new value and says so.
    void change(const Setting &setting, const QVariant &value)
    {
        m_settings[setting] = value;
        announce(setting, value);
    }

    // Sends the change signal alone, leaving what Read answers as it was; safe from any thread.
    void announce(const Setting &setting, const QVariant &value) const
    {
        QDBusMessage signal
            = QDBusMessage::createSignal(path(), interface(), QStringLiteral("SettingChanged"));
        signal << setting.first << setting.second << QVariant::fromValue(QDBusVariant(value));
        m_bus.send(signal);
    }

    // Returns once the bus has passed on everything this portal sent so far: a call to the bus
    // itself, answered after the messages before it. Safe from any thread.
    bool passedOn() const { return roundTrip(m_bus); }
    // Returns once everything this portal sent so far waits in this process's event queues for
    // the objects listening on the session bus: the bus thread has read it all before the
    // answer to a call of the session connection's own.
    bool delivered() const { return passedOn() && roundTrip(QDBusConnection::sessionBus()); }

    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.portal.Settings\">"
                              "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/>"
                              "<arg type=\"v\" direction=\"out\"/></method>"
                              "<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/>"
                              "<arg type=\"v\"/></signal></interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QVariantList args = message.arguments();
        if (message.interface() != interface() || message.member() != QStringLiteral("Read")
            || args.size() != 2)
            return false;
        const auto found = m_settings.constFind({ args[0].toString(), args[1].toString() });
        if (found == m_settings.constEnd())
            connection.send(
                message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                    QStringLiteral("Requested setting not found")));
        else
            connection.send(message.createReply(
                QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(*found))))));
        return true;
    }

private:
    static bool roundTrip(const QDBusConnection &bus)
    {
        const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    static QString path() { return QStringLiteral("/org/freedesktop/portal/desktop"); }
    static QString interface() { return QStringLiteral("org.freedesktop.portal.Settings"); }
    static QString connectionName() { return QStringLiteral("tavo-fake-portal"); }

    QMap<Setting, QVariant> m_settings;
    QDBusConnection m_bus;
};

// The portal's settings the tests speak of.
inline const FakePortal::Setting colorScheme { QStringLiteral("org.freedesktop.appearance"),
    QStringLiteral("color-scheme") };
inline const FakePortal::Setting reducedMotion { QStringLiteral("org.freedesktop.appearance"),
    QStringLiteral("reduced-motion") };
inline const FakePortal::Setting enableAnimations { QStringLiteral("org.gnome.desktop.interface"),
    QStringLiteral("enable-animations") };

} // namespace tavo_test
