// Switching the Friends tab from the leaderboard to the friends lists as the window shows it: the
// leaderboard stays until the new panel has its lists, so every frame below the switch is either
// the leaderboard or the friends section with its lists, never the search field alone. A service
// that keeps the lists back does not keep the section back for long.

#include "leaderboard_fixture.h"
#include "social_actions.h"

#include "screens/social/friends_panel.h"
#include "screens/social/social_view.h"

#include "animation_clock.h"
#include "render_probes.h"

#include "ui/kit/segmented_control.h"

#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <ostream>
#include <vector>

namespace {

struct Sight
{
    const char *name;
    core::BoardStyle style;
    ui::Tone tone;
    QSize size;
    friend void PrintTo(const Sight &sight, std::ostream *out) { *out << sight.name; }
};

const Sight sights[] = {
    { "clean_light_880", core::BoardStyle::clean, ui::Tone::light, { 880, 620 } },
    { "book_night_1920", core::BoardStyle::book, ui::Tone::night, { 1920, 1050 } },
    { "pixel_dark_880", core::BoardStyle::pixel, ui::Tone::dark, { 880, 620 } },
};

class SectionSwitch : public socialtest::LeaderboardFixture
{
protected:
    // The Friends tab in sight's look and size on today's board, ann with a friend and a
    // request from another player.
    void openTab(const Sight &sight)
    {
        signInAnn();
        boardStore();
        fillBoard(m_today, QStringLiteral("easy"), 3);
        service.addUser(QStringLiteral("bob"));
        service.addUser(QStringLiteral("cat"));
        service.befriend(QStringLiteral("ann"), QStringLiteral("bob"));
        service.request(QStringLiteral("cat"), QStringLiteral("ann"));
        scope.setTheme(ui::Theme(sight.style, sight.tone, core::Tint::tangerine));
        // The wait for a new panel's lists ends only when the test says.
        const social::Schedule held = [this](int, QObject *context, std::function<void()> action) {
            m_holdEnds = [context = QPointer(context), action] {
                if (context)
                    action();
            };
        };
        m_view = new social::SocialView(account, *m_store, cache, held);
        m_view->setPanelFactory(
            [this](social::SocialView::Section section, social::SocialView &host) -> QWidget * {
                if (section == social::SocialView::friends)
                    return social::FriendsPanel::forView(host, account, *m_store, cache);
                return social::LeaderboardPanel::forView(host, account, *m_store);
            });
        scope.setContent(m_view);
        scope.resize(sight.size);
        scope.show();
        auto *board = qobject_cast<social::LeaderboardPanel *>(m_view->panel());
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(settled(board));
        clock.advanceBy(300);
        // Below the switch, down to the bottom of the page's viewport.
        const QRect picker = tavo_test::placeIn(m_view->sectionPicker(), &scope);
        const QRect viewport = tavo_test::placeIn(m_view->scrollArea()->viewport(), &scope);
        m_below = QRect(
            QPoint(picker.left(), picker.bottom() + 1), QPoint(picker.right(), viewport.bottom()));
    }

    QImage frame() { return scope.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    social::FriendsPanel *friendsPanel() const
    {
        return qobject_cast<social::FriendsPanel *>(m_view->panel());
    }

    social::SocialView *m_view = nullptr;
    std::function<void()> m_holdEnds;
    QRect m_below;
    tavo_test::AnimationClock clock;
};

class SectionSwitchInWindow : public SectionSwitch, public testing::WithParamInterface<Sight>
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTab(GetParam())); }
};

class SlowSectionSwitch : public SectionSwitch
{
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(openTab(sights[0])); }
};

TEST_P(SectionSwitchInWindow, TheFriendsSectionComesInWithItsLists)
{
    const QImage leaderboard = frame();
    // The lists' answer waits until the frames before it are taken, however long the service
    // takes on a busy machine; then come the frames as it lands and after.
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("friends")));
    socialtest::pressSegment(m_view->sectionPicker(), 1);
    social::FriendsPanel *panel = friendsPanel();
    ASSERT_NE(panel, nullptr);
    std::vector<QImage> frames;
    const auto takeFrames = [&] {
        for (int i = 0; i < 4; ++i) {
            frames.push_back(frame());
            clock.advanceBy(16);
        }
    };
    ASSERT_EVENTUALLY(service.server().heldCount() == 1);
    takeFrames();
    EXPECT_FALSE(panel->isVisible());
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(panel->isLoaded());
    takeFrames();
    EXPECT_TRUE(panel->isVisible());
    clock.advanceBy(500);
    ASSERT_NE(panel->friendsSection(), nullptr);
    ASSERT_NE(panel->requestsSection(), nullptr);
    const QImage lists = frame();
    ASSERT_GT(tavo_test::differingIn(leaderboard, lists, m_below), 1000);

    bool listsSeen = false;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const bool isLeaderboard = tavo_test::differingIn(frames[index], leaderboard, m_below) <= 2;
        const bool isLists = tavo_test::differingIn(frames[index], lists, m_below) <= 2;
        EXPECT_TRUE(isLeaderboard || isLists)
            << "frame " << index << " shows neither the leaderboard nor the lists";
        EXPECT_FALSE(listsSeen && isLeaderboard)
            << "frame " << index << ": back to the leaderboard";
        listsSeen = listsSeen || isLists;
    }
    EXPECT_TRUE(listsSeen);
}

INSTANTIATE_TEST_SUITE_P(Looks, SectionSwitchInWindow, testing::ValuesIn(sights),
    [](const testing::TestParamInfo<Sight> &info) { return std::string(info.param.name); });

// Lists the service keeps back: the section comes in without them once the wait is over, and
// they follow when the answer does.
TEST_F(SlowSectionSwitch, ASlowServiceKeepsTheSectionBackOnlyAMoment)
{
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("friends")));
    socialtest::pressSegment(m_view->sectionPicker(), 1);
    social::FriendsPanel *panel = friendsPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(
        socialtest::waitFor([&] { return requestsTo("GET", QStringLiteral("friends")) == 1; }));
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(m_holdEnds);
    m_holdEnds();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(panel->isLoaded());
    EXPECT_EQ(panel->friendsSection(), nullptr);
    EXPECT_EQ(qobject_cast<social::LeaderboardPanel *>(m_view->panel()), nullptr);
    EXPECT_EQ(scope.findChildren<social::LeaderboardPanel *>().size(), 0);
    service.server().releaseHeld();
    ASSERT_TRUE(socialtest::waitFor(
        [&] { return panel->friendsSection() && panel->friendsSection()->isVisible(); }));
}

} // namespace
