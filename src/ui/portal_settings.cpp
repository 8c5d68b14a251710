#include "ui/portal_settings.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>

#include <utility>

namespace ui {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
bool changeSignalRefused = false; // see refuseChangeSignal()

// The portal wraps the value in one or two variants depending on its version.
QVariant unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

// Receives the portal's change signal; a separate object keeps D-Bus types out of the header.
class PortalListener : public QObject
{
    Q_OBJECT
public:
    using Receive = std::function<void(const QString &, const QString &, const QVariant &)>;

    PortalListener(Receive receive, QObject *parent)
        : QObject(parent)
        , m_receive(std::move(receive))
    { }

public Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        m_receive(group, key, value.variant());
    }

private:
    Receive m_receive;
};

} // namespace

PortalSettings::PortalSettings(
    const QString &service, std::vector<Setting> followed, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    for (Setting &setting : followed)
        m_followed.push_back({ std::move(setting), std::nullopt });
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || changeSignalRefused)
        return;
    // The bus refuses a slot whose argument types it cannot name.
    qRegisterMetaType<QDBusVariant>();
    auto *listener = new PortalListener([this](const QString &group, const QString &key,
                                            const QVariant &value) { receive(group, key, value); },
        this);
    m_subscribed
        = bus.connect(m_service, portalPath, portalInterface, QStringLiteral("SettingChanged"),
            listener, SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (!m_subscribed)
        delete listener;
}

void PortalSettings::refuseChangeSignal(bool refuse)
{
    changeSignalRefused = refuse;
}

QString PortalSettings::desktopService()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

QString PortalSettings::appearanceGroup()
{
    return QStringLiteral("org.freedesktop.appearance");
}

void PortalSettings::read(
    const QString &group, const QString &key, std::function<void(std::optional<QVariant>)> done)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        done(std::nullopt);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, portalPath, portalInterface, QStringLiteral("Read"));
    call << group << key;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    ++m_reading;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, group, key, done = std::move(done)](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QVariant> reply = *call;
            call->deleteLater();
            if (reply.isError()) {
                done(std::nullopt);
            } else {
                // The answer is newer than any change that arrived before it.
                if (Followed *setting = followed(group, key))
                    setting->pending.reset();
                done(unwrap(reply.value()));
            }
            --m_reading;
        });
}

PortalSettings::Followed *PortalSettings::followed(const QString &group, const QString &key)
{
    for (Followed &followed : m_followed)
        if (followed.setting.key == key && followed.setting.group == group)
            return &followed;
    return nullptr;
}

void PortalSettings::receive(const QString &group, const QString &key, const QVariant &value)
{
    // A portal may send thousands of changes a second, faster than the window can take on a new
    // look: each change only replaces the value waiting, and one report a turn passes on the last.
    Followed *setting = followed(group, key);
    if (!setting)
        return;
    setting->pending = value;
    if (m_reportPosted)
        return;
    m_reportPosted = true;
    QMetaObject::invokeMethod(this, &PortalSettings::reportPending, Qt::QueuedConnection);
}

void PortalSettings::reportPending()
{
    m_reportPosted = false;
    for (Followed &followed : m_followed) {
        if (!followed.pending)
            continue;
        const QVariant value = unwrap(*std::exchange(followed.pending, std::nullopt));
        Q_EMIT settingChanged(followed.setting.group, followed.setting.key, value);
    }
}

bool PortalSettings::eventFilter(QObject *watched, QEvent *event)
{
    // Without the change signal, a return to the application is the moment to look again.
    if (!m_subscribed && watched == QCoreApplication::instance()
        && event->type() == QEvent::ApplicationStateChange
        && static_cast<QApplicationStateChangeEvent *>(event)->applicationState()
            == Qt::ApplicationActive
        && QDBusConnection::sessionBus().isConnected())
        Q_EMIT mayHaveChanged();
    return QObject::eventFilter(watched, event);
}

} // namespace ui

#include "portal_settings.moc"
