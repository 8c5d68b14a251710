// A desktop whose bus refuses the portal's change signal: the window reads the desktop's settings
// again each time the player comes back to it, so a dark mode or a wish for less motion set
// meanwhile shows without a restart.

#include "core/preferences.h"
#include "ui/portal_settings.h"
#include "ui/system_color_scheme.h"
#include "ui/system_reduce_motion.h"
#include "ui/tavo_settings.h"
#include "ui/theme_host.h"

#include "fake_portal.h"

#include <QApplicationStateChangeEvent>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using tavo_test::FakePortal;

struct Meanwhile
{
    const char *name;
    FakePortal::Setting setting;
    QVariant value; // set while the player is away
    bool dark; // what the window then shows
    bool reduce;
};

void PrintTo(const Meanwhile &change, std::ostream *out)
{
    *out << change.name;
}

// Objects made meanwhile go without the change signal.
class RefusedChangeSignal
{
public:
    RefusedChangeSignal() { ui::PortalSettings::refuseChangeSignal(true); }
    ~RefusedChangeSignal() { ui::PortalSettings::refuseChangeSignal(false); }
    RefusedChangeSignal(const RefusedChangeSignal &) = delete;
    RefusedChangeSignal &operator=(const RefusedChangeSignal &) = delete;
};

class PortalRefused : public testing::TestWithParam<Meanwhile>
{
protected:
    static void becomes(Qt::ApplicationState state)
    {
        QApplicationStateChangeEvent event(state);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &event);
    }
};

TEST_P(PortalRefused, ComingBackToTheWindowReadsTheDesktopAgain)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
    const Meanwhile &change = GetParam();
    FakePortal portal({ { tavo_test::colorScheme, 2u }, { tavo_test::reducedMotion, 0u },
        { tavo_test::enableAnimations, true } });
    ASSERT_TRUE(portal.start());

    QTemporaryDir folder;
    ui::TavoSettings settings(core::openPreferences(folder.filePath(QStringLiteral("p.json"))));
    const RefusedChangeSignal refused;
    ui::SystemColorScheme scheme(nullptr, FakePortal::service());
    ui::SystemReduceMotion motion(nullptr, FakePortal::service());
    ASSERT_FALSE(scheme.isSubscribed());
    ui::ThemeHost host(settings, scheme);
    host.followReduceMotion(motion);
    auto *label = new QLabel;
    host.setContent(label);
    const auto dark = [&] { return ui::themeOf(label).tone != ui::Tone::light; };
    ASSERT_EVENTUALLY(!motion.isReading() && !dark() && !ui::reduceMotionOf(label));

    // The player turns to another window, the desktop changes, and the player comes back: the
    // application hears it as the desktop tells it.
    becomes(Qt::ApplicationInactive);
    portal.change(change.setting, change.value);
    ASSERT_TRUE(portal.delivered());
    QCoreApplication::processEvents();
    ASSERT_FALSE(dark() || ui::reduceMotionOf(label)) << "the change signal came through";
    becomes(Qt::ApplicationActive);
    EXPECT_EVENTUALLY(
        !motion.isReading() && dark() == change.dark && ui::reduceMotionOf(label) == change.reduce);
}

INSTANTIATE_TEST_SUITE_P(Desktop, PortalRefused,
    testing::Values(Meanwhile { "dark_mode", tavo_test::colorScheme, 1u, true, false },
        Meanwhile { "reduced_motion", tavo_test::reducedMotion, 1u, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
