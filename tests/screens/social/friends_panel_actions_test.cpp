// The friends panel's row controls pressed as the player presses them, in every section, each
// checked by the request sent, what the service holds afterwards and the rows shown; each
// refused and cut off; and the Friends tab following what the panel changed.

#include "screens/social/friends_panel.h"

#include "screens/social/invitation.h"
#include "screens/social/pill.h"
#include "screens/social/player_sheet.h"
#include "screens/social/social_view.h"

#include "social_actions.h"
#include "social_fixture.h"

#include "ui/kit/segmented_control.h"
#include "ui/kit/sheet.h"

#include <QSignalSpy>
#include <QTimer>

#include <functional>

namespace {

using social::FriendsPanel;
using social::PeopleSection;
using social::PillButton;
using socialtest::Failure;
using socialtest::requestLog;
using socialtest::waitFor;

const QString ann = QStringLiteral("ann");
const QString bob = QStringLiteral("bob");

// The search's wait passes as soon as the event loop turns.
social::Schedule immediately()
{
    return [](int, QObject *context, std::function<void()> action) {
        QTimer::singleShot(0, context, std::move(action));
    };
}

QStringList names(const PeopleSection *section)
{
    QStringList list;
    if (section)
        for (const social::PersonRow *row : section->rows())
            list.append(row->username());
    return list;
}

// Where a control sits: which section, and which of the row's controls.
enum class Place { results, requests, pending };
enum class Control { pill, decline };

QWidget *controlOf(FriendsPanel *panel, Place place, Control control, const QString &username)
{
    const PeopleSection *section = place == Place::results ? panel->resultsSection()
        : place == Place::requests                         ? panel->requestsSection()
                                                           : panel->pendingSection();
    const social::PersonRow *row = section ? section->row(username) : nullptr;
    if (!row)
        return nullptr;
    if (control == Control::decline)
        return row->trailing()->findChild<social::DeclineButton *>();
    if (auto *pill = qobject_cast<PillButton *>(row->trailing()))
        return pill;
    return row->trailing()->findChild<PillButton *>();
}

class FriendsPanelActions : public socialtest::SocialFixture
{
protected:
    void SetUp() override
    {
        signInAnn();
        service.addUser(bob);
    }
    FriendsPanel *makePanel()
    {
        auto *panel = new FriendsPanel(account, store, cache, 0, immediately());
        show(panel);
        EXPECT_TRUE(waitFor([&] { return panel->isLoaded(); }));
        return panel;
    }
    void search(FriendsPanel *panel, const QString &text)
    {
        QTest::keyClicks(panel->searchCard()->field(), text);
        ASSERT_TRUE(waitFor([&] {
            return !panel->search().isSearching() && !panel->search().results().isEmpty();
        }));
    }
    // The sections' names, to compare before and after.
    static QList<QStringList> sections(FriendsPanel *panel)
    {
        return { names(panel->requestsSection()), names(panel->friendsSection()),
            names(panel->pendingSection()) };
    }
};

struct FriendActionCase
{
    const char *name;
    std::function<void(fake::FakeService &)> arrange;
    Place place;
    Control control;
    const char *title; // the pill's, empty for the decline button
    const char *request;
    // After a success: the requests, friends and pending sections, and the result's pill.
    QList<QStringList> after;
    const char *resultTitle;
};

void PrintTo(const FriendActionCase &row, std::ostream *out)
{
    *out << row.name;
}

const FriendActionCase friendActions[] = {
    { "AddFromResults", [](fake::FakeService &) {}, Place::results, Control::pill, "Add",
        "POST friends/bob", { {}, {}, { bob } }, "Cancel" },
    { "CancelFromResults", [](fake::FakeService &s) { s.request(ann, bob); }, Place::results,
        Control::pill, "Cancel", "DELETE friends/bob", { {}, {}, {} }, "Add" },
    { "AcceptFromResults", [](fake::FakeService &s) { s.request(bob, ann); }, Place::results,
        Control::pill, "Accept", "POST friends/bob", { {}, { bob }, {} }, "Friends" },
    { "AcceptRequest", [](fake::FakeService &s) { s.request(bob, ann); }, Place::requests,
        Control::pill, "Accept", "POST friends/bob", { {}, { bob }, {} }, nullptr },
    { "DeclineRequest", [](fake::FakeService &s) { s.request(bob, ann); }, Place::requests,
        Control::decline, "", "DELETE friends/bob", { {}, {}, {} }, nullptr },
    { "CancelPending", [](fake::FakeService &s) { s.request(ann, bob); }, Place::pending,
        Control::pill, "Cancel", "DELETE friends/bob", { {}, {}, {} }, nullptr },
};

class FriendActions : public FriendsPanelActions,
                      public testing::WithParamInterface<FriendActionCase>
{
protected:
    // The panel with the case's relation loaded and, for a result, bob found.
    FriendsPanel *arrangeAndShow()
    {
        GetParam().arrange(service);
        FriendsPanel *panel = makePanel();
        if (GetParam().place == Place::results)
            search(panel, bob);
        service.server().clearRequests();
        return panel;
    }
    QWidget *control(FriendsPanel *panel) const
    {
        QWidget *found = controlOf(panel, GetParam().place, GetParam().control, bob);
        if (auto *pill = qobject_cast<PillButton *>(found)) {
            EXPECT_EQ(pill->title(), QString::fromLatin1(GetParam().title));
        }
        return found;
    }
};

TEST_P(FriendActions, SendTheRequestAndShowTheReloadedLists)
{
    const FriendActionCase &row = GetParam();
    FriendsPanel *panel = arrangeAndShow();
    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    socialtest::press(control(panel));
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(requestLog(service),
        (QStringList { QString::fromLatin1(row.request), QStringLiteral("GET friends") }));
    EXPECT_TRUE(service.requests().first().body.isEmpty());
    EXPECT_EQ(sections(panel), row.after);
    EXPECT_FALSE(panel->error().has_value());
    EXPECT_FALSE(panel->errorCard()->isVisible());
    EXPECT_FALSE(panel->player().has_value()); // the controls do not open the card
    if (row.resultTitle) {
        auto *pill
            = qobject_cast<PillButton *>(controlOf(panel, Place::results, Control::pill, bob));
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->title(), QString::fromLatin1(row.resultTitle));
    }
    // What the service now holds, as the next load reads it.
    const online::FriendsList list = fake::await(account.friends());
    QList<QStringList> held;
    for (const QList<online::RemoteProfile> *players :
        { &list.incoming, &list.friends, &list.outgoing }) {
        QStringList heldNames;
        for (const online::RemoteProfile &player : *players)
            heldNames.append(player.username);
        held.append(heldNames);
    }
    EXPECT_EQ(held, row.after);
}

INSTANTIATE_TEST_SUITE_P(Table, FriendActions, testing::ValuesIn(friendActions),
    [](const auto &info) { return std::string(info.param.name); });

struct FriendFailureCase
{
    FriendActionCase action;
    Failure failure;
};

void PrintTo(const FriendFailureCase &row, std::ostream *out)
{
    *out << row.action.name << socialtest::nameOf(row.failure);
}

std::vector<FriendFailureCase> friendFailures()
{
    std::vector<FriendFailureCase> cases;
    for (const FriendActionCase &action : friendActions)
        for (Failure failure : { Failure::refused, Failure::dropped })
            cases.push_back({ action, failure });
    return cases;
}

class FriendActionFailures : public FriendsPanelActions,
                             public testing::WithParamInterface<FriendFailureCase>
{
};

// A refused or cut-off control says why in the error card and leaves every row as it was. A
// decline loads the lists again whatever happened, so its message stays only when that load
// fails too.
TEST_P(FriendActionFailures, SayWhyAndKeepTheRows)
{
    const FriendActionCase &row = GetParam().action;
    const Failure failure = GetParam().failure;
    row.arrange(service);
    FriendsPanel *panel = makePanel();
    if (row.place == Place::results)
        search(panel, bob);
    service.server().clearRequests();
    const QList<QStringList> before = sections(panel);
    const QString request = QString::fromLatin1(row.request);
    service.inject(socialtest::faultFor(
        failure, request.section(u' ', 0, 0).toLatin1(), request.section(u' ', 1)));
    const bool declines = row.control == Control::decline;
    if (declines)
        service.inject(socialtest::faultFor(failure, "GET", QStringLiteral("friends")));
    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    socialtest::press(controlOf(panel, row.place, row.control, bob));
    ASSERT_TRUE(waitFor([&] { return panel->error().has_value(); }));
    if (declines) {
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    }
    QApplication::processEvents();
    EXPECT_EQ(panel->error(), socialtest::textOf(failure));
    EXPECT_TRUE(panel->errorCard()->isVisible());
    EXPECT_EQ(panel->errorLabel()->text(), socialtest::textOf(failure));
    EXPECT_EQ(sections(panel), before);
    EXPECT_NE(controlOf(panel, row.place, row.control, bob), nullptr);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")) > 0, declines);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FriendActionFailures, testing::ValuesIn(friendFailures()), [](const auto &info) {
        return std::string(info.param.action.name) + socialtest::nameOf(info.param.failure);
    });

// A row opens that player's card; its "Done" closes it, and the lists load again.
TEST_F(FriendsPanelActions, DoneOnACardOpenedFromARowLoadsTheListsAgain)
{
    service.befriend(ann, bob);
    FriendsPanel *panel = makePanel();
    service.server().clearRequests();
    socialtest::press(panel->friendsSection()->row(bob)->playerButton());
    ASSERT_TRUE(panel->playerSheet()->isPresented());
    auto *sheet = qobject_cast<social::PlayerSheet *>(panel->playerSheet()->sheet()->content());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    socialtest::press(sheet->bar()->button());
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    EXPECT_FALSE(panel->playerSheet()->isPresented());
    EXPECT_FALSE(panel->player().has_value());
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("GET users/bob"), QStringLiteral("GET friends") }));
}

// The Friends tab counts the requests still waiting: accepting one in the panel takes the count
// off the switch at once.
TEST_F(FriendsPanelActions, TheTabsCountFollowsARequestAcceptedInThePanel)
{
    service.request(bob, ann);
    fake::await(account.refresh());
    auto *view = new social::SocialView(account, store, cache);
    view->setPanelFactory([this](social::SocialView::Section section,
                              social::SocialView &host) -> QWidget * {
        if (section != social::SocialView::friends)
            return nullptr;
        auto *panel = new FriendsPanel(account, store, cache, host.refreshNonce(), immediately());
        QObject::connect(
            &host, &social::SocialView::refreshNonceChanged, panel, &FriendsPanel::setRefreshNonce);
        return panel;
    });
    show(view);
    EXPECT_EQ(view->friendsTitle(), QStringLiteral("Friends (1)"));
    socialtest::pressSegment(view->sectionPicker(), 1);
    auto *panel = qobject_cast<FriendsPanel *>(view->panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return panel->requestsSection() != nullptr; }));
    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    socialtest::press(controlOf(panel, Place::requests, Control::pill, bob));
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(view->friendsTitle(), QStringLiteral("Friends"));
    EXPECT_EQ(names(panel->friendsSection()), QStringList { bob });
}

// A row of any section opens that player's card, as a friend's row does.
TEST_F(FriendsPanelActions, ARowOfEachSectionOpensThatPlayersCard)
{
    const struct
    {
        const char *name;
        std::function<void(fake::FakeService &, const QString &)> arrange;
        Place place;
        QString player;
    } rows[] = {
        { "results", [](fake::FakeService &, const QString &) {}, Place::results, bob },
        { "requests", [](fake::FakeService &s, const QString &name) { s.request(name, ann); },
            Place::requests, QStringLiteral("cat") },
        { "pending", [](fake::FakeService &s, const QString &name) { s.request(ann, name); },
            Place::pending, QStringLiteral("dan") },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        service.addUser(row.player);
        row.arrange(service, row.player);
        FriendsPanel *panel = makePanel(); // in place of the one before
        if (row.place == Place::results)
            search(panel, row.player);
        const PeopleSection *section = row.place == Place::results ? panel->resultsSection()
            : row.place == Place::requests                         ? panel->requestsSection()
                                                                   : panel->pendingSection();
        ASSERT_NE(section, nullptr);
        ASSERT_NE(section->row(row.player), nullptr);
        service.server().clearRequests();
        socialtest::press(section->row(row.player)->playerButton());
        ASSERT_TRUE(panel->playerSheet()->isPresented());
        EXPECT_EQ(panel->player(), row.player);
        auto *sheet = qobject_cast<social::PlayerSheet *>(panel->playerSheet()->sheet()->content());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
        EXPECT_EQ(sheet->page()->profile.username, row.player);
        EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("GET users/") + row.player });
        QSignalSpy loaded(panel, &FriendsPanel::loaded);
        socialtest::press(sheet->bar()->button()); // "Done"; the lists load again
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    }
}

// F5 and Ctrl+R on the Friends tab load the friends lists again, once each.
TEST_F(FriendsPanelActions, TheTabsRefreshKeysLoadTheListsAgain)
{
    service.befriend(ann, bob);
    auto *view = new social::SocialView(account, store, cache);
    view->setPanelFactory(
        [this](social::SocialView::Section section, social::SocialView &host) -> QWidget * {
            if (section != social::SocialView::friends)
                return nullptr;
            return FriendsPanel::forView(host, account, store, cache);
        });
    show(view);
    socialtest::pressSegment(view->sectionPicker(), 1);
    auto *panel = qobject_cast<FriendsPanel *>(view->panel());
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitFor([&] { return panel->isLoaded(); }));
    scope.activateWindow();
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString befriended; // on the service just before the key
    } keys[] = { { "F5", Qt::Key_F5, Qt::NoModifier, QStringLiteral("cat") },
        { "Ctrl+R", Qt::Key_R, Qt::ControlModifier, QStringLiteral("dan") } };
    for (const auto &key : keys) {
        SCOPED_TRACE(key.name);
        const int before = requestsTo("GET", QStringLiteral("friends"));
        service.addUser(key.befriended);
        service.befriend(ann, key.befriended);
        QSignalSpy loaded(panel, &FriendsPanel::loaded);
        QTest::keyClick(view, key.key, key.modifiers);
        ASSERT_TRUE(waitFor([&] { return loaded.count() >= 1; }));
        EXPECT_EQ(requestsTo("GET", QStringLiteral("friends")), before + 1);
        EXPECT_TRUE(names(panel->friendsSection()).contains(key.befriended));
    }
}

// A search the service refuses says why in place of the no-match text, and shows no rows.
TEST_F(FriendsPanelActions, ARefusedSearchSaysWhy)
{
    FriendsPanel *panel = makePanel();
    service.inject(socialtest::faultFor(Failure::refused, "GET", QStringLiteral("users")));
    QTest::keyClicks(panel->searchCard()->field(), bob);
    ASSERT_TRUE(waitFor([&] { return panel->search().error().has_value(); }));
    QApplication::processEvents();
    ASSERT_NE(panel->searchOutcomeLabel(), nullptr);
    EXPECT_EQ(panel->searchOutcomeLabel()->text(), socialtest::tooManyTriesText);
    EXPECT_TRUE(panel->searchOutcomeLabel()->isVisible());
    EXPECT_EQ(panel->resultsSection(), nullptr);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("users")), 1);
}

// A lists answer that cannot be read (not JSON, or larger than the client takes) is no service
// failure: no message shows and the lists already shown stay.
TEST_F(FriendsPanelActions, AnUnreadableReloadLeavesTheListsAndNoMessage)
{
    service.befriend(ann, bob);
    FriendsPanel *panel = makePanel();
    const QList<QStringList> before = sections(panel);
    ASSERT_EQ(before.at(1), QStringList { bob });
    const struct
    {
        const char *name;
        fake::Fault fault;
    } rows[] = {
        { "not JSON", fake::Fault::malformed() },
        { "oversized", fake::Fault::oversized(9 * 1024 * 1024) },
    };
    int nonce = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        service.inject(row.fault.on("GET", QStringLiteral("friends")));
        QSignalSpy loaded(panel, &FriendsPanel::loaded);
        panel->setRefreshNonce(++nonce);
        ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
        EXPECT_EQ(panel->error(), std::nullopt);
        EXPECT_FALSE(panel->errorCard()->isVisible());
        EXPECT_EQ(sections(panel), before);
        EXPECT_FALSE(panel->emptyState()->isVisible());
    }
}

// A control whose answer cannot be read is dropped without a message, and nothing loads again.
TEST_F(FriendsPanelActions, AControlWithAnUnreadableAnswerSaysNothingAndLoadsNothing)
{
    FriendsPanel *panel = makePanel();
    search(panel, bob);
    const QList<QStringList> before = sections(panel);
    service.server().clearRequests();
    service.inject(fake::Fault::malformed().on("POST", QStringLiteral("friends/bob")));
    socialtest::press(controlOf(panel, Place::results, Control::pill, bob));
    ASSERT_TRUE(waitFor([&] { return requestsTo("POST", QStringLiteral("friends/bob")) == 1; }));
    // A whole request sent after it comes back after its answer, which has landed by then.
    fake::await(account.player(bob));
    QApplication::processEvents();
    EXPECT_EQ(panel->error(), std::nullopt);
    EXPECT_FALSE(panel->errorCard()->isVisible());
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("POST friends/bob"), QStringLiteral("GET users/bob") }));
    EXPECT_EQ(sections(panel), before);
}

// "Retry" that fails again keeps the card with the newest failure and the lists; one that
// works takes the card away.
TEST_F(FriendsPanelActions, RetryThatFailsAgainKeepsTheCard)
{
    service.befriend(ann, bob);
    service.inject(socialtest::faultFor(Failure::refused, "GET", QStringLiteral("friends")));
    FriendsPanel *panel = makePanel();
    ASSERT_EQ(panel->error(), socialtest::tooManyTriesText);
    EXPECT_TRUE(panel->errorCard()->isVisible());

    service.inject(socialtest::faultFor(Failure::dropped, "GET", QStringLiteral("friends")));
    QSignalSpy loaded(panel, &FriendsPanel::loaded);
    socialtest::press(panel->retryButton());
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 1; }));
    EXPECT_EQ(panel->error(), socialtest::offlineText);
    EXPECT_TRUE(panel->errorCard()->isVisible());
    EXPECT_EQ(panel->errorLabel()->text(), socialtest::offlineText);
    EXPECT_EQ(panel->friendsSection(), nullptr);

    service.server().clearFaults(); // drops Qt did not need to retry
    socialtest::press(panel->retryButton());
    ASSERT_TRUE(waitFor([&] { return loaded.count() == 2; }));
    EXPECT_EQ(panel->error(), std::nullopt);
    EXPECT_FALSE(panel->errorCard()->isVisible());
    EXPECT_EQ(names(panel->friendsSection()), QStringList { bob });
}

// One's own name never shows among the results: when the account changes to another player,
// the results shown change with it, with no new search.
TEST_F(FriendsPanelActions, TheOwnNameLeavesTheResultsWhenTheAccountChanges)
{
    service.addUser(QStringLiteral("anna"));
    FriendsPanel *panel = makePanel();
    QTest::keyClicks(panel->searchCard()->field(), ann);
    ASSERT_TRUE(waitFor(
        [&] { return !panel->search().isSearching() && panel->search().results().size() == 2; }));
    EXPECT_EQ(names(panel->resultsSection()), QStringList { QStringLiteral("anna") });
    const int searches = requestsTo("GET", QStringLiteral("users"));

    tokens->write(service.addUser(QStringLiteral("anna"))); // signed in as anna elsewhere
    fake::await(account.refresh());
    ASSERT_EQ(account.username(), QStringLiteral("anna"));
    EXPECT_EQ(names(panel->resultsSection()), QStringList { ann });
    EXPECT_EQ(requestsTo("GET", QStringLiteral("users")), searches);
}

} // namespace
