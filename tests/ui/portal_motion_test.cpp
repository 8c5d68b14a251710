// The desktop's wish for less motion, read from a fake portal on the test's own bus name and
// followed live by everything below the window's theme host.

#include "core/preferences.h"
#include "ui/system_color_scheme.h"
#include "ui/system_reduce_motion.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include "fake_portal.h"

#include <QDBusConnection>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

using tavo_test::FakePortal;

struct Step
{
    FakePortal::Setting setting;
    QVariant value;
    bool reduce; // what the window then asks for
};

struct Desktop
{
    const char *name;
    bool hasPortal;
    QMap<FakePortal::Setting, QVariant> settings; // what the portal holds at the start
    bool reduce; // once the portal has answered
    std::vector<Step> changes; // made while the window runs, in order
};

void PrintTo(const Desktop &desktop, std::ostream *out)
{
    *out << desktop.name;
}

class PortalMotion : public testing::TestWithParam<Desktop>
{
};

TEST_P(PortalMotion, TheWindowFollowsTheDesktopLive)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
    const Desktop &desktop = GetParam();
    FakePortal portal(desktop.settings);
    if (desktop.hasPortal) {
        ASSERT_TRUE(portal.start());
    }

    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    ui::SystemColorScheme scheme(nullptr, FakePortal::service());
    ui::SystemReduceMotion motion(nullptr, FakePortal::service());
    EXPECT_TRUE(motion.isSubscribed());
    ui::ThemeHost host(settings, scheme);
    host.followReduceMotion(motion);
    auto *label = new QLabel;
    host.setContent(label);

    ASSERT_EVENTUALLY(!motion.isReading());
    EXPECT_EQ(ui::reduceMotionOf(label), desktop.reduce);
    for (const Step &step : desktop.changes) {
        SCOPED_TRACE(
            step.setting.second.toStdString() + " = " + step.value.toString().toStdString());
        portal.change(step.setting, step.value);
        EXPECT_EVENTUALLY(ui::reduceMotionOf(label) == step.reduce);
    }
}

using tavo_test::enableAnimations;
using tavo_test::reducedMotion;

INSTANTIATE_TEST_SUITE_P(Desktops, PortalMotion,
    testing::Values(
        // The portal's own key decides, whatever GNOME's switch says; any value but 1 states no
        // preference.
        Desktop { "reduced_motion", true, { { reducedMotion, 1u }, { enableAnimations, true } },
            true,
            { { reducedMotion, 0u, false }, { reducedMotion, 1u, true },
                { reducedMotion, 2u, false } } },
        Desktop { "reduced_motion_over_animations", true,
            { { reducedMotion, 0u }, { enableAnimations, false } }, false,
            { { reducedMotion, 1u, true } } },
        // A portal without the key passes on GNOME's switch.
        Desktop { "animations_off", true, { { enableAnimations, false } }, true,
            { { enableAnimations, true, false }, { enableAnimations, false, true } } },
        Desktop { "portal_without_either", true, {}, false, { { enableAnimations, false, true } } },
        Desktop { "no_portal", false, {}, false, {} }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
