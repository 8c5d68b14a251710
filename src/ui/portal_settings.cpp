#include "ui/portal_settings.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>

namespace ui {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");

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
    explicit PortalListener(PortalSettings *owner)
        : QObject(owner)
        , m_owner(owner)
    { }

public Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        Q_EMIT m_owner->settingChanged(group, key, unwrap(value.variant()));
    }

private:
    PortalSettings *m_owner;
};

} // namespace

PortalSettings::PortalSettings(const QString &service, QObject *parent)
    : QObject(parent)
    , m_service(service)
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The bus refuses a slot whose argument types it cannot name.
    qRegisterMetaType<QDBusVariant>();
    auto *listener = new PortalListener(this);
    m_subscribed
        = bus.connect(m_service, portalPath, portalInterface, QStringLiteral("SettingChanged"),
            listener, SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (!m_subscribed)
        delete listener;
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
        [this, done = std::move(done)](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QVariant> reply = *call;
            call->deleteLater();
            if (reply.isError())
                done(std::nullopt);
            else
                done(unwrap(reply.value()));
            --m_reading;
        });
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
