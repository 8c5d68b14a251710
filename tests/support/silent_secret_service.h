#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

#include <memory>

namespace tavo_test {

// A Secret Service that takes every call and answers none, as a keyring does while it waits on
// an unlock prompt that no one answers. It owns a bus name of its own on the session bus; a
// process aims libsecret at it with SECRET_SERVICE_BUS_NAME set to name() before its first
// keyring call. The calls are taken on a thread of the service's own, so they are counted even
// while the process's main thread is stuck in one.
class SilentSecretService
{
public:
    SilentSecretService()
        : m_name(QStringLiteral("app.tavo.tests.SilentKeyring%1")
                     .arg(QCoreApplication::applicationPid()))
        , m_receiver(std::make_unique<Receiver>())
    {
        // Registered before it moves: the connection gives it a child of its own here.
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_registered = bus.registerVirtualObject(QStringLiteral("/org/freedesktop/secrets"),
                           m_receiver.get(), QDBusConnection::SubPath)
            && bus.registerService(m_name);
        m_receiver->moveToThread(&m_thread);
        m_thread.start();
    }
    ~SilentSecretService()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(
            QStringLiteral("/org/freedesktop/secrets"), QDBusConnection::UnregisterTree);
        bus.unregisterService(m_name);
        m_thread.quit();
        m_thread.wait();
    }
    SilentSecretService(const SilentSecretService &) = delete;
    SilentSecretService &operator=(const SilentSecretService &) = delete;

    bool isRegistered() const { return m_registered; }
    const QString &name() const { return m_name; }
    // Calls taken so far, none of them answered. A caller that gave up on one (libsecret's own
    // time limit) goes on to the next, so one call means the first is still waited for.
    int calls() const { return m_receiver->calls.loadAcquire(); }

private:
    class Receiver final : public QDBusVirtualObject
    {
    public:
        QString introspect(const QString &) const override { return {}; }
        // Taken and never answered.
        bool handleMessage(const QDBusMessage &, const QDBusConnection &) override
        {
            calls.fetchAndAddRelease(1);
            return true;
        }

        QAtomicInt calls;
    };

    QString m_name;
    QThread m_thread;
    std::unique_ptr<Receiver> m_receiver;
    bool m_registered = false;
};

} // namespace tavo_test
