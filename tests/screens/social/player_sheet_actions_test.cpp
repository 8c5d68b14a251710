// The player sheet's actions done as the player does them (the row's buttons, the menu's
// entries, the dialogs' answers, the report form's keys), each checked by the request the service
// got, what the service and the account hold afterwards, and what the sheet shows; and each
// request refused or cut off.

#include "screens/social/player_sheet.h"

#include "screens/me/profile_header.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/social/social_parts.h"

#include "social_actions.h"
#include "social_fixture.h"

#include "core/sticker.h"
#include "ui/kit/action_menu.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/themed_label.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <functional>

namespace {

using online::Relation;
using social::PlayerSheet;
using socialtest::Failure;
using socialtest::requestLog;
using socialtest::waitFor;

const QString ann = QStringLiteral("ann");
// The name is also written out in the expected paths, titles and questions below ("friends/bob",
// "Unblock bob", "Block bob?"), so it can't be changed here alone.
const QString bob = QStringLiteral("bob");

// Signs ann in and gives each test a service that also knows bob. The helpers read the sheet's
// live buttons and dialogs, so what they return holds only for the moment of the call.
class PlayerSheetActions : public socialtest::SocialFixture
{
protected:
    void SetUp() override
    {
        signInAnn();
        service.addUser(bob);
        // Signing in makes requests of its own. Dropping them here leaves the log to what the test
        // does, which the tests that expect an empty log or an exact list rely on.
        service.server().clearRequests();
    }

    // Returns once the page has landed, with the log emptied again, so the sheet's first "GET
    // users/bob" never counts among a test's requests. Whatever the page should show must be
    // arranged on the service before this call. The wait is an EXPECT because GoogleTest's ASSERT
    // macros can't be used in a function that returns a value; a load that fails is recorded and
    // the test goes on.
    PlayerSheet *openSheet(const QString &username = bob)
    {
        auto *sheet = new PlayerSheet(username, account, store, cache);
        show(sheet);
        EXPECT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
        service.server().clearRequests();
        return sheet;
    }
    // Keeps the row's order, so comparing two of these lists checks the order of the buttons as
    // well as their words.
    static QStringList titles(PlayerSheet *sheet)
    {
        QStringList list;
        for (social::CapsuleButton *button : sheet->actionButtons())
            list.append(button->title());
        return list;
    }
    // Matches the whole title, case included, and gives null when the row has no such button.
    static social::CapsuleButton *button(PlayerSheet *sheet, const QString &title)
    {
        for (social::CapsuleButton *found : sheet->actionButtons())
            if (found->title() == title)
                return found;
        return nullptr;
    }
    // Presses the row's button of that title and answers a confirmation, if one asks.
    static void pressAction(PlayerSheet *sheet, const QString &title)
    {
        // The dialog is looked for straight after the press, so it has to open within it. Its
        // confirming button carries the row button's own title: "Remove friend" is pressed in the
        // row and then again in the dialog. Actions that ask nothing leave no confirmation and
        // stop after the first press.
        socialtest::press(button(sheet, title));
        if (sheet->confirmation())
            socialtest::answer(sheet->confirmation(), title);
    }
    // Waits until the load that follows a request has landed.
    static bool reloaded(PlayerSheet *sheet, QSignalSpy &loads)
    {
        // The spy has to be made after openSheet() and before the press: earlier it would count
        // the first load, later it could miss the reload. The page is read only once the signal
        // has come, so a load that ends without one gives false.
        return waitFor([&] { return loads.count() >= 1; }) && sheet->page().has_value();
    }
};

// One button of the action row: how ann and bob stand before, what the press sends, and how
// they stand after.
struct RelationActionCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char *name;
    // Runs against the service before the sheet opens; it sets up the relation named in "before".
    std::function<void(fake::FakeService &)> arrange;
    QString title;
    // Method and path with one space between, the form requestLog() gives. The failure tests split
    // it at that space to aim their fault.
    const char *request;
    // Both relations are seen from ann's side: "incoming" means bob asked her, "outgoing" that she
    // asked bob.
    Relation before;
    Relation after;
};

// GoogleTest finds this by the argument's type when it prints a parameter, so it has to stay in
// the same namespace as the struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const RelationActionCase &row, std::ostream *out)
{
    *out << row.name;
}

// The same request can mean different things, and the relation before it decides which. "POST
// friends/bob" takes none to outgoing but incoming to friends; "DELETE friends/bob" declines,
// cancels or ends a friendship. A new row is picked up by the success tests and, through
// relationFailures(), by the failure tests too.
const RelationActionCase relationActions[] = {
    { "AddFriend", [](fake::FakeService &) {}, QStringLiteral("Add friend"), "POST friends/bob",
        Relation::none, Relation::outgoing },
    { "AcceptRequest", [](fake::FakeService &s) { s.request(bob, ann); },
        QStringLiteral("Accept request"), "POST friends/bob", Relation::incoming,
        Relation::friends },
    { "Decline", [](fake::FakeService &s) { s.request(bob, ann); }, QStringLiteral("Decline"),
        "DELETE friends/bob", Relation::incoming, Relation::none },
    { "CancelRequest", [](fake::FakeService &s) { s.request(ann, bob); },
        QStringLiteral("Cancel friend request"), "DELETE friends/bob", Relation::outgoing,
        Relation::none },
    { "RemoveFriendConfirmed", [](fake::FakeService &s) { s.befriend(ann, bob); },
        QStringLiteral("Remove friend"), "DELETE friends/bob", Relation::friends, Relation::none },
    { "Unblock", [](fake::FakeService &s) { s.block(ann, bob); }, QStringLiteral("Unblock bob"),
        "DELETE blocks/bob", Relation::blocked, Relation::none },
};

class PlayerRelationActions : public PlayerSheetActions,
                              public testing::WithParamInterface<RelationActionCase>
{
protected:
    PlayerSheet *arrangeAndOpen()
    {
        GetParam().arrange(service);
        fake::await(account.refresh()); // the blocked names arrive with the account
        PlayerSheet *sheet = openSheet();
        // Checks the arrangement itself, so that a row which never reached its starting relation
        // fails here and not as a puzzling result after the press.
        EXPECT_EQ(sheet->page()->relation, GetParam().before);
        return sheet;
    }
};

// Follows one press through all its effects: the request, the reload after it, then the relation,
// the buttons and the note. The new relation is read from the reloaded page, so it is the
// service's answer that is checked.
TEST_P(PlayerRelationActions, SendTheRequestThenShowWhatTheServiceReports)
{
    const RelationActionCase &row = GetParam();
    PlayerSheet *sheet = arrangeAndOpen();
    QSignalSpy loads(sheet, &PlayerSheet::loaded);
    pressAction(sheet, row.title);
    ASSERT_TRUE(reloaded(sheet, loads));
    // The whole log is compared, so a second send, a second reload or the two in the wrong order
    // would fail.
    EXPECT_EQ(requestLog(service),
        (QStringList { QString::fromLatin1(row.request), QStringLiteral("GET users/bob") }));
    EXPECT_TRUE(service.requests().first().body.isEmpty());
    EXPECT_EQ(sheet->page()->relation, row.after);
    QStringList after;
    // The expected titles come from social::playerActions() for the new relation, so this checks
    // that the row follows that function; the titles themselves are pinned by the table, one for
    // each press.
    for (const social::PlayerActionButton &shown : social::playerActions(row.after, bob))
        after.append(shown.title);
    EXPECT_EQ(titles(sheet), after);
    EXPECT_EQ(sheet->note(), std::nullopt);
    EXPECT_FALSE(sheet->noteLabel()->isVisible());
    // This matters for the Unblock row, where bob was in the account's set before the press: the
    // set must lose him as well as the service.
    EXPECT_FALSE(account.blocked().contains(bob));
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerRelationActions, testing::ValuesIn(relationActions),
    [](const auto &info) { return std::string(info.param.name); });

struct RelationFailureCase
{
    RelationActionCase action;
    Failure failure;
};

void PrintTo(const RelationFailureCase &row, std::ostream *out)
{
    *out << row.action.name << socialtest::nameOf(row.failure);
}

// Pairs each action with both failures: six actions give twelve cases, and each pair comes once,
// which keeps the generated test names unique.
std::vector<RelationFailureCase> relationFailures()
{
    std::vector<RelationFailureCase> cases;
    for (const RelationActionCase &action : relationActions)
        for (Failure failure : { Failure::refused, Failure::dropped })
            cases.push_back({ action, failure });
    return cases;
}

class PlayerRelationFailures : public PlayerSheetActions,
                               public testing::WithParamInterface<RelationFailureCase>
{
};

// A refused or cut-off request says why in the note; the reload that follows shows the row as
// the service still has it.
TEST_P(PlayerRelationFailures, SayWhyAndKeepTheRelation)
{
    const RelationActionCase &row = GetParam().action;
    row.arrange(service);
    fake::await(account.refresh());
    // Taken after the refresh, so in the Unblock row it already holds bob. Compared again at the
    // end, it shows that a failed unblock doesn't take him out of the account's set.
    const QSet<QString> blocked = account.blocked();
    PlayerSheet *sheet = openSheet();
    const QStringList before = titles(sheet);
    const QString request = QString::fromLatin1(row.request);
    // "DELETE friends/bob" splits into the method "DELETE" and the path "friends/bob". The fault
    // is tied to that pair, so the reload's "GET users/bob" still gets through. It is set after
    // the sheet has opened and its first load is done.
    service.inject(socialtest::faultFor(
        GetParam().failure, request.section(u' ', 0, 0).toLatin1(), request.section(u' ', 1)));
    QSignalSpy loads(sheet, &PlayerSheet::loaded);
    pressAction(sheet, row.title);
    ASSERT_TRUE(reloaded(sheet, loads));
    // Read after the reload has landed, so this also checks that the reload doesn't wipe the
    // reason off the sheet.
    EXPECT_EQ(sheet->note(), socialtest::textOf(GetParam().failure));
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(sheet->noteLabel()->text(), socialtest::textOf(GetParam().failure));
    EXPECT_EQ(sheet->page()->relation, row.before);
    EXPECT_EQ(titles(sheet), before);
    EXPECT_EQ(account.blocked(), blocked);
    // Only the last entry is compared, so the test doesn't depend on how the failed request itself
    // appears in the log.
    EXPECT_EQ(requestLog(service).last(), QStringLiteral("GET users/bob"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlayerRelationFailures, testing::ValuesIn(relationFailures()), [](const auto &info) {
        return std::string(info.param.action.name) + socialtest::nameOf(info.param.failure);
    });

TEST_F(PlayerSheetActions, RemoveFriendAsksAndItsCancelSendsNothing)
{
    service.befriend(ann, bob);
    PlayerSheet *sheet = openSheet();
    socialtest::press(button(sheet, QStringLiteral("Remove friend")));
    // An ASSERT, since the next lines go through this pointer.
    ASSERT_NE(sheet->confirmation(), nullptr);
    EXPECT_TRUE(sheet->confirmation()->findChild<ui::ThemedLabel *>()->text()
        == QStringLiteral("Remove bob from friends?"));
    socialtest::answer(sheet->confirmation(), QStringLiteral("Cancel"));
    ASSERT_TRUE(waitFor([&] { return sheet->confirmation() == nullptr; }));
    // The log was emptied when the sheet opened, so an empty one now means that neither the press
    // nor the cancel sent a request or reloaded the page.
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_EQ(titles(sheet), QStringList { QStringLiteral("Remove friend") });
}

// Goes through the menu twice on one sheet, first answering "Cancel" and then "Block", so it also
// shows that a cancelled block can be started again.
TEST_F(PlayerSheetActions, BlockFromTheMenuAsksThenSendsAndCloses)
{
    service.befriend(ann, bob);
    PlayerSheet *sheet = openSheet();
    QSignalSpy dismissed(sheet, &PlayerSheet::dismissed);
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->blockEntry());
    ASSERT_NE(sheet->confirmation(), nullptr);
    QStringList texts;
    for (const ui::ThemedLabel *label : sheet->confirmation()->findChildren<ui::ThemedLabel *>())
        texts.append(label->text());
    // Collects every label in the dialog, so the question and the warning must both be there, in
    // this order, with no other text.
    EXPECT_EQ(texts,
        (QStringList { QStringLiteral("Block bob?"),
            QString::fromUtf16(u"They won\u2019t see you on leaderboards or search, and any "
                               u"friendship will end.") }));
    socialtest::answer(sheet->confirmation(), QStringLiteral("Cancel"));
    EXPECT_TRUE(service.requests().isEmpty());

    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->blockEntry());
    socialtest::answer(sheet->confirmation(), QStringLiteral("Block"));
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    // A block that succeeds closes the sheet, so the log holds the POST alone, unlike the row's
    // actions, which are followed by a reload.
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("POST blocks/bob") });
    // The account's own set and the service's list are separate records, and a block has to reach
    // both.
    EXPECT_EQ(account.blocked(), QSet<QString> { bob });
    EXPECT_EQ(service.blockedBy(ann), QStringList { bob });
}

class PlayerBlockFailures : public PlayerSheetActions, public testing::WithParamInterface<Failure>
{
};

TEST_P(PlayerBlockFailures, SayWhyAndKeepTheSheet)
{
    PlayerSheet *sheet = openSheet();
    QSignalSpy dismissed(sheet, &PlayerSheet::dismissed);
    service.inject(socialtest::faultFor(GetParam(), "POST", QStringLiteral("blocks/bob")));
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->blockEntry());
    socialtest::answer(sheet->confirmation(), QStringLiteral("Block"));
    // A failed block brings no reload, so there is no loaded signal to wait for; the note is the
    // sign that the answer has come.
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    EXPECT_EQ(sheet->note(), socialtest::textOf(GetParam()));
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_TRUE(account.blocked().isEmpty());
    EXPECT_TRUE(service.blockedBy(ann).isEmpty());
    EXPECT_EQ(titles(sheet), QStringList { QStringLiteral("Add friend") });
    // Lets events already queued run first, so that a reload waiting in the queue would be sent
    // before the count is taken.
    QApplication::processEvents();
    EXPECT_EQ(requestsTo("GET", QStringLiteral("users/bob")), 0); // no reload after a block
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerBlockFailures,
    testing::Values(Failure::refused, Failure::dropped),
    [](const auto &info) { return std::string(socialtest::nameOf(info.param)); });

TEST_F(PlayerSheetActions, AReportTypedAndSentFromTheMenuThanksAndEmptiesTheForm)
{
    PlayerSheet *sheet = openSheet();
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    social::ReportForm *form = sheet->reportForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->accessibleName(), QStringLiteral("Report bob"));
    ASSERT_TRUE(waitFor([&] { return form->field()->hasFocus(); })); // ready to type
    // The spaces at both ends are deliberate: the request checked below must carry the reason
    // exactly as typed, untrimmed.
    QTest::keyClicks(form->field(), QStringLiteral("  rude name "));
    QTest::keyClick(form->field(), Qt::Key_Return); // Return sends, as "Send" does
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    EXPECT_EQ(sheet->note(), QString::fromUtf16(u"Thanks. We\u2019ll take a look."));
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(sheet->reportForm(), nullptr);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.lastRequest().method, QByteArray("POST"));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("reports"));
    EXPECT_EQ(service.lastRequest().json().toObject(),
        (QJsonObject { { QStringLiteral("username"), bob },
            { QStringLiteral("reason"), QStringLiteral("  rude name ") } }));

    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    ASSERT_NE(sheet->reportForm(), nullptr);
    // A report that went through empties the field. One that failed or was cancelled keeps its
    // text, as the tests further down check.
    EXPECT_TRUE(sheet->reportForm()->field()->text().isEmpty());
    socialtest::press(sheet->reportForm()->sendButton()); // an empty reason goes too
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    // The note alone can't tell the first thanks from the second, so the count of two is what
    // shows that the second report arrived.
    ASSERT_EQ(service.reports().size(), 2);
    EXPECT_EQ(service.reports().last().value(u"reason").toString(), QString());
}

class PlayerReportFailures : public PlayerSheetActions, public testing::WithParamInterface<Failure>
{
};

TEST_P(PlayerReportFailures, SayWhyAndKeepTheReason)
{
    PlayerSheet *sheet = openSheet();
    service.inject(socialtest::faultFor(GetParam(), "POST", QStringLiteral("reports")));
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    ASSERT_NE(sheet->reportForm(), nullptr);
    QTest::keyClicks(sheet->reportForm()->field(), QStringLiteral("spam"));
    socialtest::press(sheet->reportForm()->sendButton());
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    EXPECT_EQ(sheet->note(), socialtest::textOf(GetParam()));
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(sheet->noteLabel()->text(), socialtest::textOf(GetParam())); // and no thanks
    EXPECT_TRUE(service.reports().isEmpty());
    // The form is opened afresh from the menu, so the text found in it is what the sheet kept
    // through the failure, ready to be sent again.
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    ASSERT_NE(sheet->reportForm(), nullptr);
    EXPECT_EQ(sheet->reportForm()->field()->text(), QStringLiteral("spam"));
}

INSTANTIATE_TEST_SUITE_P(Table, PlayerReportFailures,
    testing::Values(Failure::refused, Failure::dropped),
    [](const auto &info) { return std::string(socialtest::nameOf(info.param)); });

// The account sends a reason's first 500 user-perceived characters: one at the limit goes whole,
// one past it loses its last character.
TEST_F(PlayerSheetActions, AReasonAtTheLimitGoesWholeAndOnePastItIsCut)
{
    const QString accent = QString::fromUtf16(u"e\u0301"); // one character, two code units
    const struct
    {
        // Counted in characters, each two code units long: 500 are 1000 units and go whole, 501
        // are 1002 and are cut to 1000. A limit that counted code units would leave only 250
        // characters of the first row and fail it.
        int characters;
        int sent;
    } rows[] = { { 500, 500 }, { 501, 500 } };
    PlayerSheet *sheet = openSheet();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.characters);
        socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
        ASSERT_NE(sheet->reportForm(), nullptr);
        // Replaces whatever the field holds, so the second round doesn't build on the first.
        sheet->reportForm()->field()->setText(accent.repeated(row.characters)); // pasted
        socialtest::press(sheet->reportForm()->sendButton());
        ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
        ASSERT_FALSE(service.reports().isEmpty());
        EXPECT_EQ(service.reports().last().value(u"reason").toString(), accent.repeated(row.sent));
        // Empties only the request log. The reports stay with the service, which is why two are
        // counted after the loop.
        service.server().clearRequests();
    }
    EXPECT_EQ(service.reports().size(), 2);
}

// The report form opened from the menu and left by "Cancel" sends nothing and keeps the reason
// for the next time it opens.
TEST_F(PlayerSheetActions, AReportFormCancelledFromTheMenuSendsNothingAndKeepsTheReason)
{
    PlayerSheet *sheet = openSheet();
    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    ASSERT_NE(sheet->reportForm(), nullptr);
    ASSERT_TRUE(waitFor([&] { return sheet->reportForm()->field()->hasFocus(); }));
    QTest::keyClicks(sheet->reportForm()->field(), QStringLiteral("spam"));
    socialtest::press(sheet->reportForm()->cancelButton());
    ASSERT_TRUE(waitFor([&] { return sheet->reportForm() == nullptr; }));
    // A whole request sent now comes back after anything the press had sent.
    fake::await(account.player(bob));
    QApplication::processEvents();
    // The one request in the log is the test's own account.player() call above; the form added
    // nothing to it.
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("GET users/bob") });
    EXPECT_TRUE(service.reports().isEmpty());
    EXPECT_EQ(sheet->note(), std::nullopt);
    EXPECT_FALSE(sheet->noteLabel()->isVisible());

    socialtest::choose(sheet->menuButton(), sheet->menu(), sheet->reportEntry());
    ASSERT_NE(sheet->reportForm(), nullptr);
    EXPECT_EQ(sheet->reportForm()->field()->text(), QStringLiteral("spam"));
}

// What the player reads when the card cannot load, first and after "Try again".
struct LoadFailureCase
{
    const char *name;
    // Holds only the kind of failure. The test adds the request it applies to and how often.
    fake::Fault fault;
    QString text;
};

void PrintTo(const LoadFailureCase &row, std::ostream *out)
{
    *out << row.name;
}

// The tests here build the sheet themselves, since openSheet() expects the first load to succeed.
class PlayerLoadFailures : public PlayerSheetActions,
                           public testing::WithParamInterface<LoadFailureCase>
{
};

// A card that cannot load says why in place of the page, again when "Try again" fails, and
// loads once the service answers.
TEST_P(PlayerLoadFailures, SayWhyInPlaceOfThePageUntilTryAgainLoads)
{
    const LoadFailureCase &row = GetParam();
    // Two failures cover the first load and the first "Try again"; the third request gets the
    // service's real answer, so the last press can load the page.
    service.inject(row.fault.on("GET", QStringLiteral("users/bob")).times(2));
    auto *sheet = new PlayerSheet(bob, account, store, cache);
    show(sheet);
    for (const char *attempt : { "first load", "Try again" }) {
        SCOPED_TRACE(attempt);
        if (QByteArray(attempt) == "Try again")
            socialtest::press(sheet->tryAgainButton());
        ASSERT_TRUE(waitFor([&] { return sheet->loadError().has_value(); }));
        EXPECT_EQ(sheet->loadError(), row.text);
        // Error and page exclude each other: while the error shows, there is no page, the loaded
        // view is hidden, and so is the menu button.
        EXPECT_FALSE(sheet->page().has_value());
        EXPECT_TRUE(sheet->errorView()->isVisible());
        EXPECT_EQ(sheet->errorLabel()->text(), row.text);
        EXPECT_FALSE(sheet->loadedView()->isVisible());
        EXPECT_FALSE(sheet->menuButton()->isVisible());
    }
    // Shows that "Try again" really sent a second request, and that the error read in the second
    // round isn't just the first one left standing.
    EXPECT_EQ(requestsTo("GET", QStringLiteral("users/bob")), 2);
    socialtest::press(sheet->tryAgainButton());
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
    EXPECT_EQ(sheet->loadError(), std::nullopt);
    EXPECT_TRUE(sheet->loadedView()->isVisible());
    EXPECT_FALSE(sheet->errorView()->isVisible());
}

// The three cases differ in where the words come from: the 404's own message is shown as the
// service sent it, the 500 gives a general line, and a reply that can't be read gives a line about
// the profile.
INSTANTIATE_TEST_SUITE_P(Table, PlayerLoadFailures,
    testing::Values(
        LoadFailureCase { "NotFound",
            fake::Fault::error(404, QStringLiteral("not_found"), QStringLiteral("No such player.")),
            QStringLiteral("No such player.") },
        LoadFailureCase { "ServerError",
            fake::Fault::error(500, QStringLiteral("internal"), QString()),
            QStringLiteral("Something went wrong.") },
        LoadFailureCase { "Unreadable", fake::Fault::malformed(),
            QString::fromUtf16(u"Couldn\u2019t load this profile.") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlayerSheetActions, DoneAndEscapeCloseTheSheet)
{
    auto *host = new QWidget;
    show(host);
    // The sheet is shown through a presenter here because closing is the presenter's state: the
    // test checks isPresented(). The function given to it builds the sheet to be shown.
    ui::SheetPresenter presenter(
        host, [&] { return new PlayerSheet(bob, account, store, cache); },
        PlayerSheet::sheetOptions());
    for (const char *how : { "Done", "Escape" }) {
        SCOPED_TRACE(how);
        presenter.setPresented(true);
        auto *sheet = qobject_cast<PlayerSheet *>(presenter.sheet()->content());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
        if (QByteArray(how) == "Done")
            socialtest::press(sheet->bar()->button());
        else
            QTest::keyClick(presenter.sheet(), Qt::Key_Escape);
        // Has to be seen as closed before the next round, which presents the sheet again to try
        // the other way out.
        EXPECT_TRUE(waitFor([&] { return !presenter.isPresented(); }));
    }
    // Checks what was asked for and not how often: opening and closing may only load the profile.
    for (const QString &request : requestLog(service))
        EXPECT_EQ(request, QStringLiteral("GET users/bob"));
}

TEST_F(PlayerSheetActions, AShowcaseStickerPressedOpensItsDetailReadOnly)
{
    const core::Sticker sticker = core::StickerCatalog::all().at(3);
    QJsonObject profile = service.profile(bob);
    profile.insert(QStringLiteral("showcase"), QJsonArray { sticker.id });
    // The showcase must be on the service before the sheet opens, since the card is filled from
    // the profile that load brings.
    service.setProfile(bob, profile);
    PlayerSheet *sheet = openSheet();
    const QList<QAbstractButton *> cells = sheet->card()->showcaseCells();
    ASSERT_EQ(cells.size(), 1);
    socialtest::press(cells.first());
    // Searched for from the window and not from the sheet, so it is found wherever in that window
    // it was opened.
    auto *detail = sheet->window()->findChild<me::StickerDetailSheet *>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->sticker().id, sticker.id);
    EXPECT_FALSE(detail->state().showsActions);
    // The detail opens without asking the service for anything.
    EXPECT_TRUE(service.requests().isEmpty());
}

// One's own card shows this device's photo, and a photo changed elsewhere shows on it at once.
TEST_F(PlayerSheetActions, OnesOwnCardFollowsTheLocalPhoto)
{
    PlayerSheet *sheet = openSheet(ann);
    // Opening the sheet on the signed-in player's own name is what gives this relation, and the
    // local photo is expected only on such a card.
    ASSERT_EQ(sheet->page()->relation, Relation::self);
    EXPECT_EQ(sheet->card()->content().localAvatarData, std::nullopt);
    store.profile().saveLocalAvatar(socialtest::jpeg());
    // There is no wait between saving and checking, so the card has to take the photo within the
    // save itself. Saving nullopt below removes it the same way.
    EXPECT_EQ(sheet->card()->content().localAvatarData, store.profile().localAvatarData());
    store.profile().saveLocalAvatar(std::nullopt);
    EXPECT_EQ(sheet->card()->content().localAvatarData, std::nullopt);

    // Another player's card never takes this device's photo.
    store.profile().saveLocalAvatar(socialtest::jpeg());
    // One photo is stored before bob's card opens and another is saved while it is open, so the
    // check below covers both ways the photo could reach it: at loading and on a change.
    PlayerSheet *other = openSheet(bob);
    store.profile().saveLocalAvatar(socialtest::jpeg(Qt::blue));
    EXPECT_EQ(other->card()->content().localAvatarData, std::nullopt);
}

} // namespace
