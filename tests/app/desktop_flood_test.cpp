// A desktop that floods the real window with colour-scheme changes, thousands more than it can
// take on one by one, and asks the program to end while the flood goes on: the window takes on a
// new look once for all the changes waiting, and the quit ends its event loop at once.

#include "menu_window_fixture.h"

#include "fake_portal.h"
#include "portal_flood.h"

#include "app/quit_signals.h"
#include "ui/theme_host.h"

#include <QDBusConnection>

#include <csignal>

namespace {

using tavo_test::FakePortal;

class DesktopFlood : public testing_menus::MenuActions
{
protected:
    DesktopFlood() { portal = FakePortal::service(); }

    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus (scripts/test runs the tests on one)";
        ASSERT_TRUE(desktop.start());
        MenuActions::SetUp();
    }

    FakePortal desktop { { { tavo_test::colorScheme, 2u } } };
};

TEST_F(DesktopFlood, TheWindowTakesOnWaitingChangesOnceAndQuitsAtOnce)
{
    auto *host = window->findChild<ui::ThemeHost *>();
    ASSERT_NE(host, nullptr);
    ASSERT_EVENTUALLY(host->theme().tone == ui::Tone::light);
    const app::QuitSignals quit;
    ASSERT_TRUE(quit.isActive());

    // More than this means the window took on the changes one by one: the flood is cut short
    // and what still waits for the window dropped, so the test fails rather than sit through it.
    constexpr int fewThemes = 10;
    int themes = 0;
    bool overrun = false;
    QObject scope; // the connections and timers go with the test
    tavo_test::PortalFlood flood(desktop, tavo_test::colorScheme, 1u, 2u, 5'000'000);
    QObject::connect(host, &ui::ThemeScope::themeChanged, &scope, [&] {
        if (++themes <= fewThemes || overrun)
            return;
        overrun = true;
        flood.stop();
        QCoreApplication::removePostedEvents(nullptr, QEvent::MetaCall);
    });

    // The flood reaches the window while its thread is busy elsewhere: 20,000 changes wait for
    // it, and it takes on a new look a few times at most, not once a change.
    ASSERT_TRUE(flood.waitForSent(20'000));
    ASSERT_TRUE(desktop.delivered());
    ASSERT_EVENTUALLY(themes > 0);
    ASSERT_LE(themes, fewThemes) << "the window took on the changes one by one";
    // The flood goes on: another 20,000 wait when the desktop asks the program to end.
    ASSERT_TRUE(flood.waitForSent(flood.sent() + 20'000));
    ASSERT_TRUE(desktop.delivered());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // Only when the quit did nothing: ends the loop and fails the test, rather than hang it.
    QTimer::singleShot(tavo_test::waitLimit, &scope, [] { QCoreApplication::exit(1); });
    const int status = QCoreApplication::exec();
    const bool flooding = !flood.hasEnded();
    flood.stop();

    EXPECT_EQ(status, 0);
    EXPECT_LE(themes, fewThemes) << "the window took on the changes one by one";
    EXPECT_TRUE(flooding) << "the quit waited for the flood to end";
}

} // namespace
