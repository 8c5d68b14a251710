#include "ui/system_color_scheme.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QEvent>
#include <QApplicationStateChangeEvent>
#include <QGuiApplication>
#include <QPalette>

namespace ui {

namespace {

const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString portalInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString schemeKey = QStringLiteral("color-scheme");

// The portal wraps the value in one or two variants depending on its version.
uint unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value.toUInt();
}

} // namespace

// Receives the portal's change signal; a separate object keeps D-Bus types out of the header.
class PortalListener : public QObject
{
    Q_OBJECT
public:
    explicit PortalListener(SystemColorScheme *owner)
        : QObject(owner)
        , m_owner(owner)
    { }

public Q_SLOTS:
    void settingChanged(const QString &group, const QString &key, const QDBusVariant &value)
    {
        if (group == appearanceGroup && key == schemeKey)
            m_owner->setPortalValue(SystemColorScheme::fromPortalValue(unwrap(value.variant())));
    }

private:
    SystemColorScheme *m_owner;
};

SystemColorScheme::SystemColorScheme(QObject *parent, const QString &service)
    : QObject(parent)
    , m_service(service)
    , m_current(fromPalette())
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // The bus refuses a slot whose argument types it cannot name.
    qRegisterMetaType<QDBusVariant>();
    auto *listener = new PortalListener(this);
    m_subscribed = bus.connect(m_service, portalPath, portalInterface,
        QStringLiteral("SettingChanged"), listener,
        SLOT(settingChanged(QString, QString, QDBusVariant)));
    if (!m_subscribed)
        delete listener;
    readPortal();
}

QString SystemColorScheme::portalService()
{
    return QStringLiteral("org.freedesktop.portal.Desktop");
}

ColorScheme SystemColorScheme::scheme() const
{
    return m_current;
}

std::optional<ColorScheme> SystemColorScheme::fromPortalValue(uint value)
{
    if (value == 1)
        return ColorScheme::dark;
    if (value == 2)
        return ColorScheme::light;
    return std::nullopt;
}

ColorScheme SystemColorScheme::fromPalette()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return ColorScheme::light;
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    return window.lightness() < 128 ? ColorScheme::dark : ColorScheme::light;
}

void SystemColorScheme::readPortal()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        m_service, portalPath, portalInterface, QStringLiteral("Read"));
    call << appearanceGroup << schemeKey;
    auto *watcher
        = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
            const QDBusPendingReply<QVariant> reply = *call;
            if (!reply.isError())
                setPortalValue(fromPortalValue(unwrap(reply.value())));
            call->deleteLater();
        });
}

void SystemColorScheme::setPortalValue(std::optional<ColorScheme> scheme)
{
    m_portal = scheme;
    const ColorScheme next = m_portal.value_or(fromPalette());
    if (next == m_current)
        return;
    m_current = next;
    Q_EMIT schemeChanged(next);
}

bool SystemColorScheme::eventFilter(QObject *watched, QEvent *event)
{
    // Without the change signal, a return to the application is the moment to look again.
    if (!m_subscribed && watched == QCoreApplication::instance()
        && event->type() == QEvent::ApplicationStateChange
        && static_cast<QApplicationStateChangeEvent *>(event)->applicationState()
            == Qt::ApplicationActive
        && QDBusConnection::sessionBus().isConnected())
        readPortal();
    // The platform palette counts only while the portal states no preference.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange
        && !m_portal)
        setPortalValue(std::nullopt);
    return QObject::eventFilter(watched, event);
}

} // namespace ui

#include "system_color_scheme.moc"
