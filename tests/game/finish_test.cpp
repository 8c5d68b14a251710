/*
 * Checks what the store does when a solved game is finished: it records the solve, compares it
 * with the best time, updates the streak, grants trophies, stickers and titles, and drops the game
 * from the saved ones. Tests write the records, games and meta files first and then build the
 * store, which reads them as it starts. Later tests cover a program that ended between the last
 * save and the finish, where the next start has to complete the work exactly once. Results are
 * checked both in memory and in the files.
 */
#include "store_fixture.h"

#include "core/preferences.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>

using namespace storetest;
using game::FinishResult;

namespace {

class FinishTest : public StoreTest
{
protected:
    // Finishes with the clean style and light appearance, so tests that use it don't earn the
    // trophies or level-up tied to a special look.
    FinishResult finish(const SavedGame &game)
    {
        return store->finish(game, core::BoardStyle::clean, core::Appearance::light);
    }
    // Reduces trophies, and in the overload below stickers, to their ids, so that a test can
    // compare contents and order with a plain list.
    static QStringList ids(const QList<game::Trophy> &trophies)
    {
        QStringList list;
        for (const game::Trophy &trophy : trophies)
            list.append(trophy.id);
        return list;
    }
    static QStringList ids(const QList<core::Sticker> &stickers)
    {
        QStringList list;
        for (const core::Sticker &sticker : stickers)
            list.append(sticker.id);
        return list;
    }

    // Left empty until a test has written its files, because the store loads them when it is
    // built. As a member of the derived fixture it is destroyed before the members of the base
    // fixture.
    std::unique_ptr<game::SudokuStore> store;
};

struct RoundingCase
{
    const char *name;
    double elapsed;
    // Whole seconds after rounding. The comparison with the best time uses this value and not the
    // raw elapsed time.
    double recorded;
    bool isNewBest;
};

void PrintTo(const RoundingCase &row, std::ostream *out)
{
    *out << row.name;
}

// The fixture is not itself parameterized, so the parameter comes in through the separate
// interface class.
class FinishRounding : public FinishTest, public ::testing::WithParamInterface<RoundingCase>
{
};

TEST_P(FinishRounding, recordsWholeSecondsAgainstTheBest)
{
    // The time to beat is 300 seconds. It belongs to a different practice puzzle, so the best is
    // kept by difficulty and not by puzzle.
    writeRecords({ solve(PuzzleKind::practice(1), Difficulty::easy, 300) });
    store = makeStore();
    const FinishResult result
        = finish(solvedGameOf(PuzzleKind::practice(2), Difficulty::easy, GetParam().elapsed));
    EXPECT_EQ(result.record.seconds, GetParam().recorded);
    EXPECT_EQ(result.previousBest, 300);
    EXPECT_EQ(result.isNewBest, GetParam().isNewBest);
    EXPECT_EQ(store->records().constLast().seconds, GetParam().recorded);
}

// 299.6 is below the best of 300 but is recorded as 300, and a tie is no new best. 299.4 becomes
// 299 and beats it. Halves go up in both rows: 298.5 gives 299, where rounding to the even number
// would give 298.
INSTANTIATE_TEST_SUITE_P(Finish, FinishRounding,
    ::testing::Values(RoundingCase { "up", 299.6, 300, false },
        RoundingCase { "down", 299.4, 299, true }, RoundingCase { "halfUp", 299.5, 300, false },
        RoundingCase { "halfDown", 298.5, 299, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(FinishTest, firstSolveRecordsEarnsAndGrants)
{
    store = makeStore();
    SavedGame game = solvedGameOf(dailyOf(today), Difficulty::easy, 200.2);
    // The mistakes and the notes must reach the record. They also keep the solve from counting as
    // perfect.
    game.mistakes = 2;
    game.usedNotes = true;
    store->save(game);
    // The spies are attached after the save, so they count just the signals that finishing sends.
    QSignalSpy records(store.get(), &game::SudokuStore::recordsChanged);
    QSignalSpy trophies(store.get(), &game::SudokuStore::trophiesChanged);

    const FinishResult result
        = store->finish(game, core::BoardStyle::pixel, core::Appearance::night);

    const SolveRecord &record = result.record;
    EXPECT_EQ(record.id, game.id);
    EXPECT_EQ(record.kind, game.kind);
    EXPECT_EQ(record.seconds, 200);
    EXPECT_EQ(record.mistakes, 2);
    EXPECT_TRUE(record.usedNotes);
    EXPECT_EQ(record.solvedOn, today);
    EXPECT_EQ(record.style, core::BoardStyle::pixel);
    EXPECT_EQ(record.appearance, core::Appearance::night);
    // With no earlier solve there is no best to beat, so even the first time is not called a new
    // best.
    EXPECT_FALSE(result.previousBest);
    EXPECT_FALSE(result.isNewBest);
    EXPECT_EQ(result.streak, 1);
    EXPECT_TRUE(result.streakGrew);
    EXPECT_FALSE(result.isReplay);
    EXPECT_EQ(ids(result.earned),
        (QStringList { QStringLiteral("first"), QStringLiteral("easy"), QStringLiteral("daily"),
            QStringLiteral("pixel"), QStringLiteral("night") }));
    // Trophy stickers first, then the level-ups' in catalogue order (quick and owl, tier 1).
    EXPECT_EQ(ids(result.stickers),
        (QStringList { QStringLiteral("star"), QStringLiteral("controller"),
            QStringLiteral("quick"), QStringLiteral("owl") }));
    EXPECT_TRUE(store->profile().hasSticker(QStringLiteral("controller")));

    // Several trophies are earned, but each signal is sent once for the whole finish.
    EXPECT_EQ(records.count(), 1);
    EXPECT_EQ(trophies.count(), 1);
    EXPECT_FALSE(store->games().contains(game.id));
    // The files must agree with the store by the time finish returns: the record written, the game
    // gone and the trophies kept.
    EXPECT_EQ(core::fromJson<QList<SolveRecord>>(fileJson(QStringLiteral("records"))),
        (QList<SolveRecord> { record }));
    EXPECT_FALSE(fileJson(QStringLiteral("games")).toObject().contains(game.id));
    EXPECT_EQ(fileJson(QStringLiteral("meta")).toObject().value(u"trophies").toObject().keys(),
        store->trophies().keys());
}

TEST_F(FinishTest, hintedSolveIsNeverABest)
{
    writeRecords({ solve(PuzzleKind::practice(1), Difficulty::medium, 500) });
    store = makeStore();
    // At 100 seconds this would easily beat 500, so the hint alone keeps it from being the best.
    // The solve is still recorded, with its hint count.
    SavedGame game = solvedGameOf(PuzzleKind::practice(2), Difficulty::medium, 100);
    game.hintsUsed = 1;
    const FinishResult result = finish(game);
    EXPECT_FALSE(result.isNewBest);
    EXPECT_EQ(result.record.hints, 1);
    EXPECT_EQ(store->best(Difficulty::medium, false), 500);
}

TEST_F(FinishTest, replayReturnsTheEarlierRecordAndChangesNothingElse)
{
    const SolveRecord earlier = solve(dailyOf(today), Difficulty::hard, 700);
    writeRecords({ earlier });
    store = makeStore();
    const SavedGame game = solvedGameOf(dailyOf(today), Difficulty::hard, 300);
    store->save(game);
    // Taken after the save and before the finish, so that any later difference comes from the
    // finish itself.
    const QByteArray records = fileBytes(QStringLiteral("records"));
    const bool metaExisted = fileExists(QStringLiteral("meta"));
    const auto stickers = store->profile().stickers();

    const FinishResult result = finish(game);
    EXPECT_TRUE(result.isReplay);
    EXPECT_EQ(result.record, earlier);
    // The replay took 300 seconds, yet the earlier 700 stays the best and the earlier record is
    // the one returned.
    EXPECT_EQ(result.previousBest, 700);
    EXPECT_FALSE(result.isNewBest);
    EXPECT_EQ(result.streak, 1);
    EXPECT_FALSE(result.streakGrew);
    EXPECT_TRUE(result.earned.isEmpty());
    EXPECT_TRUE(result.stickers.isEmpty());
    EXPECT_TRUE(result.titles.isEmpty());
    EXPECT_TRUE(result.levelUps.isEmpty());

    EXPECT_EQ(store->records(), (QList<SolveRecord> { earlier }));
    // Comparing bytes shows that the records were not altered on disk in any way, which comparing
    // the parsed lists could miss.
    EXPECT_EQ(fileBytes(QStringLiteral("records")), records);
    EXPECT_EQ(fileExists(QStringLiteral("meta")), metaExisted);
    EXPECT_TRUE(store->trophies().isEmpty());
    EXPECT_EQ(store->profile().stickers(), stickers);
    // The saved game is the one thing a replay does change: it still has to go.
    EXPECT_FALSE(store->games().contains(game.id));
}

TEST_F(FinishTest, streakGrowsAndEarnsItsTrophy)
{
    writeRecords({ solve(dailyOf(today.adding(-2, {})), Difficulty::easy, 300),
        solve(dailyOf(today.adding(-1, {})), Difficulty::easy, 300) });
    store = makeStore();
    SavedGame game = solvedGameOf(dailyOf(today), Difficulty::medium, 400);
    // Without notes, this medium solve would also reach the first tier of the ink accomplishment,
    // and the level-up count below would be 2.
    game.usedNotes = true;
    const FinishResult result = finish(game);
    EXPECT_EQ(result.streak, 3);
    EXPECT_TRUE(result.streakGrew);
    EXPECT_TRUE(ids(result.earned).contains(QStringLiteral("streak3")));
    // habit tier 1 at a 3-day streak.
    ASSERT_EQ(result.levelUps.size(), 1);
    // The easy solves of 300 seconds already hold the first quick tier, so the streak is what
    // moves: 2 days before, 3 after.
    EXPECT_EQ(result.levelUps[0].accomplishment.id, QStringLiteral("habit"));
    EXPECT_TRUE(store->profile().hasSticker(QStringLiteral("habit")));
}

TEST_F(FinishTest, archiveSolveKeepsTheStreak)
{
    writeRecords({ solve(dailyOf(today), Difficulty::easy, 300) });
    store = makeStore();
    // The daily of three days ago is solved after today's. It earns the archive trophy, but
    // neither lengthens the streak nor breaks it.
    const FinishResult result
        = finish(solvedGameOf(dailyOf(today.adding(-3, {})), Difficulty::easy, 400));
    EXPECT_EQ(result.streak, 1);
    EXPECT_FALSE(result.streakGrew);
    EXPECT_TRUE(ids(result.earned).contains(QStringLiteral("archive")));
}

TEST_F(FinishTest, levelUpToTierTwoGrantsItsTitle)
{
    QList<SolveRecord> records;
    // 49 solves leave solver one short of its second threshold of 50. The hint and the mistake in
    // each keep the purist and clean accomplishments out of the result.
    for (int n = 1; n <= 49; ++n)
        records.append(solve(PuzzleKind::practice(n), Difficulty::medium, 500, 1, 1));
    writeRecords(records);
    // The trophies these solves would already have earned are listed as held, so the fiftieth
    // solve brings just the one for fifty.
    writeRaw(
        QStringLiteral("meta"), R"({"nextPractice":{},"trophies":{"first":0,"medium":0,"ten":0}})");
    store = makeStore();
    EXPECT_FALSE(store->profile().titles().contains(QStringLiteral("solver")));

    SavedGame game = solvedGameOf(PuzzleKind::practice(50), Difficulty::medium, 500);
    game.hintsUsed = 1;
    game.mistakes = 1;
    game.usedNotes = true;
    const FinishResult result = finish(game);
    EXPECT_EQ(ids(result.earned), QStringList { QStringLiteral("fifty") });
    EXPECT_EQ(result.titles, QStringList { QStringLiteral("solver") });
    // Tier 2 grants a title and no sticker. The sticker of tier 1 belongs to a threshold passed
    // long before this solve, so it is not reported again.
    EXPECT_TRUE(result.stickers.isEmpty());
    EXPECT_TRUE(store->profile().titles().contains(QStringLiteral("solver")));
}

TEST_F(FinishTest, metaIsWrittenEvenWhenNothingIsEarned)
{
    writeRaw(QStringLiteral("meta"), R"({"nextPractice":{},"trophies":{"first":0,"medium":0}})");
    store = makeStore();
    // Removed once the store has loaded it, so the file can exist at the end only if finish wrote
    // it. The trophies it held stay in memory, which is why nothing is earned below.
    QFile::remove(filePath(QStringLiteral("meta")));
    SavedGame game = solvedGameOf(PuzzleKind::practice(1), Difficulty::medium, 900);
    game.hintsUsed = 2;
    game.usedNotes = true;
    const FinishResult result = finish(game);
    EXPECT_TRUE(result.earned.isEmpty());
    EXPECT_TRUE(fileExists(QStringLiteral("meta")));
}

// The play screen saves the solved game before it finishes it, and the session may save it
// again later (its clock stopping as the screen goes): the finished game stays gone.
TEST_F(FinishTest, finishedGameDoesNotComeBack)
{
    store = makeStore();
    const SavedGame game = solvedGameOf(dailyOf(today), Difficulty::easy, 250);
    store->save(game);
    finish(game);
    // The late save of the same game must be ignored in memory and on disk alike; otherwise the
    // puzzle would show as started again.
    store->save(game);
    EXPECT_FALSE(store->games().contains(game.id));
    EXPECT_FALSE(fileJson(QStringLiteral("games")).toObject().contains(game.id));
    EXPECT_EQ(store->status(dailyOf(today), Difficulty::easy), game::PuzzleStatus::solved(250));
    EXPECT_TRUE(store->dailiesStarted(today).empty());

    // Opening the puzzle again is a replay under way, which is saved as usual.
    const SavedGame again = gameOf(dailyOf(today), Difficulty::easy);
    store->save(again);
    EXPECT_TRUE(store->games().contains(again.id));
}

// The program ended after the solved game's last save and before its finish: the next start
// records it, once, and queues its score.
TEST_F(FinishTest, aSolveCutShortBeforeItsFinishIsRecordedOnceAtTheNextStart)
{
    store = makeStore();
    const SavedGame game = solvedGameOf(dailyOf(today), Difficulty::medium, 250.4);
    store->save(game);
    // The old store is destroyed before the next is built. Assigning directly would build the new
    // one while the old still existed.
    store.reset();

    store = makeStore();
    // No finish was called: building the store is what found the solved game and recorded it.
    ASSERT_EQ(store->records().size(), 1);
    const SolveRecord &record = store->records().constFirst();
    EXPECT_EQ(record.id, game.id);
    EXPECT_EQ(record.seconds, 250);
    EXPECT_EQ(record.solvedOn, today); // the save's own date is later than the store's today
    EXPECT_FALSE(store->games().contains(game.id));
    EXPECT_FALSE(fileJson(QStringLiteral("games")).toObject().contains(game.id));
    EXPECT_EQ(fileJson(QStringLiteral("records")).toArray().size(), 1);
    EXPECT_EQ(store->currentStreak(), 1);
    EXPECT_FALSE(store->trophies().isEmpty()); // the first solve earns
    ASSERT_EQ(store->pendingScores().items().size(), 1);
    EXPECT_EQ(store->pendingScores().items()[0].date, today.key());

    // A further start finds no solved game left to recover, so the solve is not counted twice.
    store.reset();
    store = makeStore();
    EXPECT_EQ(store->records().size(), 1);
}

// Cut short between the records file and the games file: the game only leaves the saved games.
TEST_F(FinishTest, aSolveRecordedButStillSavedOnlyLeavesTheGames)
{
    const SavedGame game = solvedGameOf(PuzzleKind::practice(3), Difficulty::easy, 90);
    // The record has the game's kind, difficulty and time, as if the records file had been written
    // but not yet the games file. Recording the game again would give two.
    writeRecords({ solve(game.kind, game.difficulty, 90) });
    writeGames({ game });
    store = makeStore();
    EXPECT_EQ(store->records().size(), 1);
    EXPECT_TRUE(store->games().isEmpty());
    EXPECT_TRUE(fileJson(QStringLiteral("games")).toObject().isEmpty());
}

// The recovered solve carries the look the player kept in the preferences, and earns its
// trophies; without a readable choice it is the default look.
TEST_F(FinishTest, aSolveCutShortIsRecordedInThePlayersStyleAndAppearance)
{
    // The last case has a style in the wrong letter case and a number as the appearance. Neither
    // is read as a choice, so the solve gets the clean style and the system appearance.
    const struct
    {
        const char *name;
        QVariant style;
        QVariant appearance;
        core::BoardStyle recordedStyle;
        core::Appearance recordedAppearance;
        QStringList trophies; // of these, the ones earned
    } cases[] = {
        { "pixel at night", QStringLiteral("pixel"), QStringLiteral("night"),
            core::BoardStyle::pixel, core::Appearance::night,
            { QStringLiteral("pixel"), QStringLiteral("night") } },
        { "book, dark", QStringLiteral("book"), QStringLiteral("dark"), core::BoardStyle::book,
            core::Appearance::dark, { QStringLiteral("book") } },
        { "unreadable", QStringLiteral("Pixel"), 3, core::BoardStyle::clean,
            core::Appearance::system, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the files of the previous case, whose record would otherwise make this solve a
        // replay.
        QDir(dir.path()).removeRecursively();
        const auto preferences
            = core::openPreferences(dir.filePath(QStringLiteral("preferences.json")));
        preferences->setValue(QStringLiteral("tavo.style"), c.style);
        preferences->setValue(QStringLiteral("tavo.appearance"), c.appearance);
        // The preferences and the game must both be in place before the store is built, because
        // the recovery runs while it is being built and reads the look then.
        writeGames({ solvedGameOf(dailyOf(today), Difficulty::easy, 200) });

        store = std::make_unique<game::SudokuStore>(
            dir.path(), [this] { return day; }, nullptr, &factory, preferences.get());
        ASSERT_EQ(store->records().size(), 1);
        EXPECT_EQ(store->records()[0].style, c.recordedStyle);
        EXPECT_EQ(store->records()[0].appearance, c.recordedAppearance);
        // Gathered in the fixed order book, pixel, night, so the expected list of each case has to
        // follow that order too.
        QStringList earned;
        for (const QString &id :
            { QStringLiteral("book"), QStringLiteral("pixel"), QStringLiteral("night") })
            if (store->trophies().contains(id))
                earned.append(id);
        EXPECT_EQ(earned, c.trophies);
    }
}

// A daily solved yesterday and found at today's start still counts on the day it was solved.
TEST_F(FinishTest, aSolveCutShortCountsOnTheDayOfItsLastSave)
{
    const core::Day yesterday = today.adding(-1, core::Calendar::current());
    SavedGame game = solvedGameOf(dailyOf(yesterday), Difficulty::easy, 120);
    // The day of the solve is taken from the last save. An earlier test shows the limit: a save
    // dated later than the store's today counts as today.
    game.updatedAt = yesterday.date(core::Calendar::current());
    writeGames({ game, gameOf(dailyOf(today), Difficulty::hard) });
    store = makeStore();
    ASSERT_EQ(store->records().size(), 1);
    EXPECT_EQ(store->records()[0].solvedOn, yesterday);
    EXPECT_EQ(store->records()[0].finishedAt, game.updatedAt);
    // Today's daily is still unfinished, but a streak that ended yesterday remains current.
    EXPECT_EQ(store->currentStreak(), 1);
    EXPECT_EQ(store->games().size(), 1); // the unfinished one stays
}

} // namespace
