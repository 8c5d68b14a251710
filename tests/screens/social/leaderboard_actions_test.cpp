// The leaderboard panel's controls pressed as the player presses them (day stepper, difficulty,
// scope, "Try again"), each checked by the board asked for and what shows; loads that fail; a
// daily solved while the panel is open; and the row limit at its edge.

#include "leaderboard_fixture.h"
#include "social_actions.h"

#include "render_probes.h"

#include "screens/social/player_sheet.h"
#include "screens/social/social_parts.h"
#include "screens/today/difficulty_picker.h"

#include "engine/generator.h"
#include "game/saved_game.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QSignalSpy>

#include <functional>

namespace {

using core::Day;
using engine::Difficulty;
using social::BoardState;
using social::LeaderboardPanel;
using socialtest::waitFor;

// Adds the presses to the shared leaderboard fixture, so the tests can act through the visible
// controls and wait for the outcome in one step.
class LeaderboardActions : public socialtest::LeaderboardFixture
{
protected:
    // Presses and waits until the board it asked for has landed.
    void pressAndLoad(LeaderboardPanel *panel, const std::function<void()> &pressing)
    {
        // The spy is made before the press so that a quick answer is not missed. A press that asks
        // for nothing makes the wait fail, so this helper suits only presses that lead to a load.
        QSignalSpy loaded(panel, &LeaderboardPanel::loaded);
        pressing();
        // More than one load may land, so the panel must also be idle; otherwise a test could read
        // the board while a newer one is still on its way.
        ASSERT_TRUE(waitFor([&] { return loaded.count() >= 1 && !panel->isLoading(); }));
    }
    static void pressDifficulty(LeaderboardPanel *panel, Difficulty difficulty)
    {
        today::DifficultyPicker *picker = panel->difficultyPicker();
        const int index = difficulty == Difficulty::easy ? 0
            : difficulty == Difficulty::medium           ? 1
                                                         : 2;
        // Lets pending layout work finish first, since the click is aimed at the middle of a
        // segment and needs the segment's final place.
        QApplication::processEvents();
        QTest::mouseClick(
            picker, Qt::LeftButton, {}, picker->segmentRect(index).center().toPoint());
    }
    // The day's long title, as the stepper shows a day before today.
    static QString longTitle(const Day &day) { return social::dayTitle(day, Day(2100, 1, 1)); }
};

TEST_F(LeaderboardActions, EachControlAsksForItsBoardOnce)
{
    signInAnn();
    // Both days get three rows for each of the three difficulties, so an expected row count does
    // not depend on which of these boards is asked for.
    for (const Day &day : { m_today, Day(2026, 3, 13) })
        for (const char *difficulty : { "easy", "medium", "hard" })
            fillBoard(day, QString::fromLatin1(difficulty), 3);
    // player2 is the one friend among the players on the boards, which is why the friends scope
    // shows one row where the global scope shows three.
    service.befriend(QStringLiteral("ann"), QStringLiteral("player2"));
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));

    // The steps run on one panel and build on each other, so a row cannot be moved or left out
    // alone. The friends choice, for example, survives the step to the next day, and its row
    // therefore expects today, medium and friends together.
    const struct
    {
        const char *name;
        std::function<void()> press;
        Day day;
        const char *difficulty;
        const char *scope;
        const char *title; // null: the day's long title
        int rows;
    } steps[] = {
        { "previous day", [&] { socialtest::press(panel->previousButton()); }, Day(2026, 3, 13),
            "easy", "global", nullptr, 3 },
        { "medium", [&] { pressDifficulty(panel, Difficulty::medium); }, Day(2026, 3, 13), "medium",
            "global", nullptr, 3 },
        { "friends", [&] { socialtest::pressSegment(panel->scopePicker(), 1); }, Day(2026, 3, 13),
            "medium", "friends", nullptr, 1 },
        { "next day", [&] { socialtest::press(panel->nextButton()); }, m_today, "medium", "friends",
            "Today", 1 },
        { "everyone", [&] { socialtest::pressSegment(panel->scopePicker(), 0); }, m_today, "medium",
            "global", "Today", 3 },
        { "previous day again", [&] { socialtest::press(panel->previousButton()); },
            Day(2026, 3, 13), "medium", "global", nullptr, 3 },
        { "back to today", [&] { socialtest::press(panel->backToTodayButton()); }, m_today,
            "medium", "global", "Today", 3 },
        { "easy", [&] { pressDifficulty(panel, Difficulty::easy); }, m_today, "easy", "global",
            "Today", 3 },
        { "hard", [&] { pressDifficulty(panel, Difficulty::hard); }, m_today, "hard", "global",
            "Today", 3 },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype before = service.requests().size();
        pressAndLoad(panel, step.press);
        // Exactly one request per press: a control that changed two things in turn could otherwise
        // load a wrong board first and still end up right.
        ASSERT_EQ(service.requests().size(), before + 1);
        const fake::RecordedRequest &request = service.lastRequest();
        EXPECT_EQ(request.method, QByteArray("GET"));
        EXPECT_EQ(request.path, boardPath(step.day, QString::fromLatin1(step.difficulty)));
        EXPECT_EQ(request.queryItem(QStringLiteral("scope")), QString::fromLatin1(step.scope));
        EXPECT_EQ(request.queryItem(QStringLiteral("limit")), QStringLiteral("50"));
        // A null title stands for a day before today, for which the long title is worked out from
        // the step's own day.
        EXPECT_EQ(
            panel->title(), step.title ? QString::fromLatin1(step.title) : longTitle(step.day));
        // The way back and the way forward both depend on the shown day being before today: on
        // today the first is hidden and the second is disabled.
        EXPECT_EQ(panel->backToTodayButton()->isVisible(), step.day < m_today);
        EXPECT_EQ(panel->nextButton()->isEnabled(), step.day < m_today);
        ASSERT_TRUE(panel->board().has_value());
        // The board that landed is compared as well as the request, so an answer for one board
        // cannot pass as another.
        EXPECT_EQ(panel->board()->date, step.day.text());
        EXPECT_EQ(panel->board()->difficulty, QString::fromLatin1(step.difficulty));
        EXPECT_EQ(panel->board()->scope, QString::fromLatin1(step.scope));
        EXPECT_EQ(panel->boardView()->rows().size(), step.rows);
    }
}

// "Next day" on today, "Previous day" on the first board day and the chosen difficulty again
// ask for nothing.
TEST_F(LeaderboardActions, ControlsThatGoNowhereAskForNothing)
{
    // Today is set to the first board day, so both ends of the range meet and neither day button
    // has anywhere to go. It must be set before the panel is made.
    m_today = Day(2026, 1, 1);
    signInAnn();
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const qsizetype before = service.requests().size();
    QTest::mouseClick(panel->nextButton(), Qt::LeftButton); // disabled
    socialtest::press(panel->previousButton());
    // Easy and the global scope are what the panel opens with, so these two presses choose what is
    // already chosen.
    pressDifficulty(panel, Difficulty::easy);
    socialtest::pressSegment(panel->scopePicker(), 0);
    // A second round also handles work that the first one queued, so a request sent a little late
    // would still be counted.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(service.requests().size(), before);
    EXPECT_EQ(panel->shownDay(), m_today);
    EXPECT_EQ(panel->title(), QStringLiteral("Today"));
}

// One way for a load to fail, with the text the panel should show for it. The fault is a function
// because the path it must hit is only known inside the test.
struct LoadFailureCase
{
    const char *name;
    std::function<fake::Fault(const QString &path)> fault;
    QString text;
};

// GoogleTest finds this by the type's namespace and uses it to print the case by name instead of
// as raw bytes.
void PrintTo(const LoadFailureCase &row, std::ostream *out)
{
    *out << row.name;
}

// Combines the fixture with a test parameter, so that the table of failures can use the same press
// helpers as the other tests.
class LeaderboardLoadFailures : public LeaderboardActions,
                                public testing::WithParamInterface<LoadFailureCase>
{
};

// A board asked for with a press that fails shows why, with no rows of any board, and "Try
// again" pressed loads it.
TEST_P(LeaderboardLoadFailures, ShowWhyAndTryAgainLoads)
{
    signInAnn();
    // Today has two rows and the day before has four, so the row count at the end tells which
    // board is really shown.
    fillBoard(m_today, QStringLiteral("easy"), 2);
    fillBoard(Day(2026, 3, 13), QStringLiteral("easy"), 4);
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    const QString path = boardPath(Day(2026, 3, 13), QStringLiteral("easy"));
    // Injected after the first board has settled and bound to the other day's path, so it is the
    // press below that meets the failure.
    service.inject(GetParam().fault(path));
    pressAndLoad(panel, [&] { socialtest::press(panel->previousButton()); });
    const social::LeaderboardBoard *board = panel->boardView();
    EXPECT_EQ(panel->error(), GetParam().text);
    EXPECT_EQ(board->state(), BoardState::error);
    EXPECT_TRUE(board->errorCard()->isVisible());
    EXPECT_EQ(board->errorText(), GetParam().text);
    // The earlier board was loaded without trouble, but it belongs to another day. It has to go,
    // or its rows would stand under the wrong title.
    EXPECT_FALSE(panel->board().has_value());
    EXPECT_FALSE(board->listCard()->isVisible()); // no rows of any board
    EXPECT_FALSE(board->rankCard()->isVisible());

    // Removes what may be left of the fault, so the second attempt gets a real answer.
    service.server().clearFaults();
    pressAndLoad(panel, [&] { socialtest::press(board->tryAgainButton()); });
    EXPECT_EQ(service.lastRequest().path, path);
    EXPECT_EQ(board->state(), BoardState::rows);
    EXPECT_EQ(board->rows().size(), 4);
    EXPECT_FALSE(board->errorCard()->isVisible());
}

// Three cases for three sources of text: the refusal and the lost connection have their own
// messages, while a reply that cannot be read falls to the panel's general one. The last function
// names the tests after their cases, so the names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, LeaderboardLoadFailures,
    testing::Values(LoadFailureCase { "refused",
                        [](const QString &path) {
                            return socialtest::faultFor(socialtest::Failure::refused, "GET", path);
                        },
                        socialtest::tooManyTriesText },
        LoadFailureCase { "dropped",
            [](const QString &path) {
                return socialtest::faultFor(socialtest::Failure::dropped, "GET", path);
            },
            socialtest::offlineText },
        LoadFailureCase { "unreadable",
            [](const QString &path) { return fake::Fault::malformed().on("GET", path); },
            QString::fromUtf16(u"Couldn\u2019t load the leaderboard.") }),
    [](const auto &info) { return std::string(info.param.name); });

// Today's medium daily solved while the panel shows: its mark on the picker turns at once, and
// the board is asked for again, keeping its rows meanwhile.
TEST_F(LeaderboardActions, ADailySolvedElsewhereShowsWithoutReopening)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    today::DifficultyPicker *picker = panel->difficultyPicker();
    // Returns a picture of one segment alone, so a change in one difficulty's mark can be told
    // from a change elsewhere in the picker.
    const auto segment = [picker](Difficulty difficulty) {
        const int index = difficulty == Difficulty::easy ? 0
            : difficulty == Difficulty::medium           ? 1
                                                         : 2;
        const QImage image = picker->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRectF rect = picker->segmentRect(index);
        // The segment's place is in logical units while the picture is in device pixels, so both
        // are scaled. At a ratio of 2, a segment starting at x = 40 is cut from x = 80.
        return image.copy(
            QRect((rect.topLeft() * ratio).toPoint(), (rect.size() * ratio).toSize()));
    };
    const QImage easyBefore = segment(Difficulty::easy);
    const QImage mediumBefore = segment(Difficulty::medium);

    engine::Puzzle puzzle;
    puzzle.solution = engine::Generator::baseGrid();
    puzzle.givens = puzzle.solution;
    // Five cells are emptied in the givens while the solution stays whole, so the finished game
    // has values that were not given at the start.
    for (int cell : { 0, 1, 2, 40, 80 })
        puzzle.givens[cell] = 0;
    puzzle.difficulty = Difficulty::medium;
    game::SavedGame game(game::PuzzleKind::daily(m_today), puzzle);
    game.values = puzzle.solution;
    game.completed = true;
    game.elapsed = 200;
    const qsizetype before = service.requests().size();
    // The hold must be in place before the game is finished, because finishing is what sets off
    // the new load. It keeps the answer back long enough to look at the panel in between.
    service.inject(fake::Fault::hold().on("GET", boardPath(m_today, QStringLiteral("easy"))));
    m_store->finish(game, core::BoardStyle::clean, core::Appearance::light);

    // Compared straight after finish with no waiting, which is what shows that the mark does not
    // depend on the service's answer.
    EXPECT_NE(segment(Difficulty::medium), mediumBefore);
    // Only the medium segment may change; the easy one, which is still chosen, must look just as
    // before.
    EXPECT_EQ(segment(Difficulty::easy), easyBefore);
    // The easy board is asked for again although a medium puzzle was solved, since easy is the
    // board on show.
    ASSERT_TRUE(requestsReach(before + 1));
    EXPECT_EQ(service.lastRequest().path, boardPath(m_today, QStringLiteral("easy")));
    EXPECT_EQ(panel->boardView()->state(), BoardState::rows); // kept while it loads
    EXPECT_EQ(panel->difficulty(), Difficulty::easy); // the player's choice stays
    service.server().releaseHeld();
    ASSERT_TRUE(settled(panel));
}

// A board of exactly 50 rows shows them all; one of 51 shows 50, whatever the service sends.
TEST_F(LeaderboardActions, FiftyRowsShowAndTheFiftyFirstDoesNot)
{
    signInAnn();
    const auto entry = [](int rank) {
        return QJsonObject { { QStringLiteral("rank"), rank },
            { QStringLiteral("username"), QStringLiteral("p%1").arg(rank) },
            { QStringLiteral("avatar"),
                QJsonObject { { QStringLiteral("sticker"), QStringLiteral("pencil") },
                    { QStringLiteral("color"), QStringLiteral("ocean") } } },
            { QStringLiteral("tint"), QStringLiteral("ocean") },
            { QStringLiteral("seconds"), 60 + rank }, { QStringLiteral("mistakes"), 0 } };
    };
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    for (const int sent : { social::boardRowLimit, social::boardRowLimit + 1 }) {
        SCOPED_TRACE(sent);
        QJsonArray entries;
        for (int rank = 1; rank <= sent; ++rank)
            entries.append(entry(rank));
        // The whole answer is written by the test, so any limit the fake service might keep plays
        // no part and the panel alone has to cut the list.
        service.inject(fake::Fault::respond(fake::Response::json(200,
            QJsonObject { { QStringLiteral("date"), m_today.text() },
                { QStringLiteral("difficulty"), QStringLiteral("easy") },
                { QStringLiteral("scope"), QStringLiteral("global") },
                { QStringLiteral("total"), sent }, { QStringLiteral("entries"), entries } })));
        // A changed nonce makes the panel load again. The count serves as the nonce because it
        // differs between the two rounds, 50 and then 51.
        pressAndLoad(panel, [&] { panel->setRefreshNonce(sent); });
        ASSERT_TRUE(panel->board().has_value());
        EXPECT_EQ(panel->board()->entries.size(), social::boardRowLimit);
        const QList<social::LeaderboardRow *> rows = panel->boardView()->rows();
        ASSERT_EQ(rows.size(), social::boardRowLimit);
        // Ranks are sent in rising order, so in the second round p51 is the entry cut off and p50
        // is still last.
        EXPECT_EQ(rows.last()->entry().username, QStringLiteral("p50"));
        // The caption takes its number from the answer's total and not from the rows. In the
        // second round it says 51 players above 50 rows.
        EXPECT_EQ(panel->boardView()->caption(),
            QStringLiteral("%1 players").arg(sent)
                + QString::fromUtf16(u" \u00b7 unassisted solves on the day"));
    }
}

// The arrow keys move the difficulty and the scope one segment at a time, each asking for its
// board once; at either end they go nowhere and ask for nothing.
TEST_F(LeaderboardActions, TheArrowKeysMoveTheDifficultyAndTheScope)
{
    signInAnn();
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // The two controls are held as plain widgets because this test only sends them keys and has no
    // need of their segments.
    QWidget *picker = panel->difficultyPicker();
    QWidget *scope = panel->scopePicker();
    // The steps share one panel, and each one starts where the last ended. The scope steps expect
    // medium because the difficulty was left there, which also shows that the arrows move only the
    // control they are sent to.
    const struct
    {
        const char *name;
        QWidget *control;
        Qt::Key key;
        const char *difficulty;
        const char *scope;
        bool asks;
    } steps[] = {
        { "difficulty left at easy", picker, Qt::Key_Left, "easy", "global", false },
        { "difficulty right", picker, Qt::Key_Right, "medium", "global", true },
        { "difficulty right again", picker, Qt::Key_Right, "hard", "global", true },
        { "difficulty right at hard", picker, Qt::Key_Right, "hard", "global", false },
        { "difficulty left", picker, Qt::Key_Left, "medium", "global", true },
        { "scope left at everyone", scope, Qt::Key_Left, "medium", "global", false },
        { "scope right", scope, Qt::Key_Right, "medium", "friends", true },
        { "scope right at friends", scope, Qt::Key_Right, "medium", "friends", false },
        { "scope left", scope, Qt::Key_Left, "medium", "global", true },
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        const qsizetype before = service.requests().size();
        // The two kinds of step need different waits: an asked-for board ends with a signal, while
        // a step that asks for nothing has no signal and can only be given time in the event loop.
        if (step.asks) {
            pressAndLoad(panel, [&] { QTest::keyClick(step.control, step.key); });
            ASSERT_EQ(service.requests().size(), before + 1);
            EXPECT_EQ(service.lastRequest().path,
                boardPath(m_today, QString::fromLatin1(step.difficulty)));
            EXPECT_EQ(service.lastRequest().queryItem(QStringLiteral("scope")),
                QString::fromLatin1(step.scope));
        } else {
            QTest::keyClick(step.control, step.key);
            QApplication::processEvents();
            QApplication::processEvents();
            EXPECT_EQ(service.requests().size(), before);
        }
        // Checked for both kinds of step, so a key pressed at an end must leave the choice where
        // it was and not wrap around to the other side.
        EXPECT_EQ(panel->difficulty().rawValue(), std::string_view(step.difficulty));
        EXPECT_EQ(panel->isFriendsOnly(), QByteArray(step.scope) == "friends");
    }
}

// A row pressed with the mouse opens that player's card, which loads that player.
TEST_F(LeaderboardActions, ARowPressedOpensThatPlayersCard)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // Wipes the panel's own requests, so the log at the end holds what the press caused: one
    // request for the player and no new load of the board.
    service.server().clearRequests();
    // The rows are in rank order and counted from zero, so index 1 is the second player, player2.
    socialtest::press(panel->boardView()->rows().at(1));
    ASSERT_NE(panel->playerSheet(), nullptr);
    EXPECT_EQ(panel->player(), QStringLiteral("player2"));
    social::PlayerSheet *sheet = panel->playerSheet();
    ASSERT_TRUE(waitFor([&] { return sheet->page().has_value(); }));
    EXPECT_EQ(sheet->page()->profile.username, QStringLiteral("player2"));
    EXPECT_EQ(socialtest::requestLog(service), QStringList { QStringLiteral("GET users/player2") });
}

// Signing in or out elsewhere while the panel shows moves the mark of one's own row at once.
TEST_F(LeaderboardActions, TheOwnRowFollowsTheAccount)
{
    signInAnn();
    fillBoard(m_today, QStringLiteral("easy"), 3);
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    // The rows are read anew at each call, so the check holds whether the panel keeps its rows or
    // builds new ones when the account changes.
    const auto marked = [panel] {
        QStringList names;
        for (const social::LeaderboardRow *row : panel->boardView()->rows())
            if (row->isMe())
                names.append(row->entry().username);
        return names;
    };
    // Ann has no row on this board, so nothing is marked before the account changes.
    EXPECT_TRUE(marked().isEmpty());
    // Stores a token for player2 in place of ann's. The account takes no notice until refresh,
    // which then brings in the new username.
    tokens->write(service.signIn(QStringLiteral("player2")));
    fake::await(account.refresh());
    ASSERT_EQ(account.username(), QStringLiteral("player2"));
    // No board load is awaited here, so the mark has to move from the account's change alone.
    EXPECT_EQ(marked(), QStringList { QStringLiteral("player2") });
    fake::await(account.logout());
    ASSERT_FALSE(account.isSignedIn());
    EXPECT_TRUE(marked().isEmpty());
}

// Stepped back to an earlier day, the difficulty marks are that day's solves, not today's.
TEST_F(LeaderboardActions, TheDifficultyMarksAreTheShownDays)
{
    const Day yesterday(2026, 3, 13);
    game::SolveRecord earlier = dailySolve(Difficulty::medium);
    earlier.kind = game::PuzzleKind::daily(yesterday);
    // The id is worked out from the kind, so this comes after the kind has been moved to the
    // earlier day; the other way round, the record would keep an id for today.
    earlier.id = game::PuzzleSeed::id(earlier.kind, Difficulty::medium);
    earlier.solvedOn = yesterday;
    // The store is filled before the panel is made. It holds one solve for each day at different
    // difficulties, so the two days' marks cannot be mistaken for each other.
    boardStore({ earlier, dailySolve(Difficulty::hard) });
    signInAnn();
    LeaderboardPanel *panel = showPanel();
    ASSERT_TRUE(settled(panel));
    today::DifficultyPicker *picker = panel->difficultyPicker();
    const auto segment = [picker](int index) {
        EXPECT_EVENTUALLY(tavo_test::atRest(picker)); // the picker's own motion has ended
        QApplication::processEvents();
        const QImage image = picker->grab().toImage();
        const qreal ratio = image.devicePixelRatio();
        const QRectF rect = picker->segmentRect(index);
        return image.copy(
            QRect((rect.topLeft() * ratio).toPoint(), (rect.size() * ratio).toSize()));
    };
    // Today: hard is solved (and chosen), medium is not.
    ASSERT_EQ(panel->difficulty(), Difficulty::hard);
    // Choosing easy first takes the highlight off hard. From then on neither compared segment is
    // the chosen one, so a difference in the pictures comes from the marks and not from the
    // selection.
    pressAndLoad(panel, [&] { pressDifficulty(panel, Difficulty::easy); });
    const QImage mediumToday = segment(1);
    const QImage hardToday = segment(2);

    pressAndLoad(panel, [&] { socialtest::press(panel->previousButton()); });
    ASSERT_EQ(panel->shownDay(), yesterday);
    EXPECT_NE(segment(1), mediumToday); // solved that day
    EXPECT_NE(segment(2), hardToday); // not solved that day

    // Returning to today must give the same pictures again, which shows that the marks follow the
    // shown day in both directions.
    pressAndLoad(panel, [&] { socialtest::press(panel->backToTodayButton()); });
    EXPECT_EQ(segment(1), mediumToday);
    EXPECT_EQ(segment(2), hardToday);
}

} // namespace
