// The friends panel in the Friends tab in every style and tone at the window's smallest size, and
// some larger: no friends yet, requests both ways with friends, a search with results, a search
// without, and offline, each probed for the look's page, cards and inks.

#include "screens/social/friends_panel.h"
#include "screens/social/invitation.h"
#include "screens/social/social_view.h"

#include "render_looks.h"
#include "social_fixture.h"

#include "ui/kit/segmented_control.h"

#include <QJsonObject>

namespace {

using socialtest::Look;
using socialtest::looks;

// Each test fills the fake service once, and then a fresh page and panel are built for every look
// and size. The looks of one test therefore share the account and whatever the service holds, so a
// change that one look's callback makes on the service is still there for the next look.
class FriendsPanelRender : public socialtest::SocialFixture
{
protected:
    void SetUp() override { signInAnn(); }

    // Shows the Friends tab on its friends section in look at size, lets then act on the loaded
    // panel, and saves the picture as name.
    void render(const Look &look, QSize size, const QString &name,
        const std::function<void(social::FriendsPanel &)> &then)
    {
        // The theme goes in before the page exists, so its widgets are created under the look
        // being drawn.
        scope.setTheme(ui::Theme(look.style, look.tone, look.tint));
        auto *page = new social::SocialView(account, store, cache);
        // The factory has to be in place before the section is picked below, since that switch is
        // what asks for the panel.
        page->setPanelFactory(
            [this](social::SocialView::Section section, social::SocialView &host) -> QWidget * {
                if (section == social::SocialView::friends)
                    return social::FriendsPanel::forView(host, account, store, cache);
                return nullptr;
            });
        scope.setContent(page);
        scope.resize(size);
        scope.show();
        page->sectionPicker()->setCurrentIndex(1);
        auto *panel = qobject_cast<social::FriendsPanel *>(page->panel());
        ASSERT_NE(panel, nullptr);
        // A failed assertion leaves only this function: the look gets no picture, and renderAll
        // goes on to the next one.
        ASSERT_TRUE(socialtest::waitFor([&] { return panel->isLoaded(); }));
        if (then)
            then(*panel);
        const QImage image = socialtest::probeScreen(scope, page, 1);
        // The look and the width keep the pictures apart: "lists" at 880 wide gives
        // "friends-lists-", the look's name, then "-880", and the larger pass ends in "-1280".
        tavo_test::keepPicture(image,
            QStringLiteral("friends-") + name + QStringLiteral("-") + QString::fromLatin1(look.name)
                + QStringLiteral("-%1").arg(size.width()));
        scope.setContent(nullptr);
    }
    // Runs every look at 880 by 620, then two of them again at 1280 by 900. The indexes 0 and 5
    // need a table of at least six looks.
    void renderAll(
        const QString &name, const std::function<void(social::FriendsPanel &)> &then = {})
    {
        for (const Look &look : looks)
            render(look, QSize(880, 620), name, then);
        for (const Look &look : { looks[0], looks[5] })
            render(look, QSize(1280, 900), name, then);
    }
    static void search(social::FriendsPanel &panel, const QString &query)
    {
        // Replaces the whole query at once. The wait asks only that the search has ended, not that
        // it found anything, so it also serves the tests with no match and with the connection
        // cut.
        panel.searchCard()->field()->setText(query);
        ASSERT_TRUE(socialtest::waitFor([&] { return !panel.search().isSearching(); }));
    }
    // A player with a look, a title and statistics.
    void addPlayer(const QString &name, const char *color, const char *sticker,
        std::optional<QString> title, int solved, int streak)
    {
        service.addUser(name);
        QJsonObject profile = service.profile(name);
        // The JSON objects are copies, so the edited avatar and stats reach the profile only when
        // inserted back, and the service only through setProfile. Keys not touched here keep the
        // values addUser gave them.
        QJsonObject avatar = profile.value(u"avatar").toObject();
        avatar.insert(QStringLiteral("color"), QString::fromLatin1(color));
        avatar.insert(QStringLiteral("sticker"), QString::fromLatin1(sticker));
        profile.insert(QStringLiteral("avatar"), avatar);
        if (title)
            profile.insert(QStringLiteral("title"), *title);
        QJsonObject stats = profile.value(u"stats").toObject();
        stats.insert(QStringLiteral("solved"), solved);
        stats.insert(QStringLiteral("streak"), streak);
        profile.insert(QStringLiteral("stats"), stats);
        service.setProfile(name, profile);
    }
    // Gives ann two incoming requests (eve, bonnie), three friends (bob, cat.walker, dan_2) and
    // one outgoing request (fay), so that all three sections have rows.
    void addCircle()
    {
        addPlayer(QStringLiteral("bob"), "iris", "star", QStringLiteral("owl"), 148, 12);
        addPlayer(QStringLiteral("cat.walker"), "mint", "deep", std::nullopt, 31, 0);
        addPlayer(QStringLiteral("dan_2"), "rose", "habit", std::nullopt, 0, 3);
        addPlayer(QStringLiteral("eve"), "ocean", "pencil", QStringLiteral("quick"), 9, 1);
        addPlayer(QStringLiteral("bonnie"), "tangerine", "grid", std::nullopt, 1, 0);
        service.request(QStringLiteral("eve"), QStringLiteral("ann"));
        service.request(QStringLiteral("bonnie"), QStringLiteral("ann"));
        service.befriend(QStringLiteral("ann"), QStringLiteral("bob"));
        service.befriend(QStringLiteral("ann"), QStringLiteral("cat.walker"));
        service.befriend(QStringLiteral("ann"), QStringLiteral("dan_2"));
        service.request(QStringLiteral("ann"), QStringLiteral("fay"));
        addPlayer(QStringLiteral("fay"), "iris", "spark", std::nullopt, 2, 0);
    }
};

TEST_F(FriendsPanelRender, NoFriendsYet)
{
    renderAll(QStringLiteral("empty"));
    // Same empty lists, drawn after both actions of the empty state; the separate name keeps the
    // first set of pictures.
    renderAll(QStringLiteral("empty-copied-shared"), [](social::FriendsPanel &panel) {
        panel.emptyState()->copyHandle();
        panel.emptyState()->shareInvitation();
    });
}

TEST_F(FriendsPanelRender, RequestsBothWaysAndFriends)
{
    addCircle();
    renderAll(QStringLiteral("lists"));
}

TEST_F(FriendsPanelRender, SearchWithResults)
{
    addCircle();
    // Boris has no relation to ann, so "bo" finds a friend (bob), a waiting request (bonnie) and a
    // stranger.
    addPlayer(QStringLiteral("boris"), "mint", "star", std::nullopt, 0, 0);
    renderAll(QStringLiteral("results"),
        [](social::FriendsPanel &panel) { search(panel, QStringLiteral("bo")); });
}

TEST_F(FriendsPanelRender, SearchWithoutResults)
{
    renderAll(QStringLiteral("no-results"),
        [](social::FriendsPanel &panel) { search(panel, QStringLiteral(" zebra ")); });
}

TEST_F(FriendsPanelRender, Offline)
{
    addCircle();
    renderAll(QStringLiteral("offline"), [this](social::FriendsPanel &panel) {
        // The faults start only after the panel has loaded, so the lists are there when the search
        // and the request are cut off.
        service.inject(fake::Fault::drop().times(300));
        search(panel, QStringLiteral("bob"));
        panel.addFriend(QStringLiteral("eve"));
        ASSERT_TRUE(socialtest::waitFor([&] { return panel.error().has_value(); }));
        // Drops whatever is left of the 300 faults, as the next look's panel must load its lists
        // first.
        service.server().clearFaults();
    });
}

} // namespace
