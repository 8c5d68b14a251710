/*
 * Runs a theme host against a fake portal on the session bus and checks that its tone follows the
 * portal's colour scheme while the window is open. The portal starts at dark, then goes to light,
 * back to dark and to no preference, and each step waits for a label inside the host to show the
 * new tone.
 */
#include "core/preferences.h"
#include "ui/system_color_scheme.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_portal.h"

namespace {

using tavo_test::FakePortal;

// The desktop switches its colour scheme: 0 none, 1 dark, 2 light.
void prefer(FakePortal &portal, uint scheme)
{
    portal.change(tavo_test::colorScheme, scheme);
}

TEST(PortalScheme, AutoFollowsTheDesktopLive)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
    FakePortal portal({ { tavo_test::colorScheme, 1u } });
    ASSERT_TRUE(portal.start());
    // Taken before the host is built, as the value that the last step, a portal without a
    // preference, must lead back to.
    const ui::ColorScheme platform = ui::SystemColorScheme::fromPalette();

    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    ui::SystemColorScheme scheme(nullptr, FakePortal::service());
    EXPECT_TRUE(scheme.isSubscribed());
    ui::ThemeHost host(settings, scheme);
    auto *label = new QLabel;
    host.setContent(label);
    const auto tone = [&] { return ui::themeOf(label).tone; };

    EXPECT_EVENTUALLY(tone() == ui::Tone::dark);
    prefer(portal, 2);
    EXPECT_EVENTUALLY(tone() == ui::Tone::light);
    prefer(portal, 1);
    EXPECT_EVENTUALLY(tone() == ui::Tone::dark);
    // No preference: the platform's palette decides.
    prefer(portal, 0);
    const ui::Tone fromPalette = platform == ui::ColorScheme::dark ? ui::Tone::dark : ui::Tone::light;
    EXPECT_EVENTUALLY(tone() == fromPalette);
    EXPECT_EQ(scheme.scheme(), platform);
}

} // namespace
