/*
 * Checks the local store against real files in a temporary folder. Many tests write records, games
 * or meta before making a store, to see what loading repairs, raises or grants; others call the
 * store and read its files back. Puzzles come asynchronously from a factory whose generations the
 * fixture counts, so tests can tell a saved or shared puzzle from a new one. Day and clock can be
 * replaced, which makes streaks, day changes and save order repeatable. Making a second store over
 * the same folder stands for a restart.
 */
#include "store_fixture.h"

#include "await.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <thread>

using namespace storetest;
using game::PuzzleStatus;

namespace {

class SudokuStoreTest : public StoreTest
{
};

// Reading must have no side effects on disk: each query answers with its default, and none of the
// three files appears.
TEST_F(SudokuStoreTest, freshInstallationWritesNothing)
{
    const auto store = makeStore();
    for (const Difficulty difficulty : Difficulty::allCases()) {
        EXPECT_EQ(store->practiceNumber(difficulty), 1);
        EXPECT_EQ(store->status(dailyOf(today), difficulty), PuzzleStatus::fresh());
        EXPECT_FALSE(store->best(difficulty, false));
        EXPECT_FALSE(store->average(difficulty));
    }
    EXPECT_TRUE(store->streakDays().isEmpty());
    EXPECT_EQ(store->currentStreak(), 0);
    EXPECT_FALSE(fileExists(QStringLiteral("games")));
    EXPECT_FALSE(fileExists(QStringLiteral("records")));
    EXPECT_FALSE(fileExists(QStringLiteral("meta")));
}

// Each counter becomes the highest practice number in use plus one, so 5 gives 6 and 2 gives 3.
// Medium has no practice and gets no entry. The raised counters are written to meta during
// start-up, not only held in memory.
TEST_F(SudokuStoreTest, startUpRaisesPracticeCountersOverNumbersInUse)
{
    writeRecords({ solve(PuzzleKind::practice(5), Difficulty::easy, 200),
        solve(PuzzleKind::practice(2), Difficulty::hard, 900) });
    const auto store = makeStore();
    EXPECT_EQ(store->nextPractice(),
        (QMap<QString, int> { { QStringLiteral("easy"), 6 }, { QStringLiteral("hard"), 3 } }));
    EXPECT_EQ(fileJson(QStringLiteral("meta")).toObject().value(u"nextPractice").toObject(),
        (QJsonObject { { QStringLiteral("easy"), 6 }, { QStringLiteral("hard"), 3 } }));
}

// A counter is the larger of the stored value and the highest number in use plus one. Easy keeps 9
// because the records ask only for 6, medium gets 5 from the saved game number 4, and hard falls
// back to 1.
TEST_F(SudokuStoreTest, startUpKeepsHigherCountersAndCountsSavedGames)
{
    writeRecords({ solve(PuzzleKind::practice(5), Difficulty::easy, 200) });
    writeGames({ gameOf(PuzzleKind::practice(4), Difficulty::medium) });
    writeRaw(QStringLiteral("meta"), R"({"nextPractice":{"easy":9},"trophies":{}})");
    const auto store = makeStore();
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 9);
    EXPECT_EQ(store->practiceNumber(Difficulty::medium), 5);
    EXPECT_EQ(store->practiceNumber(Difficulty::hard), 1);
}

// No game is finished here: the stickers come from loading ten solves and one trophy already on
// disk. The holo sticker shows that the grant stops at what these entitle to.
TEST_F(SudokuStoreTest, startUpGrantsWhatRecordsAndTrophiesEntitle)
{
    QList<SolveRecord> records;
    for (int n = 1; n <= 10; ++n)
        records.append(solve(PuzzleKind::practice(n), Difficulty::medium, 500, 1, 1));
    writeRecords(records);
    writeRaw(QStringLiteral("meta"), R"({"nextPractice":{},"trophies":{"first":700000000}})");
    const auto store = makeStore();
    EXPECT_TRUE(store->profile().hasSticker(QStringLiteral("solver")));
    EXPECT_TRUE(store->profile().hasSticker(QStringLiteral("star")));
    EXPECT_FALSE(store->profile().hasSticker(QStringLiteral("solver-holo")));
}

// An unreadable meta file is moved aside; the counters come back from the records.
TEST_F(SudokuStoreTest, unreadableMetaStartsOverFromRecords)
{
    writeRecords({ solve(PuzzleKind::practice(3), Difficulty::easy, 200) });
    // This parses as JSON, but a counter of 0 is out of range, since numbering starts at 1. That
    // is enough to reject the file; the record numbered 3 then gives 4.
    writeRaw(QStringLiteral("meta"), R"({"nextPractice":{"easy":0},"trophies":{}})");
    const auto store = makeStore();
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 4);
    EXPECT_TRUE(store->trophies().isEmpty());
    QStringList aside = QDir(dir.filePath(QStringLiteral("sudoku")))
                            .entryList({ QStringLiteral("meta.unreadable-*") });
    EXPECT_EQ(aside.size(), 1);
}

// A games file with one broken game keeps the others and leaves a copy of itself beside.
TEST_F(SudokuStoreTest, brokenGameIsDroppedOthersKept)
{
    const SavedGame good = gameOf(dailyOf(today), Difficulty::easy);
    QJsonObject games;
    games.insert(good.id, core::toJson(good));
    QJsonObject broken = core::toJson(gameOf(dailyOf(today), Difficulty::hard)).toObject();
    // Three values cannot fill a board, so this entry fails to decode while the JSON around it
    // stays valid. Only this game may be lost.
    broken.insert(QStringLiteral("values"), QJsonArray { 1, 2, 3 });
    games.insert(QStringLiteral("daily:2026-01-15:hard"), broken);
    writeRaw(QStringLiteral("games"), core::encodeJson(games));

    const auto store = makeStore();
    EXPECT_EQ(store->games().keys(), QStringList { good.id });
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("sudoku")))
                  .entryList({ QStringLiteral("games.unreadable-*") })
                  .size(),
        1);
}

struct StatusCase
{
    const char *name;
    double elapsed;
    bool placeDigit;
    PuzzleStatus expected;
};

void PrintTo(const StatusCase &row, std::ostream *out)
{
    *out << row.name;
}

class StatusThreshold : public StoreTest, public ::testing::WithParamInterface<StatusCase>
{
};

// With no record for the puzzle, the status rests on the saved game alone: either enough time or a
// placed digit makes it count as started.
TEST_P(StatusThreshold, fromSavedGame)
{
    SavedGame game = gameOf(dailyOf(today), Difficulty::easy);
    game.elapsed = GetParam().elapsed;
    if (GetParam().placeDigit)
        game.values[0] = game.solution[0];
    writeGames({ game });
    EXPECT_EQ(makeStore()->status(dailyOf(today), Difficulty::easy), GetParam().expected);
}

// The first two rows sit either side of the time limit: 0.8 seconds is still fresh, 1.0 is playing
// with no progress. In the third, one right digit gives a progress of 0.2 and counts even at 0
// seconds.
INSTANTIATE_TEST_SUITE_P(Store, StatusThreshold,
    ::testing::Values(StatusCase { "untouched", 0.8, false, PuzzleStatus::fresh() },
        StatusCase { "oneSecond", 1.0, false, PuzzleStatus::playing(0, 1.0) },
        StatusCase { "digitPlaced", 0, true, PuzzleStatus::playing(0.2, 0) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SudokuStoreTest, replayUnderWayReportsNewestSolve)
{
    SavedGame game = gameOf(dailyOf(today), Difficulty::easy);
    // With a digit placed this game alone would report playing. The records take precedence, and
    // the later of the two, 250, is the one reported.
    game.values[0] = game.solution[0];
    writeGames({ game });
    writeRecords({ solve(dailyOf(today), Difficulty::easy, 300),
        solve(dailyOf(today), Difficulty::easy, 250) });
    EXPECT_EQ(makeStore()->status(dailyOf(today), Difficulty::easy), PuzzleStatus::solved(250));
}

TEST_F(SudokuStoreTest, dailyIsGeneratedSavedThenReturnedAsSaved)
{
    const auto store = makeStore();
    QSignalSpy gamesChanged(store.get(), &game::SudokuStore::gamesChanged);

    const SavedGame daily = fake::await(store->daily(today, Difficulty::hard));
    EXPECT_EQ(daily.id, QStringLiteral("daily:2026-01-15:hard"));
    EXPECT_EQ(daily.kind, dailyOf(today));
    EXPECT_TRUE(store->games().contains(daily.id));
    EXPECT_TRUE(fileJson(QStringLiteral("games")).toObject().contains(daily.id));
    EXPECT_EQ(store->dailiesStarted(today), std::set<Difficulty> { Difficulty::hard });
    EXPECT_EQ(gamesChanged.count(), 1);

    // From here on the saved game must answer: the same bytes on disk, no second signal and no
    // second generation. Comparing bytes also catches a rewrite that would change only the stamp.
    const QByteArray before = fileBytes(QStringLiteral("games"));
    EXPECT_EQ(fake::await(store->daily(today, Difficulty::hard)), daily);
    EXPECT_EQ(fileBytes(QStringLiteral("games")), before);
    EXPECT_EQ(gamesChanged.count(), 1);
    EXPECT_EQ(generations, 1);
}

// Overlapping requests for one missing daily share one generation; both save it.
TEST_F(SudokuStoreTest, overlappingDailyRequestsGenerateOnce)
{
    const auto store = makeStore();
    auto first = store->daily(today, Difficulty::medium);
    auto second = store->daily(today, Difficulty::medium);
    // The two operands may be evaluated in either order, which does no harm because both requests
    // are already under way.
    EXPECT_EQ(fake::await(std::move(first)).id, fake::await(std::move(second)).id);
    EXPECT_EQ(generations, 1);
    EXPECT_EQ(store->games().size(), 1);
}

TEST_F(SudokuStoreTest, prefetchGeneratesTheDaysThreeDailies)
{
    const auto store = makeStore();
    store->prefetch(today);
    // Prefetching returns nothing to await, so the test polls the factory's cache; qWaitFor keeps
    // the event loop running meanwhile.
    const auto cached = [&] {
        for (const Difficulty difficulty : Difficulty::allCases())
            if (!factory.isCached(game::PuzzleFactory::key(dailyOf(today), difficulty)))
                return false;
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(cached, tavo_test::waitTimeoutMs));
    EXPECT_EQ(generations, 3);
    // Prefetched puzzles stay in the factory. They become saved games only when asked for through
    // daily().
    EXPECT_TRUE(store->games().isEmpty());
}

// The prefetch runs on after the store; once its supply is gone it asks nothing more of it.
TEST_F(SudokuStoreTest, prefetchStopsWhenItsSupplyGoes)
{
    // The first generation waits for the test, so the prefetch is surely waiting on it (not
    // already past it) when the store and the supply go.
    std::atomic<int> made { 0 };
    // Atomic because the generator below reads it on another thread while the test sets it. Both
    // atomics are declared before the supply, whose generator holds references to them, so they
    // outlive it.
    std::atomic<bool> release { false };
    auto supply = std::make_unique<game::PuzzleFactory>(
        [&made, &release](std::string seed, engine::Difficulty difficulty) {
            ++made;
            // Holds the first generation open until the test lets go, yielding so that the waiting
            // thread does not starve the others.
            while (!release)
                std::this_thread::yield();
            std::optional<engine::Puzzle> puzzle
                = testing_game::basePuzzleWithout({ 0, 1, 2, 40, 80 }, difficulty);
            puzzle->seed = seed;
            return puzzle;
        });
    auto store = std::make_unique<game::SudokuStore>(
        dir.path(), [this] { return day; }, nullptr, supply.get());
    store->prefetch(today);
    // The order of these steps is the point. The store goes while the generation is still held.
    // The release must come before the supply is destroyed, because that destruction waits for the
    // generator, which would otherwise spin for ever.
    store.reset();
    release = true;
    supply.reset(); // waits for the generation in flight
    // Its end reaches the prefetch through the event loop; it must stop there.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // A day has three dailies; a prefetch that carried on would have asked for the second and
    // third.
    EXPECT_EQ(made, 1);
}

TEST_F(SudokuStoreTest, dailyThatCannotBeMadeIsAnErrorAndSavesNothing)
{
    // The fixture's generator fails for the ids in this set. The failure has to reach the caller
    // as an exception through the awaited result, with no half-made game saved.
    failing.insert(QStringLiteral("daily:2026-01-15:easy"));
    const auto store = makeStore();
    EXPECT_THROW(fake::await(store->daily(today, Difficulty::easy)), game::PuzzleUnavailable);
    EXPECT_TRUE(store->games().isEmpty());
}

// The flag asks for a new puzzle, but an untouched game is handed out again instead, so repeated
// requests do not use up numbers. Without the flag the current game comes back, touched or not.
TEST_F(SudokuStoreTest, freshPracticeReplacesOnlyATouchedGame)
{
    const auto store = makeStore();
    const SavedGame first = fake::await(store->practice(Difficulty::easy, false));
    EXPECT_EQ(first.kind, PuzzleKind::practice(1));
    // The counter names the next number to hand out, so it already stands at 2 while number 1 is
    // being played.
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 2);
    EXPECT_EQ(fileJson(QStringLiteral("meta")).toObject().value(u"nextPractice"),
        (QJsonObject { { QStringLiteral("easy"), 2 } }));

    // Untouched: the same game, the counter stays.
    EXPECT_EQ(fake::await(store->practice(Difficulty::easy, true)).id, first.id);
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 2);

    // One placed digit makes the game touched. The copy keeps its id, so saving replaces the
    // stored game rather than adding another.
    SavedGame touched = first;
    touched.values[40] = touched.solution[40];
    store->save(touched);
    EXPECT_EQ(fake::await(store->practice(Difficulty::easy, false)).id, first.id);

    const SavedGame next = fake::await(store->practice(Difficulty::easy, true));
    EXPECT_EQ(next.id, QStringLiteral("practice:easy:2"));
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), 3);
    EXPECT_TRUE(store->games().contains(first.id)); // the touched game stays saved
    EXPECT_EQ(store->practiceInProgress(Difficulty::easy)->id, next.id);
}

TEST_F(SudokuStoreTest, overlappingPracticeRequestsTakeDifferentNumbers)
{
    const auto store = makeStore();
    auto a = store->practice(Difficulty::medium, true);
    // Started before the first is awaited. If both read the counter and moved it only once their
    // puzzle was ready, both would become practice 1 and share an id.
    auto b = store->practice(Difficulty::medium, true);
    EXPECT_EQ(fake::await(std::move(a)).kind, PuzzleKind::practice(1));
    EXPECT_EQ(fake::await(std::move(b)).kind, PuzzleKind::practice(2));
}

TEST_F(SudokuStoreTest, latestInProgressNeedsAPlacedDigit)
{
    SavedGame notesOnly = gameOf(dailyOf(today), Difficulty::medium);
    // Two notes and no digit. This game is saved after the other, so picking merely the newest
    // save would wrongly return it.
    notesOnly.notes[0] = 0b11;
    SavedGame older = gameOf(PuzzleKind::practice(1), Difficulty::easy);
    older.values[0] = older.solution[0];
    const auto store = makeStore();
    store->save(older);
    store->save(notesOnly);
    EXPECT_EQ(store->latestInProgress()->id, older.id);

    SavedGame newer = gameOf(dailyOf(today.adding(-1, {})), Difficulty::hard);
    newer.values[1] = 4; // wrong digits count too
    store->save(newer);
    EXPECT_EQ(store->latestInProgress()->id, newer.id);
}

// A clock that gives two saves the same instant leaves the game saved last the latest, whichever
// id sorts first, and the order outlives a restart.
TEST_F(SudokuStoreTest, gameSavedLastIsLatestWhenTheClockTies)
{
    SavedGame yesterdays = gameOf(dailyOf(today.adding(-1, {})), Difficulty::easy);
    SavedGame practice = gameOf(PuzzleKind::practice(1), Difficulty::easy);
    SavedGame secondPractice = gameOf(PuzzleKind::practice(2), Difficulty::easy);
    for (SavedGame *game : { &yesterdays, &practice, &secondPractice })
        game->values[0] = game->solution[0];
    const QDateTime noon = testing_game::instant(1'768'132'800);
    // In the first case the two answers differ: the daily is the latest game overall, while the
    // latest practice is still the one saved before it. The last two cases swap the practice
    // numbers, so neither the higher nor the lower id can win by sorting alone.
    const struct
    {
        const char *name;
        SavedGame first;
        SavedGame last;
        SavedGame latestPractice;
        QDateTime secondSave; // what the clock says at the second save
    } cases[] = {
        { "daily after practice", practice, yesterdays, practice, noon },
        { "practice after daily", yesterdays, practice, practice, noon },
        { "later practice first", secondPractice, practice, practice, noon },
        { "earlier practice first", practice, secondPractice, secondPractice, noon },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, or the games of the case before would compete for
        // the latest place.
        QDir(dir.path()).removeRecursively();
        QDateTime now = noon;
        auto store = makeStore();
        store->setClock([&now] { return now; });
        store->save(c.first);
        now = c.secondSave;
        store->save(c.last);
        EXPECT_EQ(store->latestInProgress()->id, c.last.id);
        EXPECT_EQ(store->practiceInProgress(Difficulty::easy)->id, c.latestPractice.id);

        // Nothing but the files carries over to this store, so the order must be readable from the
        // saved stamps. It needs no clock of its own because it saves nothing.
        store = makeStore();
        EXPECT_EQ(store->latestInProgress()->id, c.last.id);
        EXPECT_EQ(store->practiceInProgress(Difficulty::easy)->id, c.latestPractice.id);
    }
}

// Every save is stamped with the clock's time; only a tie with the last save moves a stamp, by a
// millisecond. A save under a clock set years ahead does not hold later stamps back.
TEST_F(SudokuStoreTest, stampsAreTheClockUnlessTheyTieWithTheLastSave)
{
    SavedGame daily = gameOf(dailyOf(today), Difficulty::easy);
    SavedGame practice = gameOf(PuzzleKind::practice(1), Difficulty::easy);
    for (SavedGame *game : { &daily, &practice })
        game->values[0] = game->solution[0];
    const QDateTime noon = testing_game::instant(1'768'132'800);
    QDateTime now = noon;
    auto store = makeStore();
    store->setClock([&now] { return now; });
    // Reads the stamp from the store, since save() does not touch the caller's copy. It captures
    // the store pointer by reference and so also works after the restart below.
    const auto stampOf = [&](const SavedGame &game) { return store->games()[game.id].updatedAt; };

    // Three saves within one millisecond keep their order.
    store->save(daily);
    store->save(practice);
    store->save(daily);
    // The clock stands at noon for all three saves. The first daily save takes noon, the practice
    // one noon plus 1 ms, and the second daily save noon plus 2 ms, although the clock itself is
    // by then behind the last stamp.
    EXPECT_EQ(stampOf(practice), noon.addMSecs(1));
    EXPECT_EQ(stampOf(daily), noon.addMSecs(2));

    // Three years ahead, then the clock is put right: the next save takes the right time.
    now = noon.addYears(3);
    store->save(practice);
    EXPECT_EQ(stampOf(practice), now);
    // Now the clock is far behind the last stamp, and this is no tie: the daily gets the plain
    // clock time. The practice game therefore stays the latest, by its stamp of three years ahead,
    // until it is saved again.
    now = noon.addSecs(1);
    store->save(daily);
    EXPECT_EQ(stampOf(daily), now);
    EXPECT_EQ(store->latestInProgress()->id, practice.id); // stamped later
    now = noon.addSecs(2);
    store->save(practice);
    EXPECT_EQ(stampOf(practice), now);
    EXPECT_EQ(store->latestInProgress()->id, practice.id);

    // A restart still sees the tie with the stamp held last.
    store = makeStore();
    // The replaced clock belongs to the old store, so the new one has to be given it again. The
    // clock has not moved since the last save, so the tie must be found from the stamp loaded from
    // disk.
    store->setClock([&now] { return now; });
    store->save(daily);
    EXPECT_EQ(stampOf(daily), noon.addSecs(2).addMSecs(1));
    EXPECT_EQ(store->latestInProgress()->id, daily.id);
}

// One set of six solves is chosen so that each query has something to leave out: practice, a late
// daily, mistakes and hints.
TEST_F(SudokuStoreTest, queriesOverRecords)
{
    const core::Day yesterday = today.adding(-1, {});
    const core::Day before = today.adding(-2, {});
    writeRecords({
        solve(dailyOf(before), Difficulty::easy, 300),
        solve(dailyOf(yesterday), Difficulty::easy, 280, 0, 2),
        solve(PuzzleKind::practice(1), Difficulty::easy, 200), // fastest, but practice
        solve(dailyOf(yesterday), Difficulty::medium, 600, 0, 0, today), // a day late
        solve(dailyOf(today), Difficulty::hard, 500, 1), // hints only at hard
        solve(dailyOf(today), Difficulty::hard, 700, 2),
    });
    const auto store = makeStore();

    // The second argument limits the search to dailies: without it the practice time of 200 wins,
    // with it 280 beats 300. Mistakes do not rule a time out, but hints do, so hard has no best.
    EXPECT_EQ(store->best(Difficulty::easy, false), 200);
    EXPECT_EQ(store->best(Difficulty::easy, true), 280);
    EXPECT_EQ(store->best(Difficulty::medium, true), 600); // archive dailies count
    EXPECT_FALSE(store->best(Difficulty::hard, false));
    // Averages, unlike best times, include solves with hints: (500 + 700) / 2 is 600, and for easy
    // (300 + 280 + 200) / 3 is 260.
    EXPECT_EQ(store->average(Difficulty::hard), 600);
    EXPECT_EQ(store->average(Difficulty::easy), 260);
    EXPECT_EQ(store->solvedCount(Difficulty::easy), 3);
    EXPECT_EQ(store->solvedCount(), 6);
    // The clean ones are the easy 300, the practice 200 and the late medium 600. The 280 has two
    // mistakes and both hard solves used hints.
    EXPECT_EQ(store->cleanSolves(), 3);
    // Yesterday counts through its easy daily, solved on the day itself, and today through hard,
    // hints or not. The late medium adds no streak day, yet appears among yesterday's solved
    // dailies and as the one archive solve.
    EXPECT_EQ(store->streakDays(), (QSet<core::Day> { before, yesterday, today }));
    EXPECT_EQ(store->currentStreak(), 3);
    EXPECT_EQ(store->longestStreak(), 3);
    EXPECT_EQ(store->dailiesSolved(yesterday),
        (std::set<Difficulty> { Difficulty::easy, Difficulty::medium }));
    EXPECT_EQ(store->summary().archive, 1);
    EXPECT_EQ(store->summary().longestStreak, 3);
}

TEST_F(SudokuStoreTest, refreshDayBumpsOnlyOnANewDay)
{
    const auto store = makeStore();
    QSignalSpy revisions(store.get(), &game::SudokuStore::dayRevisionChanged);
    EXPECT_FALSE(store->refreshDay());
    day = today.adding(1, {});
    // Reading the current day must not use up the change: the refresh that follows still has to
    // notice it, and only once.
    EXPECT_EQ(store->currentDay(), day); // read afresh
    EXPECT_TRUE(store->refreshDay());
    EXPECT_FALSE(store->refreshDay());
    EXPECT_EQ(store->dayRevision(), 1);
    EXPECT_EQ(revisions.count(), 1);
}

TEST_F(SudokuStoreTest, saveStampsAndWritesDiscardRemoves)
{
    const auto store = makeStore();
    SavedGame game = gameOf(dailyOf(today), Difficulty::easy);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    store->save(game);
    // The stamp may equal the earlier reading if both fall within the same millisecond, so the
    // comparison allows equality.
    EXPECT_GE(store->games().value(game.id).updatedAt, before);
    using Games = QMap<QString, SavedGame>;
    // Decoding the file and comparing whole games shows that the stamp reached the disk too, not
    // just memory.
    EXPECT_EQ(core::fromJson<Games>(fileJson(QStringLiteral("games"))), store->games());

    store->discard(game.id);
    EXPECT_TRUE(store->games().isEmpty());
    // Discarding the last game leaves a file with an empty object rather than removing the file.
    EXPECT_EQ(fileJson(QStringLiteral("games")).toObject(), QJsonObject());
}

TEST(SudokuStoreDay, launchSettingOrCalendar)
{
    // No "TavoToday" is set for the tests: the local calendar's day.
    EXPECT_EQ(game::SudokuStore::defaultToday(), core::Day::today());
}

} // namespace

// Links where the game's files should be are set aside; saves never reach what they point at.
TEST_F(SudokuStoreTest, linkedFilesAreSetAsideAndNeverWrittenThrough)
{
    const QString decoy = dir.filePath(QStringLiteral("decoy.txt"));
    {
        // The inner scope closes the file, so its text is on disk before anything links to it.
        QFile file(decoy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious");
    }
    // No store has run yet to create this folder, and the links need it to exist.
    QDir().mkpath(dir.filePath(QStringLiteral("sudoku")));
    for (const char *name : { "games", "records", "meta" })
        ASSERT_TRUE(QFile::link(decoy, filePath(QString::fromLatin1(name))));

    const auto store = makeStore();
    store->save(gameOf(dailyOf(today), Difficulty::easy));
    // The save above covers the games file; finishing a game is what adds to the records. All
    // three names are checked below.
    store->finish(solvedGameOf(PuzzleKind::practice(1), Difficulty::hard, 80),
        core::BoardStyle::clean, core::Appearance::light);

    QFile file(decoy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    for (const char *name : { "games", "records", "meta" }) {
        const QFileInfo info(filePath(QString::fromLatin1(name)));
        // A link to a regular file also passes isFile(), so the second condition is what proves
        // the link was replaced by a file of the store's own.
        EXPECT_TRUE(info.isFile() && !info.isSymLink()) << name;
    }
    EXPECT_EQ(fileJson(QStringLiteral("records")).toArray().size(), 1);
    const QStringList aside
        = QDir(dir.filePath(QStringLiteral("sudoku")))
              .entryList({ QStringLiteral("*.unreadable-*.json") }, QDir::Files | QDir::System);
    // One entry set aside for each of the three linked names.
    EXPECT_EQ(aside.size(), 3);
}
