#pragma once

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavo_test {

// A secret as the Secret Service hands it over: (session, parameters, value, content type).
struct FakeSecret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

inline QDBusArgument &operator<<(QDBusArgument &out, const FakeSecret &secret)
{
    out.beginStructure();
    out << secret.session << secret.parameters << secret.value << secret.contentType;
    out.endStructure();
    return out;
}

inline const QDBusArgument &operator>>(const QDBusArgument &in, FakeSecret &secret)
{
    in.beginStructure();
    in >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    in.endStructure();
    return in;
}

// A Secret Service of the test's own that keeps its items in memory and nowhere else: one
// collection, plain sessions, no locking and no prompts. It owns a bus name of its own on the
// session bus; a process aims libsecret at it with SECRET_SERVICE_BUS_NAME set to name() before
// its first keyring call. Calls are taken on a thread of the service's own, so they are counted
// and answered even while the process's main thread is stuck in one. While held it takes every
// call and answers none, as a keyring does while it waits on an unlock prompt; released, it
// answers the held calls in the order they came. Refusing, it answers every delete and new item
// with an error; locked, it also lists every item as locked and gives no secret (it has no unlock
// prompt). One per process.
class FakeSecretService
{
public:
    using Attributes = QMap<QString, QString>;

    FakeSecretService()
        : m_name(QStringLiteral("app.tavo.tests.Keyring%1").arg(QCoreApplication::applicationPid()))
        , m_receiver(std::make_unique<Receiver>())
    {
        qDBusRegisterMetaType<FakeSecret>();
        qDBusRegisterMetaType<QMap<QDBusObjectPath, FakeSecret>>();
        // Registered before it moves: the connection gives it a child of its own here.
        QDBusConnection bus = QDBusConnection::sessionBus();
        m_registered = bus.registerVirtualObject(root(), m_receiver.get(), QDBusConnection::SubPath)
            && bus.registerService(m_name);
        m_receiver->moveToThread(&m_thread);
        m_thread.start();
    }
    ~FakeSecretService()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        bus.unregisterObject(root(), QDBusConnection::UnregisterTree);
        bus.unregisterService(m_name);
        m_thread.quit();
        m_thread.wait();
    }
    FakeSecretService(const FakeSecretService &) = delete;
    FakeSecretService &operator=(const FakeSecretService &) = delete;

    bool isRegistered() const { return m_registered; }
    const QString &name() const { return m_name; }

    // Calls taken so far, answered or not.
    int calls() const { return m_receiver->calls.loadAcquire(); }
    // Calls taken and not answered yet.
    int held() const
    {
        const QMutexLocker locker(&m_receiver->lock);
        return int(m_receiver->waiting.size());
    }
    // From now on calls wait until release().
    void hold()
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->holding = true;
    }
    // Answers the held calls in the order they came, on the service's thread, and every later
    // call at once.
    void release()
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->holding = false;
        QMetaObject::invokeMethod(
            m_receiver.get(), [receiver = m_receiver.get()] { receiver->answerWaiting(); });
    }

    // Stops holding and never answers the held calls, as when the program that made them is gone
    // (a stopped keyring going on after its caller quit).
    void forgetHeld()
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->holding = false;
        m_receiver->waiting.clear();
    }
    // From now on deletes and new items are refused (or, with false, taken again).
    void refuseChanges(bool refuse = true)
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->refusing = refuse;
    }
    // Locks (or, with false, unlocks) the collection.
    void lock(bool locked = true)
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->locked = locked;
    }

    // The value of the item whose attributes include attributes, or absence when there is none.
    std::optional<QByteArray> secret(const Attributes &attributes) const
    {
        const QMutexLocker locker(&m_receiver->lock);
        const std::vector<int> found = m_receiver->matching(attributes);
        if (found.empty())
            return std::nullopt;
        return m_receiver->items.at(found.front()).value;
    }
    // Puts an item in the collection, replacing any with the same attributes.
    void setSecret(const Attributes &attributes, const QByteArray &value)
    {
        const QMutexLocker locker(&m_receiver->lock);
        m_receiver->put(attributes, value);
    }

private:
    static QString root() { return QStringLiteral("/org/freedesktop/secrets"); }

    class Receiver final : public QDBusVirtualObject
    {
    public:
        struct Item
        {
            Attributes attributes;
            QByteArray value;
        };

        QString introspect(const QString &) const override { return {}; }
        bool handleMessage(const QDBusMessage &message, const QDBusConnection &) override
        {
            calls.fetchAndAddRelease(1);
            {
                const QMutexLocker locker(&lock);
                if (holding || !waiting.empty()) {
                    waiting.push_back(message);
                    return true;
                }
            }
            answer(message);
            return true;
        }

        void answerWaiting()
        {
            for (;;) {
                QDBusMessage message;
                {
                    const QMutexLocker locker(&lock);
                    if (holding || waiting.empty())
                        return;
                    message = waiting.front();
                    waiting.erase(waiting.begin());
                }
                answer(message);
            }
        }

        // Under the lock: the items whose attributes include wanted, in the order they came.
        std::vector<int> matching(const Attributes &wanted) const
        {
            std::vector<int> found;
            for (const auto &[id, item] : items) {
                bool all = true;
                for (auto it = wanted.begin(); it != wanted.end() && all; ++it) {
                    const auto held = item.attributes.constFind(it.key());
                    all = held != item.attributes.constEnd() && *held == it.value();
                }
                if (all)
                    found.push_back(id);
            }
            return found;
        }
        // Under the lock.
        int put(const Attributes &attributes, const QByteArray &value)
        {
            for (const int id : matching(attributes))
                if (items.at(id).attributes == attributes)
                    items.erase(id);
            items[++lastId] = { attributes, value };
            return lastId;
        }

        QMutex lock;
        bool holding = false;
        bool refusing = false;
        bool locked = false;
        std::vector<QDBusMessage> waiting;
        std::map<int, Item> items;
        int lastId = 0;
        QAtomicInt calls;

    private:
        static QString collection() { return root() + QStringLiteral("/collection/login"); }
        static QString session() { return root() + QStringLiteral("/session/1"); }
        static QString itemPath(int id)
        {
            return collection() + QLatin1Char('/') + QString::number(id);
        }
        static std::optional<int> itemOf(const QString &path)
        {
            if (!path.startsWith(collection() + QLatin1Char('/')))
                return std::nullopt;
            bool ok = false;
            const int id = path.mid(collection().size() + 1).toInt(&ok);
            return ok ? std::optional(id) : std::nullopt;
        }
        static QList<QDBusObjectPath> pathsOf(const std::vector<int> &ids)
        {
            QList<QDBusObjectPath> paths;
            for (const int id : ids)
                paths.append(QDBusObjectPath(itemPath(id)));
            return paths;
        }
        static QVariant unwrapped(const QVariant &value)
        {
            return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
        }

        void answer(const QDBusMessage &message)
        {
            QDBusConnection::sessionBus().send(replyTo(message));
        }

        QDBusMessage replyTo(const QDBusMessage &message)
        {
            const QString &call = message.member();
            const QVariantList args = message.arguments();
            const auto fault = [&](const char *name) {
                return message.createErrorReply(QString::fromLatin1(name), call);
            };
            const QMutexLocker locker(&lock);
            if (message.interface() == u"org.freedesktop.DBus.Properties") {
                QVariantMap properties;
                if (message.path() == root())
                    properties.insert(QStringLiteral("Collections"),
                        QVariant::fromValue(QList { QDBusObjectPath(collection()) }));
                if (call == u"GetAll")
                    return message.createReply(QVariant::fromValue(properties));
                return fault("org.freedesktop.DBus.Error.UnknownProperty");
            }
            if (call == u"OpenSession") {
                if (args.value(0).toString() != u"plain")
                    return fault("org.freedesktop.DBus.Error.NotSupported");
                return message.createReply({ QVariant::fromValue(QDBusVariant(QString())),
                    QVariant::fromValue(QDBusObjectPath(session())) });
            }
            if (call == u"SearchItems") {
                const auto wanted = qdbus_cast<Attributes>(args.value(0));
                QList<QDBusObjectPath> found = pathsOf(matching(wanted));
                QList<QDBusObjectPath> none;
                return message.createReply({ QVariant::fromValue(locked ? none : found),
                    QVariant::fromValue(locked ? found : none) });
            }
            if ((refusing || locked)
                && (call == u"Delete" || call == u"CreateItem" || call == u"GetSecrets"))
                return fault("org.freedesktop.Secret.Error.IsLocked");
            if (call == u"GetSecrets") {
                QMap<QDBusObjectPath, FakeSecret> secrets;
                for (const QDBusObjectPath &path :
                    qdbus_cast<QList<QDBusObjectPath>>(args.value(0))) {
                    const std::optional<int> id = itemOf(path.path());
                    if (id && items.count(*id))
                        secrets.insert(path,
                            { QDBusObjectPath(session()), {}, items.at(*id).value,
                                QStringLiteral("text/plain") });
                }
                return message.createReply(QVariant::fromValue(secrets));
            }
            const std::optional<int> id = itemOf(message.path());
            if (call == u"Delete" && id && items.erase(*id))
                return message.createReply(
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
            // libsecret makes items through the alias of the default collection.
            const bool inCollection = message.path() == collection()
                || message.path() == root() + QStringLiteral("/aliases/default");
            if (call == u"CreateItem" && inCollection) {
                const auto properties = qdbus_cast<QVariantMap>(args.value(0));
                const auto attributes = qdbus_cast<Attributes>(unwrapped(
                    properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes"))));
                const auto secret = qdbus_cast<FakeSecret>(args.value(1));
                const int made = put(attributes, secret.value);
                return message.createReply({ QVariant::fromValue(QDBusObjectPath(itemPath(made))),
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))) });
            }
            return fault("org.freedesktop.DBus.Error.UnknownMethod");
        }
    };

    QString m_name;
    QThread m_thread;
    std::unique_ptr<Receiver> m_receiver;
    bool m_registered = false;
};

} // namespace tavo_test
