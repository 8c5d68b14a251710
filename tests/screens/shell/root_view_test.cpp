/*
 * Checks the top of the widget tree and what keeps it up to date. RootRefresh turns the first
 * show, returns to the active state and time changes into calls of a day hook and an online hook,
 * and SudokuRootView runs on the same hooks. TimeChangeMonitor reports new days and zones, and
 * TavoRoot chooses between a game's own root and the library. Tab requests and links pass through
 * one shared DeepLinkRouter, whose state outlives a test, so the fixture clears it first.
 */
#include "screens/shell/deep_link_router.h"
#include "screens/shell/library_view.h"
#include "screens/shell/placeholder_page.h"
#include "screens/shell/sudoku_root_view.h"
#include "screens/shell/tavo_game.h"
#include "screens/shell/time_change_monitor.h"

#include "core/profile_store.h"
#include "ui/kit/tab_view.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the refreshes a root view asks for.
struct RefreshCounts
{
    int days = 0;
    int online = 0;

    // The hooks capture this, so the counts must outlive whatever holds them. A QCoro::Task starts
    // running when it is called and this one never suspends, so online is already raised when the
    // hook returns.
    shell::RootRefresh::Hooks hooks()
    {
        return { [this] { ++days; },
            [this]() -> QCoro::Task<> {
                ++online;
                co_return;
            } };
    }
};

TEST(RootRefresh, FirstShowActivationAndTimeChanges)
{
    RefreshCounts counts;
    shell::RootRefresh refresh(counts.hooks(), Qt::ApplicationActive);

    refresh.appeared();
    refresh.appeared(); // showing again after a hide is no first show
    EXPECT_EQ(counts.days, 1);
    EXPECT_EQ(counts.online, 1);

    refresh.applicationStateChanged(Qt::ApplicationActive); // no change of state
    // Leaving the active state refreshes nothing. Inactive, hidden and active again make one
    // return, so the counts go from 1 to 2.
    refresh.applicationStateChanged(Qt::ApplicationInactive);
    refresh.applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(counts.days, 1);

    refresh.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(counts.days, 2);
    EXPECT_EQ(counts.online, 2);

    // A time change refreshes both without any change of the application's state.
    refresh.significantTimeChange();
    EXPECT_EQ(counts.days, 3);
    EXPECT_EQ(counts.online, 3);
}

TEST(RootRefresh, TheLaunchsOwnActivationIsNoReturn)
{
    // Built before the window shows, the application is inactive until the window takes focus.
    RefreshCounts counts;
    shell::RootRefresh refresh(counts.hooks(), Qt::ApplicationInactive);
    // The first show has already refreshed, so the activation that follows it must leave both
    // counts at 1. Only the next pair, inactive and then active, is a real return and makes them
    // 2.
    refresh.appeared();
    refresh.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(counts.days, 1);
    EXPECT_EQ(counts.online, 1);

    refresh.applicationStateChanged(Qt::ApplicationInactive);
    refresh.applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(counts.days, 2);
    EXPECT_EQ(counts.online, 2);
}

class RootViewTest : public testing::Test
{
protected:
    // The router is shared by the whole process, so a daily or a tab left over from an earlier
    // test would otherwise reach the next view.
    RootViewTest()
    {
        shell::DeepLinkRouter::shared().setPendingDaily(std::nullopt);
        shell::DeepLinkRouter::shared().setRequestedTab(std::nullopt);
    }
    // The context points at the fixture's counts and profile, so a view built from it must not
    // outlive the fixture.
    shell::RootContext context()
    {
        shell::RootContext context;
        context.refresh = counts.hooks();
        context.profile = &profile;
        return context;
    }

    QTemporaryDir dir;
    core::ProfileStore profile { dir.path() };
    RefreshCounts counts;
};

TEST_F(RootViewTest, FourTabsStartingOnToday)
{
    shell::SudokuRootView view(context());
    ui::TabBar *bar = view.tabView()->tabBar();
    ASSERT_EQ(bar->count(), 4);
    EXPECT_EQ(view.tab(), shell::todayTab);
    QStringList titles;
    // The static_cast relies on the four pages being of type PlaceholderPage, which is what the
    // view builds from this context.
    for (int tab = 0; tab < 4; ++tab)
        titles << static_cast<shell::PlaceholderPage *>(view.tabView()->page(tab))->title();
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Today"), QStringLiteral("Archive"), QStringLiteral("Friends"),
            QStringLiteral("Me") }));
}

TEST_F(RootViewTest, FirstShowRefreshesOnce)
{
    shell::SudokuRootView view(context());
    view.show();
    view.hide();
    view.show();
    EXPECT_EQ(counts.days, 1);
    EXPECT_EQ(counts.online, 1);
}

TEST_F(RootViewTest, BadgesFollowTheirCounts)
{
    shell::SudokuRootView view(context());
    ui::TabBar *bar = view.tabView()->tabBar();
    EXPECT_FALSE(bar->isBadgeVisible(shell::meTab));
    // The view is not told about the unlock; its badge has to follow the profile. The expected
    // number is read from unseen(), so the test does not depend on how many entries an unlock
    // makes.
    profile.unlock({ QStringLiteral("owl"), QStringLiteral("solver") }, {});
    EXPECT_EQ(bar->badge(shell::meTab), int(profile.unseen().size()));
    EXPECT_TRUE(bar->isBadgeVisible(shell::meTab));
    profile.markSeen();
    EXPECT_FALSE(bar->isBadgeVisible(shell::meTab));

    view.setIncomingRequests(3);
    EXPECT_EQ(bar->badge(shell::friendsTab), 3);
    // A count of zero hides the badge instead of showing a 0.
    view.setIncomingRequests(0);
    EXPECT_FALSE(bar->isBadgeVisible(shell::friendsTab));
}

TEST_F(RootViewTest, RequestedTabIsTakenAndCleared)
{
    shell::SudokuRootView view(context());
    shell::DeepLinkRouter &router = shell::DeepLinkRouter::shared();
    view.setTab(shell::archiveTab);
    // The view takes the request as soon as it is set and puts nullopt back. That must happen even
    // when the tab is already selected, or the old request would stay behind in the shared router.
    router.setRequestedTab(shell::meTab);
    EXPECT_EQ(view.tab(), shell::meTab);
    EXPECT_EQ(router.requestedTab(), std::nullopt);

    router.setRequestedTab(shell::meTab); // the tab already selected
    EXPECT_EQ(view.tab(), shell::meTab);
    EXPECT_EQ(router.requestedTab(), std::nullopt);
}

TEST_F(RootViewTest, LinksSelectTabsAndHandOverTheDaily)
{
    shell::SudokuRootView view(context());
    view.openLink(QStringLiteral("tavo://streak"));
    EXPECT_EQ(view.tab(), shell::meTab);
    // The same words under the https scheme must change nothing, so the tab stays where the
    // previous link put it. Under the tavo scheme the trailing slash does no harm, and the
    // difficulty is left in the shared router.
    view.openLink(QStringLiteral("https://daily/hard"));
    EXPECT_EQ(view.tab(), shell::meTab);
    view.openLink(QStringLiteral("tavo://daily/hard/"));
    EXPECT_EQ(view.tab(), shell::todayTab);
    EXPECT_EQ(shell::DeepLinkRouter::shared().pendingDaily(), engine::Difficulty::hard);
}

TEST_F(RootViewTest, SettingsSheetOpensOverAnyTab)
{
    shell::SudokuRootView view(context());
    view.resize(900, 640);
    view.show();
    view.setTab(shell::archiveTab);
    EXPECT_FALSE(view.isShowingSettings());
    view.showSettings();
    EXPECT_TRUE(view.isShowingSettings());
    EXPECT_EQ(view.tab(), shell::archiveTab);
}

struct MidnightCase
{
    const char *name;
    const char *now; // ISO local time in the zone
    const char *zone;
    qint64 expected;
};

class MidnightTable : public testing::TestWithParam<MidnightCase>
{
};

TEST_P(MidnightTable, WaitUntilNextLocalMidnight)
{
    const QTimeZone zone(QByteArray(GetParam().zone));
    // The text has no offset, so it is read in the system's zone. Only its date and time are kept
    // and placed in the row's zone, which frees the result from the machine's own setting.
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(GetParam().now), Qt::ISODate);
    const QDateTime local(now.date(), now.time(), zone);
    EXPECT_EQ(shell::msecsUntilNextMidnight(local, zone), GetParam().expected);
}

// At exactly midnight the wait is the whole day, 24 * 3,600,000 = 86,400,000, and not 0, which
// would make a timer fire again at once. On New York's clock changes the day has 23 hours
// (82,800,000) or 25 hours (90,000,000), so adding a fixed 24 hours would miss midnight.
INSTANTIATE_TEST_SUITE_P(TimeChange, MidnightTable,
    testing::Values(MidnightCase { "OneSecondBefore", "2026-01-15T23:59:59", "UTC", 1000 },
        MidnightCase { "AtMidnightAimsAtTheNext", "2026-01-15T00:00:00", "UTC", 86'400'000 },
        MidnightCase {
            "ShortDayOfSpringForward", "2026-03-08T00:00:00", "America/New_York", 23 * 3'600'000 },
        MidnightCase {
            "LongDayOfFallBack", "2026-11-01T00:00:00", "America/New_York", 25 * 3'600'000 }),
    [](const testing::TestParamInfo<MidnightCase> &info) { return info.param.name; });

TEST(TimeChangeMonitor, ReportsANewDayOrZoneOnlyOnce)
{
    QDateTime now = QDateTime(QDate(2026, 1, 15), QTime(23, 0), QTimeZone::utc());
    QTimeZone zone = QTimeZone::utc();
    // The monitor reads the clock and the zone through these functions, so changing the two locals
    // moves time without waiting.
    shell::TimeChangeMonitor monitor(
        { [&now] { return now; }, [&zone] { return zone; } }, std::chrono::hours(1));
    int changes = 0;
    QObject::connect(
        &monitor, &shell::TimeChangeMonitor::significantTimeChange, [&changes] { ++changes; });

    monitor.check();
    EXPECT_EQ(changes, 0);
    // 23:00 plus 3600 seconds is 00:00 on 16 January. The first check reports the new day and the
    // second finds nothing new.
    now = now.addSecs(3600); // past midnight
    monitor.check();
    monitor.check();
    EXPECT_EQ(changes, 1);
    // Tokyo is nine hours ahead of UTC, so 00:00 becomes 09:00 on the same date. The count rises
    // for the zone alone.
    zone = QTimeZone(QByteArrayLiteral("Asia/Tokyo"));
    monitor.check();
    EXPECT_EQ(changes, 2);
}

TEST(TimeChangeMonitor, MidnightTimerFires)
{
    // Two seconds before midnight by the clock given; the timer is aimed there.
    const QDateTime start = QDateTime::currentDateTimeUtc();
    // This clock starts 100 milliseconds before midnight and runs on at real speed, as the time
    // passed since start is added to base. check() is not called here, so the change must come
    // from the monitor's own timer.
    QDateTime base = QDateTime(QDate(2026, 1, 15), QTime(23, 59, 59, 900), QTimeZone::utc());
    shell::TimeChangeMonitor monitor(
        { [&] { return base.addMSecs(start.msecsTo(QDateTime::currentDateTimeUtc())); },
            [] { return QTimeZone::utc(); } },
        std::chrono::hours(1));
    int changes = 0;
    QObject::connect(
        &monitor, &shell::TimeChangeMonitor::significantTimeChange, [&changes] { ++changes; });
    EXPECT_EVENTUALLY(changes == 1);
}

// A game with a plain page for its root.
class FakeGame : public shell::TavoGame
{
public:
    // The id also serves as the name and as the title of the root page, so a test can tell whose
    // page it sees.
    explicit FakeGame(QString id)
        : m_id(std::move(id))
    { }
    QString id() const override { return m_id; }
    QString name() const override { return m_id; }
    QString summary() const override { return QStringLiteral("A game"); }
    QString symbol() const override { return QStringLiteral("calendar"); }
    QWidget *makeRootView() const override { return new shell::PlaceholderPage(m_id, QString()); }

private:
    QString m_id;
};

TEST(TavoRoot, OneGameShowsItsRootDirectly)
{
    shell::TavoRoot root({ std::make_shared<FakeGame>(QStringLiteral("one")) });
    ASSERT_NE(root.gameRoot(), nullptr);
    EXPECT_EQ(root.findChild<shell::LibraryView *>(), nullptr);
}

TEST(TavoRoot, SeveralOrNoGamesShowTheLibrary)
{
    // Only a single game is shown directly. With none, the library still appears, with no rows.
    shell::TavoRoot none({});
    auto *empty = none.findChild<shell::LibraryView *>();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->rowCount(), 0);

    shell::TavoRoot two({ std::make_shared<FakeGame>(QStringLiteral("one")),
        std::make_shared<FakeGame>(QStringLiteral("two")) });
    EXPECT_EQ(two.gameRoot(), nullptr);
    auto *library = two.findChild<shell::LibraryView *>();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->rowCount(), 2);

    library->open(QStringLiteral("two"));
    auto *cover = qobject_cast<shell::PlaceholderPage *>(library->cover());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->title(), QStringLiteral("two"));

    // An unknown id still gives a cover, but an empty one, in place of the page of the game opened
    // before.
    library->open(QStringLiteral("missing"));
    ASSERT_NE(library->cover(), nullptr);
    EXPECT_TRUE(library->cover()->children().isEmpty());
}

} // namespace
