#include "core/preferences.h"
#include "ui/system_color_scheme.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");

// The desktop portal's settings object as far as the colour scheme goes, on its own connection to
// the session bus under a name of the test's own (other tests share the bus).
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    explicit FakePortal(uint value)
        : m_value(value)
        , m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName()))
    {
        m_bus.registerObject(path, this, QDBusConnection::ExportAllSlots);
    }

    ~FakePortal() override
    {
        m_bus.unregisterService(service());
        QDBusConnection::disconnectFromBus(connectionName());
    }

    bool start() { return m_bus.isConnected() && m_bus.registerService(service()); }

    static QString service()
    {
        return QStringLiteral("org.tavo.test.Portal%1").arg(QCoreApplication::applicationPid());
    }

    // The desktop switches its preference: 0 none, 1 dark, 2 light.
    void change(uint value)
    {
        m_value = value;
        QDBusMessage signal
            = QDBusMessage::createSignal(path, interface, QStringLiteral("SettingChanged"));
        signal << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme")
               << QVariant::fromValue(QDBusVariant(m_value));
        m_bus.send(signal);
    }

public Q_SLOTS:
    // Answers as the portal's first version does: a variant inside a variant.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group == QStringLiteral("org.freedesktop.appearance")
            && key == QStringLiteral("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(m_value)));
        return QDBusVariant(QVariant(0u));
    }

private:
    static QString connectionName() { return QStringLiteral("tavo-fake-portal"); }

    uint m_value;
    QDBusConnection m_bus;
};

TEST(PortalScheme, AutoFollowsTheDesktopLive)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
    FakePortal portal(1);
    ASSERT_TRUE(portal.start());
    const ui::ColorScheme platform = ui::SystemColorScheme::fromPalette();

    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    ui::SystemColorScheme scheme(nullptr, FakePortal::service());
    EXPECT_TRUE(scheme.isSubscribed());
    ui::ThemeHost host(settings, scheme);
    auto *label = new QLabel;
    host.setContent(label);
    const auto tone = [&] { return ui::themeOf(label).tone; };

    EXPECT_TRUE(QTest::qWaitFor([&] { return tone() == ui::Tone::dark; }, 10000));
    portal.change(2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tone() == ui::Tone::light; }, 10000));
    portal.change(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tone() == ui::Tone::dark; }, 10000));
    // No preference: the platform's palette decides.
    portal.change(0);
    const ui::Tone fromPalette = platform == ui::ColorScheme::dark ? ui::Tone::dark : ui::Tone::light;
    EXPECT_TRUE(QTest::qWaitFor([&] { return tone() == fromPalette; }, 10000));
    EXPECT_EQ(scheme.scheme(), platform);
}

} // namespace

#include "portal_scheme_test.moc"
