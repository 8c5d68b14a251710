// The leaderboard panel in every style and tone at the window's smallest size, and some wider: an
// empty board, a board with the player ranked in it, a long board with the player's row appended,
// the loading view, the error card and the friends board, each probed for the look's page, cards
// and inks.

#include "leaderboard_fixture.h"
#include "render_looks.h"

#include "ui/kit/overlay.h"

#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

using core::BoardStyle;
using core::Tint;
using ui::Tone;

using socialtest::Look;
using socialtest::looks;

const QSize sizes[] = { { 880, 620 }, { 1280, 800 } };

class LeaderboardRender : public socialtest::LeaderboardFixture
{
protected:
    // Shows the panel in the Friends tab's column in look at size, lets prepare set it up, and
    // saves the picture as name (scrolled to the rows' end when scrolled is set).
    void render(const Look &look, QSize size, const QString &name,
        const std::function<void(social::LeaderboardPanel &)> &prepare, bool scrolled)
    {
        scope.setTheme(ui::Theme(look.style, look.tone, look.tint));
        auto *view = new social::SocialView(account, *m_store, cache);
        view->setPanelFactory([this](social::SocialView::Section, social::SocialView &host) {
            return new social::LeaderboardPanel(account, *m_store, host.refreshNonce(), cache);
        });
        scope.setContent(view);
        scope.resize(size);
        scope.show();
        auto *panel = qobject_cast<social::LeaderboardPanel *>(view->panel());
        ASSERT_NE(panel, nullptr);
        // The first load starts once the panel shows.
        ASSERT_TRUE(socialtest::waitFor([panel] {
            return !panel->isLoading() && (panel->board() || panel->error());
        }));
        if (prepare)
            prepare(*panel);
        tavo_test::grabSettled(scope); // lets the layouts take the theme's fonts
        if (scrolled)
            view->scrollArea()->verticalScrollBar()->setValue(
                view->scrollArea()->verticalScrollBar()->maximum());
        const QImage image = socialtest::probeScreen(scope, view, 1);
        tavo_test::keepPicture(image,
            QStringLiteral("leaderboard-") + name + QStringLiteral("-")
                + QString::fromLatin1(look.name) + QStringLiteral("-%1").arg(size.width()));
        // A held answer goes out before the next picture: the client keeps few connections.
        service.server().releaseHeld();
        ASSERT_TRUE(settled(panel));
        qDeleteAll(scope.findChildren<ui::Overlay *>(QString(), Qt::FindDirectChildrenOnly));
        scope.setContent(nullptr);
    }
    void renderAll(const QString &name,
        const std::function<void(social::LeaderboardPanel &)> &prepare = {}, bool scrolled = false)
    {
        for (const Look &look : looks)
            render(look, sizes[0], name, prepare, scrolled);
        for (const Look &look : { looks[0], looks[5] })
            render(look, sizes[1], name, prepare, scrolled);
    }
    // Titles and looks for the first players, so the rows show their variety.
    void dressPlayers()
    {
        const char *titles[] = { "quick", "owl", "", "nonesuch" };
        const char *colors[] = { "ocean", "rose", "mint", "iris" };
        for (int i = 1; i <= 4; ++i) {
            const QString name = QStringLiteral("player%1").arg(i);
            QJsonObject profile = service.profile(name);
            if (*titles[i - 1])
                profile.insert(QStringLiteral("title"), QString::fromLatin1(titles[i - 1]));
            QJsonObject avatar = profile.value(u"avatar").toObject();
            avatar.insert(QStringLiteral("color"), QString::fromLatin1(colors[i - 1]));
            profile.insert(QStringLiteral("avatar"), avatar);
            service.setProfile(name, profile);
        }
    }
};

TEST_F(LeaderboardRender, EmptyBoard)
{
    signInAnn();
    boardStore();
    renderAll(QStringLiteral("empty"));
}

TEST_F(LeaderboardRender, RankedBoard)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 6, { { 3, QStringLiteral("ann") } });
    dressPlayers();
    boardStore();
    renderAll(QStringLiteral("ranked"));
}

TEST_F(LeaderboardRender, LongBoardWithTheOwnRowAppended)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 132,
        { { 73, QStringLiteral("ann") }, { 5, QStringLiteral("a_rather_long_username") } });
    dressPlayers();
    boardStore();
    renderAll(QStringLiteral("long-top"));
    renderAll(QStringLiteral("long-end"), {}, true);
}

TEST_F(LeaderboardRender, JoinPromptOnAnEarlierDayAndFriends)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("medium"), 4);
    boardStore({ dailySolve(engine::Difficulty::medium) });
    renderAll(QStringLiteral("join"));
    renderAll(QStringLiteral("earlier-friends"), [](social::LeaderboardPanel &panel) {
        panel.stepDay(-1);
        panel.setFriendsOnly(true);
        settled(&panel);
    });
}

TEST_F(LeaderboardRender, LoadingAndError)
{
    signInAnn();
    boardStore();
    renderAll(QStringLiteral("loading"), [this](social::LeaderboardPanel &panel) {
        const qsizetype before = service.requests().size();
        service.inject(fake::Fault::hold());
        panel.setDifficulty(engine::Difficulty::hard);
        ASSERT_TRUE(requestsReach(before + 1));
    });
    renderAll(QStringLiteral("error"), [this](social::LeaderboardPanel &panel) {
        service.inject(fake::Fault::drop().times(3));
        panel.setDifficulty(engine::Difficulty::hard);
        settled(&panel);
        service.server().clearFaults();
    });
}

} // namespace
