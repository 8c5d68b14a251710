// A desktop that sends its settings' changes faster than the window can take them: a burst that
// has all arrived before the window's event loop turns is taken on once, with its last value. The
// burst opens with the value the portal held before it, so the window ends where the desktop
// does only by taking the burst's last value, not its first.

#include "core/preferences.h"
#include "ui/system_color_scheme.h"
#include "ui/system_reduce_motion.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include "fake_portal.h"

#include <QDBusConnection>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using tavo_test::FakePortal;

struct Burst
{
    const char *name;
    QMap<FakePortal::Setting, QVariant> settings; // what the portal holds at the start
    FakePortal::Setting setting; // what the burst switches
    QVariant last; // the burst's last value, sent every other time
    QVariant other; // the value the portal holds at the start, sent first and every other time
    bool scheme; // whether the setting is the colour scheme (else the wish for less motion)
};

void PrintTo(const Burst &burst, std::ostream *out)
{
    *out << burst.name;
}

class PortalBurst : public testing::TestWithParam<Burst>
{
};

TEST_P(PortalBurst, TheWindowTakesOnlyTheLastValue)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
    const Burst &burst = GetParam();
    FakePortal portal(burst.settings);
    ASSERT_TRUE(portal.start());

    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    ui::SystemColorScheme scheme(nullptr, FakePortal::service());
    ui::SystemReduceMotion motion(nullptr, FakePortal::service());
    ui::ThemeHost host(settings, scheme);
    host.followReduceMotion(motion);
    auto *label = new QLabel;
    host.setContent(label);
    const auto tone = [&] { return ui::themeOf(label).tone; };
    ASSERT_EVENTUALLY(!motion.isReading() && tone() == ui::Tone::light);
    ASSERT_FALSE(ui::reduceMotionOf(label));

    const QSignalSpy themes(&host, &ui::ThemeScope::themeChanged);
    const QSignalSpy motions(&host, &ui::ThemeScope::reduceMotionChanged);
    constexpr int changes = 2000;
    for (int i = 0; i < changes; ++i)
        portal.change(burst.setting, i % 2 == 0 ? burst.other : burst.last);
    ASSERT_TRUE(portal.delivered());

    if (burst.scheme) {
        EXPECT_EVENTUALLY(tone() == ui::Tone::dark);
    } else {
        EXPECT_EVENTUALLY(ui::reduceMotionOf(label));
    }
    EXPECT_EQ(themes.count(), burst.scheme ? 1 : 0);
    EXPECT_EQ(motions.count(), burst.scheme ? 0 : 1);
}

using tavo_test::colorScheme;
using tavo_test::enableAnimations;
using tavo_test::reducedMotion;

INSTANTIATE_TEST_SUITE_P(Settings, PortalBurst,
    testing::Values(Burst { "color_scheme", { { colorScheme, 2u } }, colorScheme, 1u, 2u, true },
        Burst { "reduced_motion", { { colorScheme, 2u }, { reducedMotion, 0u } }, reducedMotion, 1u,
            0u, false },
        Burst { "animations", { { colorScheme, 2u }, { enableAnimations, true } }, enableAnimations,
            false, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
