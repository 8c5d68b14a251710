/*
 * Drives one player's card against the fake service and checks what it shows, what it sends and
 * how it ends. A test arranges users, relations and faults on the service, opens the sheet, then
 * presses its buttons or calls its actions and waits for the answer before checking. Answers
 * arrive through the event loop, so a fault has to be in place before the request it is meant for,
 * and a wait has to come between an action and the checks on its result. The service's request log
 * shows what the sheet asked for and what it left unasked.
 */
#include "screens/social/player_sheet.h"

#include "screens/me/profile_header.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/social/social_parts.h"

#include "social_fixture.h"

#include "core/graphemes.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/themed_label.h"

#include <QAction>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

namespace {

using social::PlayerSheet;
using socialtest::requestLog;
using socialtest::waitFor;

// Signs ann in and gives the service a second player, bob, with no relation between them. A test
// that needs a relation arranges it before opening the sheet, so that the first load already
// carries it.
class PlayerSheetTest : public socialtest::SocialFixture
{
protected:
    void SetUp() override
    {
        // The tests compare US English text such as "Joined Jan 5", so the default locale is
        // pinned here instead of being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        service.setToday(QDate(2026, 1, 5)); // the day new players join
        signInAnn();
        // Added after the day is set, because a new player's joining day is the service's day at
        // that moment.
        service.addUser(QStringLiteral("bob"));
        // Signing in leaves requests of its own in the log. Emptied here, the log can be compared
        // whole with what the sheet sends.
        service.server().clearRequests();
    }
    void TearDown() override
    {
        // The default locale belongs to the whole process, so it is put back before the next test
        // in the same binary runs.
        QLocale::setDefault(QLocale::system());
        SocialFixture::TearDown();
    }

    // Shows a new sheet and, unless told not to, waits until its first load has ended in a page or
    // in an error, so it serves the failing loads too. The wait is an EXPECT because a googletest
    // ASSERT cannot be used in a function that returns a value: after a timeout the test is marked
    // as failed and still gets its sheet.
    PlayerSheet *openSheet(const QString &username, bool waitForLoad = true)
    {
        auto *sheet = new PlayerSheet(username, account, store, cache);
        show(sheet);
        if (waitForLoad) {
            EXPECT_TRUE(waitFor([&] { return sheet->page() || sheet->loadError(); }));
        }
        return sheet;
    }
    // Waits until the page shows the relation.
    bool waitForRelation(PlayerSheet *sheet, online::Relation relation)
    {
        // The page is tested first because there is none to read until a load has landed.
        return waitFor([&] { return sheet->page() && sheet->page()->relation == relation; });
    }
    // Keeps the order of the buttons, so a comparison also fixes which one stands first: "Decline"
    // before "Accept request".
    static QStringList titles(PlayerSheet *sheet)
    {
        QStringList list;
        for (social::CapsuleButton *button : sheet->actionButtons())
            list.append(button->title());
        return list;
    }
};

TEST_F(PlayerSheetTest, ShowsTheLoadedCardWithTheDayJoinedAndTheStatistics)
{
    // Starts from the service's own profile so that the name and the joining day stay as they are.
    // The JSON objects are copies, so the changed statistics have to be put back into the profile,
    // and the profile into the service.
    QJsonObject profile = service.profile(QStringLiteral("bob"));
    QJsonObject stats = profile.value(u"stats").toObject();
    stats.insert(QStringLiteral("streak"), 4);
    stats.insert(QStringLiteral("solved"), 31);
    stats.insert(QStringLiteral("stickers"), 9);
    // Only the medium best is given, in seconds: 245 is 4 × 60 + 5 and shows as "4:05". Easy and
    // hard have no entry and show a dash.
    stats.insert(QStringLiteral("best"), QJsonObject { { QStringLiteral("medium"), 245 } });
    profile.insert(QStringLiteral("stats"), stats);
    service.setProfile(QStringLiteral("bob"), profile);

    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    ASSERT_TRUE(sheet->page().has_value());
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("GET users/bob") });
    EXPECT_TRUE(sheet->loadedView()->isVisible());
    EXPECT_FALSE(sheet->loadingView()->isVisible());
    EXPECT_EQ(sheet->card()->content().name, QStringLiteral("bob"));
    EXPECT_EQ(sheet->card()->content().subtitle, QStringLiteral("Joined Jan 5"));
    EXPECT_FALSE(sheet->card()->content().copyableHandle.has_value());
    EXPECT_EQ(sheet->card()->editChip(), nullptr);
    const QString dash = QString::fromUtf16(u"\u2014");
    EXPECT_EQ(sheet->statisticTexts(),
        (QList<std::pair<QString, QString>> { { QStringLiteral("4"), QStringLiteral("Streak") },
            { QStringLiteral("31"), QStringLiteral("Solved") },
            { QStringLiteral("9"), QStringLiteral("Stickers") },
            { dash, QStringLiteral("Easy best") },
            { QStringLiteral("4:05"), QStringLiteral("Medium best") },
            { dash, QStringLiteral("Hard best") } }));
    EXPECT_TRUE(sheet->menuButton()->isVisible());
}

// A showcase sticker opens its detail read only: another player's sticker offers no actions.
TEST_F(PlayerSheetTest, AShowcaseStickerOpensItsDetailReadOnly)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    const core::Sticker sticker = core::StickerCatalog::all().at(3);
    sheet->showSticker(sticker);
    // Searched from the window down, so the check does not depend on whether the detail is a child
    // of this sheet.
    auto *detail = sheet->window()->findChild<me::StickerDetailSheet *>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sticker().id, sticker.id);
    EXPECT_FALSE(detail->state().showsActions);
}

TEST_F(PlayerSheetTest, TheActionRowFollowsTheRelation)
{
    const QString ann = QStringLiteral("ann");
    const struct
    {
        const char *name;
        std::function<void(const QString &)> arrange;
        QStringList titles;
    } rows[] = {
        { "none", [](const QString &) {}, { QStringLiteral("Add friend") } },
        { "friends", [&](const QString &other) { service.befriend(ann, other); },
            { QStringLiteral("Remove friend") } },
        { "outgoing", [&](const QString &other) { service.request(ann, other); },
            { QStringLiteral("Cancel friend request") } },
        { "incoming", [&](const QString &other) { service.request(other, ann); },
            { QStringLiteral("Decline"), QStringLiteral("Accept request") } },
        { "blocked", [&](const QString &other) { service.block(ann, other); },
            { QStringLiteral("Unblock p_blocked") } },
    };
    // A row's name does two jobs: it is the raw value of the relation the page must report, and it
    // ends the other player's name, which is why the last row expects "Unblock p_blocked". The
    // order of the arguments gives a request its direction: from ann it is outgoing, to ann it is
    // incoming.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A new player for each row, so no relation is carried over from the row before.
        const QString other = QStringLiteral("p_") + QString::fromLatin1(row.name);
        service.addUser(other);
        row.arrange(other);
        PlayerSheet *sheet = openSheet(other);
        ASSERT_TRUE(sheet->page().has_value());
        EXPECT_EQ(sheet->page()->relation.rawValue(), QString::fromLatin1(row.name));
        EXPECT_EQ(titles(sheet), row.titles);
        EXPECT_TRUE(sheet->menuButton()->isVisible()); // blocked too
        EXPECT_EQ(sheet->blockEntry()->text(), QStringLiteral("Block ") + other);
        // Takes this row's sheet out of the window before the next one is opened.
        scope.setContent(nullptr);
    }
}

TEST_F(PlayerSheetTest, OnesOwnCardHasTheLocalPhotoAndNoActions)
{
    // Saved before the sheet opens; the card must then show the photo from this device's store.
    store.profile().saveLocalAvatar(socialtest::jpeg());
    PlayerSheet *sheet = openSheet(QStringLiteral("ann"));
    EXPECT_EQ(sheet->page()->relation, online::Relation::self);
    EXPECT_EQ(sheet->card()->content().localAvatarData, store.profile().localAvatarData());
    EXPECT_TRUE(sheet->actionButtons().isEmpty());
    EXPECT_FALSE(sheet->menuButton()->isVisible());
    EXPECT_FALSE(sheet->statistics() == nullptr);
}

TEST_F(PlayerSheetTest, AddFriendThenTheReloadShowsTheOutgoingRequest)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    QTest::mouseClick(sheet->actionButtons().first(), Qt::LeftButton);
    // The relation on the page is what is waited for, so by now the reload after the POST has
    // landed and the log can be compared whole.
    ASSERT_TRUE(waitForRelation(sheet, online::Relation::outgoing));
    EXPECT_EQ(requestLog(service),
        (QStringList { QStringLiteral("GET users/bob"), QStringLiteral("POST friends/bob"),
            QStringLiteral("GET users/bob") }));
    EXPECT_EQ(titles(sheet), QStringList { QStringLiteral("Cancel friend request") });
    EXPECT_EQ(sheet->note(), std::nullopt);

    sheet->runAction(social::PlayerAction::cancelRequest); // at once, no confirmation
    ASSERT_TRUE(waitForRelation(sheet, online::Relation::none));
}

TEST_F(PlayerSheetTest, RemovingAFriendAsksFirstAndACancelSendsNothing)
{
    service.befriend(QStringLiteral("ann"), QStringLiteral("bob"));
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    // Emptied after the load, so that an empty log below means the cancelled question sent
    // nothing.
    service.server().clearRequests();
    QTest::mouseClick(sheet->actionButtons().first(), Qt::LeftButton);
    ASSERT_NE(sheet->confirmation(), nullptr);
    sheet->confirmation()->cancel();
    // Gives the event loop a turn, so that a request started by the cancel could show up before
    // the log is read.
    QApplication::processEvents();
    EXPECT_TRUE(service.requests().isEmpty());

    sheet->askToRemove();
    sheet->confirmation()->confirm();
    ASSERT_TRUE(waitForRelation(sheet, online::Relation::none));
    // Only the first entry is compared, since more requests may follow the DELETE.
    EXPECT_EQ(requestLog(service).first(), QStringLiteral("DELETE friends/bob"));
    EXPECT_EQ(titles(sheet), QStringList { QStringLiteral("Add friend") });
}

TEST_F(PlayerSheetTest, AConfirmedBlockSendsItClosesAndTheAccountHoldsTheName)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    QSignalSpy dismissed(sheet, &PlayerSheet::dismissed);
    sheet->blockEntry()->trigger();
    ASSERT_NE(sheet->confirmation(), nullptr);
    sheet->confirmation()->cancel();
    QApplication::processEvents();
    // Counts the POST alone, because the log also holds the GET of the first load.
    EXPECT_EQ(requestsTo("POST", QStringLiteral("blocks/bob")), 0);

    sheet->blockEntry()->trigger();
    sheet->confirmation()->confirm();
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    EXPECT_EQ(requestsTo("POST", QStringLiteral("blocks/bob")), 1);
    EXPECT_TRUE(account.blocked().contains(QStringLiteral("bob")));
    EXPECT_EQ(requestsTo("GET", QStringLiteral("users/bob")), 1); // no reload after a block
}

TEST_F(PlayerSheetTest, AnOfflineBlockSaysSoAndKeepsTheSheet)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    QSignalSpy dismissed(sheet, &PlayerSheet::dismissed);
    // Qt may repeat a request whose connection was dropped, so three drops are lined up to make
    // the repeats fail as well.
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("blocks/bob")).times(3));
    sheet->askToBlock();
    sheet->confirmation()->confirm();
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    EXPECT_EQ(sheet->note(),
        QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection."));
    EXPECT_TRUE(sheet->noteLabel()->isVisible());
    EXPECT_EQ(dismissed.count(), 0);
    EXPECT_FALSE(account.blocked().contains(QStringLiteral("bob")));
}

TEST_F(PlayerSheetTest, AReportSendsItsFirst500CharactersThenThanksAndEmptiesTheForm)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    QString reason;
    // 600 characters take 1200 UTF-16 code units. The limit of 500 characters therefore falls at
    // unit 1000, which is where left(1000) cuts below; a limit counted in units would keep only
    // 250 characters.
    for (int i = 0; i < 600; ++i)
        reason += QString::fromUtf16(u"e\u0301"); // one character in two code units
    sheet->reportEntry()->trigger();
    ASSERT_NE(sheet->reportForm(), nullptr);
    sheet->reportForm()->field()->setText(reason);
    // The field still holds all 600, so the cut is made when the report is sent and not while it
    // is typed.
    EXPECT_EQ(core::graphemeCount(sheet->reportForm()->field()->text(), 1000), 600);
    QTest::mouseClick(sheet->reportForm()->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet->note().has_value(); }));
    EXPECT_EQ(sheet->note(), QString::fromUtf16(u"Thanks. We\u2019ll take a look."));
    ASSERT_EQ(service.reports().size(), 1);
    EXPECT_EQ(service.reports().first().value(u"reason").toString(), reason.left(1000));
    EXPECT_EQ(service.reports().first().value(u"username").toString(), QStringLiteral("bob"));

    sheet->openReport();
    ASSERT_NE(sheet->reportForm(), nullptr);
    EXPECT_TRUE(sheet->reportForm()->field()->text().isEmpty());
}

TEST_F(PlayerSheetTest, CancellingTheReportKeepsTheTextAndSendsNothing)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    sheet->openReport();
    sheet->reportForm()->field()->setText(QStringLiteral("rude name"));
    QTest::mouseClick(sheet->reportForm()->cancelButton(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(service.reports().isEmpty());
    // Opened again on the same sheet, the form must still hold the text, unlike after a report
    // that was sent.
    sheet->openReport();
    EXPECT_EQ(sheet->reportForm()->field()->text(), QStringLiteral("rude name"));
}

TEST_F(PlayerSheetTest, AnOfflineFirstLoadSaysSoAndTryAgainLoads)
{
    service.inject(fake::Fault::drop().on("GET", QStringLiteral("users/bob")).times(3));
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    EXPECT_EQ(sheet->loadError(),
        QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection."));
    EXPECT_TRUE(sheet->errorView()->isVisible());
    EXPECT_EQ(sheet->errorLabel()->text(), *sheet->loadError());
    EXPECT_FALSE(sheet->menuButton()->isVisible());

    service.server().clearFaults(); // drops Qt did not need to retry
    // Holding the answer keeps the sheet in its loading state long enough to be checked.
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("users/bob")));
    // The failed load may have left more than one request in the log, so the press is judged by
    // one more than before.
    const int before = requestsTo("GET", QStringLiteral("users/bob"));
    QTest::mouseClick(sheet->tryAgainButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->loadingView()->isVisible()); // until the answer comes
    EXPECT_FALSE(sheet->errorView()->isVisible());
    // The request must have reached the service before the release, or there would be nothing held
    // to let go.
    ASSERT_TRUE(
        waitFor([&] { return requestsTo("GET", QStringLiteral("users/bob")) == before + 1; }));
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
    EXPECT_TRUE(sheet->loadedView()->isVisible());
}

TEST_F(PlayerSheetTest, AFailedReloadKeepsThePageAndShowsOnlyTheNote)
{
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"));
    service.inject(fake::Fault::drop().times(6)); // the request and its reload
    sheet->runAction(social::PlayerAction::addFriend);
    // The failed POST gives the note, while the load error comes from the reload after it. Waiting
    // for the load error means both have failed by the time of the checks.
    ASSERT_TRUE(waitFor([&] { return sheet->loadError().has_value(); }));
    // A load error alone does not bring up the error view: with a page already loaded, the page
    // stays.
    EXPECT_TRUE(sheet->loadedView()->isVisible());
    EXPECT_FALSE(sheet->errorView()->isVisible());
    EXPECT_EQ(titles(sheet), QStringList { QStringLiteral("Add friend") });
    EXPECT_EQ(sheet->note(),
        QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection."));
}

TEST_F(PlayerSheetTest, ALateAnswerForAnEarlierPlayerIsDropped)
{
    service.addUser(QStringLiteral("cat"));
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("users/bob")));
    PlayerSheet *sheet = openSheet(QStringLiteral("bob"), false);
    // Bob's request has to be at the service before the name changes, otherwise there would be no
    // late answer to drop.
    ASSERT_TRUE(waitFor([&] { return requestsTo("GET", QStringLiteral("users/bob")) == 1; }));
    sheet->setUsername(QStringLiteral("cat"));
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
    // Both spies start after cat's page has landed, so whatever they count comes from bob's
    // answer.
    QSignalSpy landed(sheet, &PlayerSheet::loaded);
    QSignalSpy dropped(sheet, &PlayerSheet::answerDropped);
    service.server().releaseHeld();
    // The drop is waited for because a count of zero loads would also be seen if the answer had
    // simply not arrived yet.
    ASSERT_TRUE(waitFor([&] { return dropped.count() == 1; }));
    EXPECT_EQ(landed.count(), 0);
    EXPECT_EQ(sheet->page()->profile.username, QStringLiteral("cat"));
    EXPECT_EQ(sheet->card()->content().name, QStringLiteral("cat"));
}

TEST_F(PlayerSheetTest, ANameThatCannotBeOneSegmentNeverReachesAnAddress)
{
    // In a URL path "." and ".." are steps and not names: users/.. would lead out of users. Such a
    // load has to end in an error without a request.
    for (const QString &name : { QStringLiteral("."), QStringLiteral("..") }) {
        PlayerSheet *sheet = openSheet(name);
        EXPECT_FALSE(sheet->page().has_value());
        EXPECT_TRUE(sheet->errorView()->isVisible());
        scope.setContent(nullptr);
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

} // namespace
