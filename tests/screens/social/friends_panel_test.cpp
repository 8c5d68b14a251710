/*
 * Drives a real friends panel against a fake service: a test sets up relations on the service,
 * shows the panel, then types, clicks or calls it, and checks both what shows and which requests
 * arrived. Two kinds of time are kept apart. Waits that the panel schedules run on a StepClock and
 * pass only when a test advances it, while answers from the service arrive through the event loop
 * and are awaited with waitFor. Faults are injected before the action they should hit, and held
 * answers are released by hand to make an older answer arrive after a newer one.
 */
#include "screens/social/friends_panel.h"

#include "screens/social/invitation.h"
#include "screens/social/pill.h"
#include "screens/social/player_sheet.h"
#include "screens/social/social_view.h"

#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"
#include "ui/kit/spinner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonObject>
#include <QSignalSpy>

#include <map>

namespace {

using social::FriendsPanel;
using social::PillButton;
using socialtest::waitFor;

// Expected both for refused friend actions and for searches whose connection drops, so the two
// paths must word it alike.
const QString offline
    = QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection.");

// A clock the test moves by hand: scheduled actions run, in the order they fall due, only when
// the test moves time past them.
class StepClock
{
public:
    // The returned function keeps a pointer to this clock, so the clock must outlive its use. Due
    // times are counted from the clock's own now: an action asked for with 300 at time 50 is due
    // at 350.
    social::Schedule schedule()
    {
        return [this](int ms, QObject *context, std::function<void()> action) {
            m_due.emplace(m_now + ms, Entry { QPointer<QObject>(context), std::move(action) });
        };
    }
    void advance(int ms)
    {
        const int until = m_now + ms;
        // The first entry is looked up afresh on each turn because an action may schedule another
        // one. If that one falls due by until, it runs in this same call.
        while (!m_due.empty() && m_due.begin()->first <= until) {
            // The entry leaves the map before its action runs, so the action can add entries
            // freely and cannot be run twice.
            auto node = m_due.extract(m_due.begin());
            // Time stands at the action's own due time while it runs, not at the end of the step.
            // With actions due at 100 and an advance to 500, a follow-up asked for with 50 is due
            // at 150, not 550.
            m_now = node.key();
            // The context is a guarded pointer that turns null when its object is destroyed. Such
            // an action is dropped, as it may refer to the object that is gone.
            if (node.mapped().context)
                node.mapped().action();
        }
        m_now = until;
    }

private:
    struct Entry
    {
        QPointer<QObject> context;
        std::function<void()> action;
    };
    // A multimap keeps entries with equal keys in the order they were added, so two actions due at
    // the same moment run in the order they were scheduled.
    std::multimap<int, Entry> m_due;
    int m_now = 0;
};

class FriendsPanelTest : public socialtest::SocialFixture
{
protected:
    // The tests look at the service from ann's side: a request from ann is one she sent, and a
    // request to ann is one she can accept or decline.
    void SetUp() override { signInAnn(); }

    // Shows a panel and waits for its first load.
    FriendsPanel *makePanel()
    {
        auto *panel = new FriendsPanel(account, store, cache, 0, clock.schedule());
        show(panel);
        // EXPECT is used because the ASSERT macros cannot be used in a function that returns a
        // value. A panel that never loads is reported here, but the test goes on with it.
        EXPECT_TRUE(waitFor([&] { return panel->isLoaded(); }));
        // The first load's own request is wiped, so later counts and logs hold only what the test
        // itself set off.
        service.server().clearRequests();
        return panel;
    }
    // Types text key by key, gap milliseconds apart on the panel's clock.
    void type(FriendsPanel *panel, const QString &text, int gap = 0)
    {
        for (const QChar c : text) {
            // The keys go to the field as it stands and add to its text. Typing "bo" and later "b"
            // gives the query "bob", which several tests rely on to change a query.
            QTest::keyClicks(panel->searchCard()->field(), QString(c));
            clock.advance(gap);
        }
    }
    // Lets the search's wait run out and its answer land.
    void settle(FriendsPanel *panel)
    {
        clock.advance(social::PlayerSearch::debounceMs);
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after the call still run.
        ASSERT_TRUE(waitFor([&] { return !panel->search().isSearching(); }));
    }
    // Runs work and waits for the reload that follows it.
    void andReload(FriendsPanel *panel, const std::function<void()> &work)
    {
        // The spy is made before the work starts, so a load that ends quickly is not missed. The
        // signal also follows a load that failed, which lets the tests wait for failing reloads in
        // the same way.
        QSignalSpy loaded(panel, &FriendsPanel::loaded);
        work();
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    }
    QStringList searches() const
    {
        QStringList queries;
        for (const fake::RecordedRequest &request : service.requests())
            if (request.method == "GET" && request.path == u"users")
                queries.append(request.queryItem(QStringLiteral("q")).value_or(QString()));
        return queries;
    }
    static QStringList names(const social::PeopleSection *section)
    {
        QStringList names;
        // A section that is not there gives an empty list, so a comparison with expected names
        // fails with a readable message instead of crashing.
        if (section)
            for (const social::PersonRow *row : section->rows())
                names.append(row->username());
        return names;
    }
    static PillButton *pillOf(const social::PeopleSection *section, const QString &username)
    {
        // The trailing widget is either a holder with the pill inside, as beside a decline button,
        // or the pill itself. findChild looks only at descendants and would miss the second form,
        // hence the cast. The section must exist and hold the named row.
        return section->row(username)->trailing()->findChild<PillButton *>()
            ? section->row(username)->trailing()->findChild<PillButton *>()
            : qobject_cast<PillButton *>(section->row(username)->trailing());
    }
    void addUsers(std::initializer_list<const char *> usernames)
    {
        for (const char *name : usernames)
            service.addUser(QString::fromLatin1(name));
    }

    StepClock clock;
};

TEST_F(FriendsPanelTest, TypingQuicklySendsOneSearchForTheWholeWord)
{
    addUsers({ "bob", "bobby", "rob" });
    FriendsPanel *panel = makePanel();
    // The keys fall at 0, 50 and 100, and the clock ends at 150 after the gap that follows the
    // last one.
    type(panel, QStringLiteral("b"), 50);
    EXPECT_TRUE(panel->searchCard()->spinner()->isVisible()); // from the first letter
    type(panel, QStringLiteral("ob"), 50);
    // This leaves the clock 50 + debounceMs - 51 = debounceMs - 1 after the last key, one
    // millisecond short of the wait. The waits counted from the first two keys have already run
    // out by then, so an empty log also proves that a later key cancels the earlier waits.
    clock.advance(social::PlayerSearch::debounceMs - 51);
    QApplication::processEvents();
    EXPECT_TRUE(searches().isEmpty());

    settle(panel);
    EXPECT_EQ(searches(), QStringList { QStringLiteral("bob") });
    EXPECT_EQ(names(panel->resultsSection()),
        (QStringList { QStringLiteral("bob"), QStringLiteral("bobby") }));
    EXPECT_FALSE(panel->searchCard()->spinner()->isVisible());
    EXPECT_TRUE(panel->searchCard()->clearButton()->isVisible());
}

TEST_F(FriendsPanelTest, SpacesOnlySendNothingAndClearingHidesTheOutcome)
{
    addUsers({ "bob" });
    FriendsPanel *panel = makePanel();
    type(panel, QStringLiteral("   "));
    clock.advance(1000);
    // Lets the event loop run, so that a request sent by mistake has a chance to show up before
    // the log is checked.
    QApplication::processEvents();
    EXPECT_TRUE(searches().isEmpty());
    EXPECT_EQ(panel->resultsSection(), nullptr);
    EXPECT_EQ(panel->searchOutcomeLabel(), nullptr);
    EXPECT_FALSE(panel->searchCard()->spinner()->isVisible());
    EXPECT_TRUE(panel->searchCard()->clearButton()->isVisible()); // the untrimmed text is there

    panel->searchCard()->field()->clear();
    type(panel, QStringLiteral("  bob "));
    settle(panel);
    ASSERT_NE(panel->resultsSection(), nullptr);
    EXPECT_EQ(searches(), QStringList { QStringLiteral("bob") }); // trimmed
    // The clock is not moved after this click, so the results must go at once and not after
    // another wait.
    QTest::mouseClick(panel->searchCard()->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(panel->searchCard()->field()->text().isEmpty());
    EXPECT_EQ(panel->resultsSection(), nullptr);
    EXPECT_TRUE(panel->search().results().isEmpty());
    EXPECT_FALSE(panel->searchCard()->clearButton()->isVisible());
}

TEST_F(FriendsPanelTest, TheOwnNameIsFilteredAndNoMatchQuotesTheTrimmedQuery)
{
    FriendsPanel *panel = makePanel();
    type(panel, QStringLiteral("  an "));
    settle(panel);
    // Checking the raw results first shows that ann was left out by the panel. Had the service
    // returned nothing, the same text would appear without the filter being used.
    ASSERT_EQ(panel->search().results().size(), 1); // the service found ann herself
    EXPECT_EQ(panel->resultsSection(), nullptr);
    ASSERT_NE(panel->searchOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->searchOutcomeLabel()->text(),
        QString::fromUtf16(u"No players found matching \u201Can\u201D."));
    // Ann has no friends or requests here, so the typed query is the only thing keeping the empty
    // state hidden.
    EXPECT_FALSE(panel->emptyState()->isVisible()); // hidden while a query is typed
}

TEST_F(FriendsPanelTest, EachRelationGivesItsButton)
{
    addUsers({ "pal_f", "pal_o", "pal_i", "pal_n" });
    // befriend makes a finished friendship, while request takes the sender first. Ann asked pal_o
    // and can cancel; pal_i asked ann and can be accepted; pal_n has no tie to her.
    service.befriend(QStringLiteral("ann"), QStringLiteral("pal_f"));
    service.request(QStringLiteral("ann"), QStringLiteral("pal_o"));
    service.request(QStringLiteral("pal_i"), QStringLiteral("ann"));
    FriendsPanel *panel = makePanel();
    type(panel, QStringLiteral("pal"));
    settle(panel);
    const social::PeopleSection *results = panel->resultsSection();
    ASSERT_NE(results, nullptr);
    const struct
    {
        const char *name;
        const char *title;
        PillButton::Kind kind;
        bool enabled;
    } cases[] = {
        { "pal_f", "Friends", PillButton::Kind::primary, false },
        { "pal_o", "Cancel", PillButton::Kind::secondary, true },
        { "pal_i", "Accept", PillButton::Kind::primary, true },
        { "pal_n", "Add", PillButton::Kind::primary, true },
    };
    for (const auto &row : cases) {
        SCOPED_TRACE(row.name);
        const PillButton *button = pillOf(results, QString::fromLatin1(row.name));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->title(), QString::fromLatin1(row.title));
        EXPECT_EQ(button->kind(), row.kind);
        EXPECT_EQ(button->isEnabled(), row.enabled);
    }
    QTest::mouseClick(pillOf(results, QStringLiteral("pal_f")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(requestsTo("POST", QStringLiteral("friends/pal_f")), 0); // disabled
}

TEST_F(FriendsPanelTest, AFriendsNameIsDrawnCleanOnOneLine)
{
    // The text mixes a mark that reverses reading direction, control characters and four kinds of
    // line break. The zero is added as a separate QChar because fromUtf16 without a length stops
    // at the first zero and would lose the rest.
    const QString hostile = QString::fromUtf16(u"\u202Eyx\u0007\u001B") + QChar(0)
        + QString::fromUtf16(u"\r\nzz\u2028ab\u2029cd");
    service.addUser(hostile);
    service.befriend(QStringLiteral("ann"), hostile);
    FriendsPanel *panel = makePanel();
    const social::PeopleSection *friends = panel->friendsSection();
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->rows().size(), 1);
    const social::PersonRow *row = friends->rows().constFirst();
    EXPECT_EQ(row->username(), hostile); // kept as sent, for the requests about them
    // The direction mark, the two control characters and the zero vanish, while each line break
    // becomes one space. The carriage return and line feed therefore give two spaces before zz,
    // and the two Unicode separators give one each.
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("yx  zz ab cd"));
}

TEST_F(FriendsPanelTest, AddFromTheResultsSendsTheRequestAndTheRowTurnsToCancel)
{
    addUsers({ "bob" });
    FriendsPanel *panel = makePanel();
    type(panel, QStringLiteral("bob"));
    settle(panel);
    andReload(panel, [&] {
        QTest::mouseClick(pillOf(panel->resultsSection(), QStringLiteral("bob")), Qt::LeftButton);
    });
    // The first entry is the search itself and is skipped. What remains must be the action
    // followed by one reload, in that order.
    EXPECT_EQ(socialtest::requestLog(service).mid(1),
        (QStringList { QStringLiteral("POST friends/bob"), QStringLiteral("GET friends") }));
    // The row is looked up again after the reload because its button depends on the newly loaded
    // lists, even though the search results are the old ones.
    EXPECT_EQ(
        pillOf(panel->resultsSection(), QStringLiteral("bob"))->title(), QStringLiteral("Cancel"));
    EXPECT_EQ(names(panel->pendingSection()), QStringList { QStringLiteral("bob") });
    EXPECT_EQ(searches().size(), 1); // the results are not fetched again
}

TEST_F(FriendsPanelTest, AcceptMovesTheRequestToTheFriends)
{
    addUsers({ "bob" });
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    FriendsPanel *panel = makePanel();
    ASSERT_NE(panel->requestsSection(), nullptr);
    EXPECT_EQ(panel->requestsSection()->title(), QString::fromUtf16(u"Requests \u00B7 1"));
    EXPECT_FALSE(panel->emptyState()->isVisible());
    andReload(panel, [&] {
        QTest::mouseClick(pillOf(panel->requestsSection(), QStringLiteral("bob")), Qt::LeftButton);
    });
    EXPECT_EQ(socialtest::requestLog(service),
        (QStringList { QStringLiteral("POST friends/bob"), QStringLiteral("GET friends") }));
    EXPECT_FALSE(panel->player().has_value()); // the buttons do not open the card
    EXPECT_EQ(panel->requestsSection(), nullptr);
    ASSERT_NE(panel->friendsSection(), nullptr);
    EXPECT_EQ(panel->friendsSection()->title(), QString::fromUtf16(u"Friends \u00B7 1"));
    // The account holds its own count of waiting requests apart from the panel's lists, and
    // accepting the only one must bring that count to zero too.
    EXPECT_EQ(account.incomingRequests(), 0);
}

TEST_F(FriendsPanelTest, DeclineAndCancelEmptyTheirSectionsUntilTheEmptyStateShows)
{
    addUsers({ "bob", "cat" });
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    service.request(QStringLiteral("ann"), QStringLiteral("cat"));
    FriendsPanel *panel = makePanel();
    ASSERT_NE(panel->requestsSection(), nullptr);
    ASSERT_NE(panel->pendingSection(), nullptr);
    andReload(panel, [&] {
        // A request row has two buttons in its trailing widget, so the decline button is found by
        // type; pillOf would return Accept.
        auto *decline = panel->requestsSection()
                            ->row(QStringLiteral("bob"))
                            ->trailing()
                            ->findChild<social::DeclineButton *>();
        // Inside the lambda a failed ASSERT ends only the lambda. Nothing is clicked then, and
        // andReload fails in turn when no load follows.
        ASSERT_NE(decline, nullptr);
        QTest::mouseClick(decline, Qt::LeftButton);
    });
    EXPECT_EQ(panel->requestsSection(), nullptr);
    EXPECT_FALSE(panel->emptyState()->isVisible()); // cat still waits
    andReload(panel, [&] {
        QTest::mouseClick(pillOf(panel->pendingSection(), QStringLiteral("cat")), Qt::LeftButton);
    });
    EXPECT_EQ(socialtest::requestLog(service),
        (QStringList { QStringLiteral("DELETE friends/bob"), QStringLiteral("GET friends"),
            QStringLiteral("DELETE friends/cat"), QStringLiteral("GET friends") }));
    EXPECT_EQ(panel->pendingSection(), nullptr);
    EXPECT_TRUE(panel->emptyState()->isVisible());
}

TEST_F(FriendsPanelTest, RefusedActionsShowTheMessage)
{
    addUsers({ "bob", "cat" });
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    service.request(QStringLiteral("cat"), QStringLiteral("ann"));
    FriendsPanel *panel = makePanel();

    // A refused Accept reports and does not reload; the row stays.
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("friends/bob")).times(3));
    panel->addFriend(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return panel->error().has_value(); }));
    EXPECT_EQ(panel->error(), offline);
    EXPECT_TRUE(panel->errorCard()->isVisible());
    EXPECT_EQ(panel->errorLabel()->text(), offline);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")), 0);
    EXPECT_EQ(names(panel->requestsSection()).size(), 2);

    // A decline reloads even after a refusal; a reload that works clears the message…
    service.server().clearFaults();
    service.inject(fake::Fault::drop().on("DELETE", QStringLiteral("friends/bob")).times(3));
    andReload(panel, [&] { panel->decline(QStringLiteral("bob")); });
    EXPECT_FALSE(panel->error().has_value());
    EXPECT_FALSE(panel->errorCard()->isVisible());

    // …so offline, with the reload failing too, the message stays.
    service.server().clearFaults();
    // With no method or path given, these drops take whatever comes next. Six cover the DELETE and
    // the reload after it at three each, the number used above for a single request.
    service.inject(fake::Fault::drop().times(6));
    andReload(panel, [&] { panel->decline(QStringLiteral("cat")); });
    EXPECT_EQ(panel->error(), offline);
    // Both declines were refused, so the service still has the two requests and neither row may
    // vanish.
    EXPECT_EQ(names(panel->requestsSection()).size(), 2);

    // Retry that works takes the card away.
    service.server().clearFaults();
    // The service answers again, so this reload lands and clears the message.
    andReload(panel, [&] { QTest::mouseClick(panel->retryButton(), Qt::LeftButton); });
    EXPECT_FALSE(panel->errorCard()->isVisible());
}

TEST_F(FriendsPanelTest, ALateSearchAnswerForAnOlderQueryIsDropped)
{
    addUsers({ "bob", "bonnie" });
    FriendsPanel *panel = makePanel();
    // The signal is what proves that the old answer arrived. Without waiting for it, the last
    // check could pass merely because the answer was still on its way.
    QSignalSpy dropped(&panel->search(), &social::PlayerSearch::answerDropped);
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("users")));
    type(panel, QStringLiteral("bo"));
    // settle cannot be used here, as it waits for the search to finish and this answer is held.
    clock.advance(social::PlayerSearch::debounceMs);
    ASSERT_TRUE(waitFor([&] { return searches().size() == 1; }));
    type(panel, QStringLiteral("b"));
    settle(panel);
    // bonnie matches "bo" but not "bob", so her name would appear if the first answer were ever
    // shown.
    EXPECT_EQ(names(panel->resultsSection()), QStringList { QStringLiteral("bob") });

    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return dropped.count() == 1; }));
    EXPECT_EQ(names(panel->resultsSection()), QStringList { QStringLiteral("bob") });
    EXPECT_EQ(searches(), (QStringList { QStringLiteral("bo"), QStringLiteral("bob") }));
}

TEST_F(FriendsPanelTest, FailedSearchesSaySoInPlaceOfTheNoMatchText)
{
    FriendsPanel *panel = makePanel();
    service.inject(fake::Fault::drop().on("GET", QStringLiteral("users")).times(3));
    type(panel, QStringLiteral("bob"));
    settle(panel);
    ASSERT_NE(panel->searchOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->searchOutcomeLabel()->text(), offline);

    service.server().clearFaults();
    // A reply that arrives but cannot be read gets a different text from a lost connection. The
    // extra letter below makes the query "bobb", since a new search needs a changed query.
    service.inject(fake::Fault::malformed().on("GET", QStringLiteral("users")));
    type(panel, QStringLiteral("b"));
    settle(panel);
    ASSERT_NE(panel->searchOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->searchOutcomeLabel()->text(),
        QString::fromUtf16(u"Search isn\u2019t reachable right now."));
}

TEST_F(FriendsPanelTest, OnlyTheNewestLoadLandsAndAFailedLoadKeepsTheLists)
{
    addUsers({ "bob" });
    service.befriend(QStringLiteral("ann"), QStringLiteral("bob"));
    FriendsPanel *panel = makePanel();
    QSignalSpy dropped(panel, &FriendsPanel::loadDropped);
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("friends")));
    panel->setRefreshNonce(1);
    // The held request must have reached the service before cat becomes a friend, so that its
    // answer is made from the older state with bob alone.
    ASSERT_TRUE(waitFor([&] { return requestsTo("GET", QStringLiteral("friends")) == 1; }));
    service.setProfile(QStringLiteral("bob"), service.profile(QStringLiteral("bob")));
    addUsers({ "cat" });
    service.befriend(QStringLiteral("ann"), QStringLiteral("cat"));
    // The newer load overtakes the held one and shows two friends. When the older answer comes, it
    // has to be dropped or the list would fall back to one.
    andReload(panel, [&] { panel->setRefreshNonce(2); });
    EXPECT_EQ(names(panel->friendsSection()).size(), 2);
    service.server().releaseHeld(); // the older answer, still with bob alone
    ASSERT_TRUE(waitFor([&] { return dropped.count() == 1; }));
    EXPECT_EQ(names(panel->friendsSection()).size(), 2);

    service.inject(
        fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("Down.")));
    andReload(panel, [&] { panel->setRefreshNonce(3); });
    // The message sent by the service is shown as it is, unlike a dropped connection, which gets
    // the panel's own text.
    EXPECT_EQ(panel->error(), QStringLiteral("Down."));
    EXPECT_EQ(names(panel->friendsSection()).size(), 2); // the last lists stay
}

TEST_F(FriendsPanelTest, TheEmptyStateWaitsForTheFirstLoadAndCopiesTheHandle)
{
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("friends")));
    // makePanel is not used because it waits for the first load, which is held here so that the
    // state before it can be seen.
    auto *panel = new FriendsPanel(account, store, cache, 0, clock.schedule());
    show(panel);
    ASSERT_TRUE(waitFor([&] { return requestsTo("GET", QStringLiteral("friends")) == 1; }));
    EXPECT_FALSE(panel->emptyState()->isVisible());
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return panel->isLoaded(); }));
    social::InvitationCard *empty = panel->emptyState();
    EXPECT_TRUE(empty->isVisible());

    ASSERT_NE(empty->copyButton(), nullptr);
    EXPECT_EQ(empty->copyTitle(), QStringLiteral("Copy @ann"));
    QTest::mouseClick(empty->copyButton(), Qt::LeftButton);
    // The button's title shows the name with an @ sign, but only the bare name goes to the
    // clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("ann"));
    EXPECT_EQ(empty->copyTitle(), QStringLiteral("Copied @ann"));
    clock.advance(1000);
    empty->copyHandle(); // a second copy does not extend the first one's time
    // The first copy was at 0 and the second at 1000. At 1000 + 599 = 1599 the title still says
    // copied, and one millisecond later, at 1600, it turns back. Had the second copy started the
    // time again, it would last until 2600.
    clock.advance(599);
    EXPECT_TRUE(empty->isCopied());
    clock.advance(1);
    EXPECT_FALSE(empty->isCopied());
    EXPECT_EQ(empty->copyTitle(), QStringLiteral("Copy @ann"));

    QTest::mouseClick(empty->shareButton(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QString::fromUtf16(u"Add me on Tavo: @ann \u2014 https://tavo.app"));
    EXPECT_TRUE(empty->sharedNote()->isVisible());
    clock.advance(social::InvitationCard::sharedNoteMs);
    EXPECT_FALSE(empty->sharedNote()->isVisible());

    // The same card stays in use after signing out, so its buttons must follow the account while
    // it shows.
    fake::await(account.logout());
    EXPECT_EQ(empty->copyButton(), nullptr); // no username, no handle buttons
}

TEST_F(FriendsPanelTest, ARowOpensThePlayerAndClosingTheCardReloads)
{
    addUsers({ "bob", "cat", "dan" });
    for (const char *name : { "bob", "cat", "dan" })
        service.befriend(QStringLiteral("ann"), QString::fromLatin1(name));
    QJsonObject profile = service.profile(QStringLiteral("bob"));
    // Qt's JSON objects are values, so stats is a copy. It has to be put back into the profile,
    // and the profile back into the service, before the change counts.
    QJsonObject stats = profile.value(u"stats").toObject();
    stats.insert(QStringLiteral("solved"), 3);
    stats.insert(QStringLiteral("streak"), 12);
    profile.insert(QStringLiteral("stats"), stats);
    service.setProfile(QStringLiteral("bob"), profile);
    FriendsPanel *panel = makePanel();
    const social::PeopleSection *friends = panel->friendsSection();
    ASSERT_NE(friends, nullptr);
    ASSERT_EQ(friends->rows().size(), 3);
    // A separator stands between rows, so the last of the three has none.
    EXPECT_TRUE(friends->rows()[0]->hasSeparator());
    EXPECT_TRUE(friends->rows()[1]->hasSeparator());
    EXPECT_FALSE(friends->rows()[2]->hasSeparator());
    const social::PersonRow *bob = friends->row(QStringLiteral("bob"));
    ASSERT_NE(bob->subtitleLabel(), nullptr);
    EXPECT_EQ(bob->subtitleLabel()->text(), QStringLiteral("3 solved"));
    auto *marks = qobject_cast<social::FriendMarks *>(bob->trailing());
    ASSERT_NE(marks, nullptr);
    ASSERT_NE(marks->streakLabel(), nullptr);
    EXPECT_EQ(marks->streakLabel()->text(), QStringLiteral("12"));
    // cat was given no streak, and the label is then missing altogether instead of showing a zero.
    EXPECT_EQ(qobject_cast<social::FriendMarks *>(friends->row(QStringLiteral("cat"))->trailing())
                  ->streakLabel(),
        nullptr);

    // The press lands anywhere on the label, the empty space before the marks included.
    QWidget *button = bob->playerButton();
    QTest::mouseClick(
        button, Qt::LeftButton, {}, QPoint(button->width() - 3, button->height() / 2));
    EXPECT_EQ(panel->player(), QStringLiteral("bob"));
    ASSERT_TRUE(panel->playerSheet()->isPresented());
    auto *sheet = qobject_cast<social::PlayerSheet *>(panel->playerSheet()->sheet()->content());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->username(), QStringLiteral("bob"));
    // The card's own load is allowed to finish first, so the card is closed in a settled state.
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));

    andReload(panel, [&] { panel->playerSheet()->setPresented(false); });
    EXPECT_FALSE(panel->player().has_value());
    // makePanel wiped the log, so this one request is the reload on closing; opening the card
    // asked for no lists.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")), 1);
}

TEST_F(FriendsPanelTest, TheFriendsTabShowsThePanelAndItLoadsAtEachRefresh)
{
    auto *view = new social::SocialView(account, store, cache);
    // The view builds its panel through this function when a section is chosen. The other sections
    // get null here, and the view then has no panel, as the check before the switch shows.
    view->setPanelFactory(
        [this](social::SocialView::Section section, social::SocialView &host) -> QWidget * {
            if (section == social::SocialView::friends)
                return FriendsPanel::forView(host, account, store, cache);
            return nullptr;
        });
    show(view);
    EXPECT_EQ(view->panel(), nullptr);
    view->sectionPicker()->setCurrentIndex(1);
    auto *panel = qobject_cast<FriendsPanel *>(view->panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return panel->isLoaded(); }));
    EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")), 1);
    // Refreshing the view raises the panel's nonce, and that change makes the panel load. Both are
    // awaited: the refresh itself and the load that lands after it.
    andReload(panel, [&] { fake::await(view->refresh()); });
    // The log was not wiped in this test, so the first load counts as one and the refresh makes it
    // two.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")), 2);
    EXPECT_EQ(panel->refreshNonce(), 1);
}

} // namespace
