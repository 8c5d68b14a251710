#include "store_fixture.h"

#include "await.h"
#include "fake_service.h"

#include "game/record_checks.h"
#include "online/account.h"
#include "online/token_store.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>

#include <functional>

using namespace storetest;

namespace {

// The game every row damages: the daily of today with one move to undo and its auto notes on.
SavedGame gameUnderTest()
{
    SavedGame game = gameOf(dailyOf(today), Difficulty::easy);
    game.values[0] = game.solution[0];
    game.history = { game::Move { { game::CellSnapshot { 0, 0, 0, engine::Mask(0) } } } };
    game.autoNotes = true;
    game.autoNotesHidden = std::vector<engine::Mask>(81, 0);
    return game;
}

// The entry of array key at index set to value.
void setEntry(QJsonObject &object, const char *key, qsizetype index, const QJsonValue &value)
{
    QJsonArray array = object.value(QString::fromUtf8(key)).toArray();
    array[index] = value;
    object.insert(QString::fromUtf8(key), array);
}

// The first cell of the first move of the history, its key set to value.
void setSnapshot(QJsonObject &object, const char *key, const QJsonValue &value)
{
    QJsonArray history = object.value(QStringLiteral("history")).toArray();
    QJsonObject move = history[0].toObject();
    QJsonArray cells = move.value(QStringLiteral("cells")).toArray();
    QJsonObject cell = cells[0].toObject();
    cell.insert(QString::fromUtf8(key), value);
    cells[0] = cell;
    move.insert(QStringLiteral("cells"), cells);
    history[0] = move;
    object.insert(QStringLiteral("history"), history);
}

void resize(QJsonObject &object, const char *key, qsizetype size)
{
    QJsonArray array = object.value(QString::fromUtf8(key)).toArray();
    while (array.size() > size)
        array.removeLast();
    while (array.size() < size)
        array.append(0);
    object.insert(QString::fromUtf8(key), array);
}

struct FieldCase
{
    const char *name;
    std::function<void(QJsonObject &)> set;
    bool kept;
};

void PrintTo(const FieldCase &row, std::ostream *out)
{
    *out << row.name;
}

// A saved game read from the games file is kept at the last value each field allows and dropped
// at the first it refuses; the other game of the file stays either way.
class SavedGameFileLimits : public StoreTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(SavedGameFileLimits, lastAllowedKeptFirstRefusedDropped)
{
    const SavedGame other = gameOf(PuzzleKind::practice(1), Difficulty::hard);
    QJsonObject damaged = core::toJson(gameUnderTest()).toObject();
    GetParam().set(damaged);
    const QString id = damaged.value(u"id").toString();
    writeRaw(QStringLiteral("games"),
        core::encodeJson(QJsonObject { { id, damaged }, { other.id, core::toJson(other) } }));

    const auto store = makeStore();
    EXPECT_EQ(store->games().contains(id), GetParam().kept);
    EXPECT_TRUE(store->games().contains(other.id));
}

constexpr double maxSeconds = game::checks::maxSeconds;

INSTANTIATE_TEST_SUITE_P(Store, SavedGameFileLimits,
    ::testing::Values(FieldCase { "asWritten", [](QJsonObject &) {}, true },
        FieldCase {
            "selected80", [](QJsonObject &o) { o.insert(QStringLiteral("selected"), 80); }, true },
        FieldCase {
            "selected81", [](QJsonObject &o) { o.insert(QStringLiteral("selected"), 81); }, false },
        FieldCase {
            "selected0", [](QJsonObject &o) { o.insert(QStringLiteral("selected"), 0); }, true },
        FieldCase { "selectedMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("selected"), -1); }, false },
        FieldCase { "value9", [](QJsonObject &o) { setEntry(o, "values", 1, 9); }, true },
        FieldCase { "value10", [](QJsonObject &o) { setEntry(o, "values", 1, 10); }, false },
        FieldCase { "valueMinus1", [](QJsonObject &o) { setEntry(o, "values", 1, -1); }, false },
        FieldCase { "given9", [](QJsonObject &o) { setEntry(o, "givens", 1, 9); }, true },
        FieldCase { "given10", [](QJsonObject &o) { setEntry(o, "givens", 1, 10); }, false },
        FieldCase { "solutionDigit1", [](QJsonObject &o) { setEntry(o, "solution", 1, 1); }, true },
        FieldCase {
            "solutionDigit0", [](QJsonObject &o) { setEntry(o, "solution", 1, 0); }, false },
        FieldCase { "noteMask511", [](QJsonObject &o) { setEntry(o, "notes", 1, 511); }, true },
        FieldCase { "noteMask512", [](QJsonObject &o) { setEntry(o, "notes", 1, 512); }, false },
        FieldCase {
            "hiddenMask511", [](QJsonObject &o) { setEntry(o, "autoNotesHidden", 1, 511); }, true },
        FieldCase { "hiddenMask512", [](QJsonObject &o) { setEntry(o, "autoNotesHidden", 1, 512); },
            false },
        FieldCase { "notes80Cells", [](QJsonObject &o) { resize(o, "notes", 80); }, false },
        FieldCase { "notes82Cells", [](QJsonObject &o) { resize(o, "notes", 82); }, false },
        FieldCase { "values80Cells", [](QJsonObject &o) { resize(o, "values", 80); }, false },
        FieldCase { "values82Cells", [](QJsonObject &o) { resize(o, "values", 82); }, false },
        FieldCase {
            "hidden82Cells", [](QJsonObject &o) { resize(o, "autoNotesHidden", 82); }, false },
        FieldCase { "snapshotIndex80", [](QJsonObject &o) { setSnapshot(o, "index", 80); }, true },
        FieldCase { "snapshotIndex81", [](QJsonObject &o) { setSnapshot(o, "index", 81); }, false },
        FieldCase { "snapshotValue9", [](QJsonObject &o) { setSnapshot(o, "value", 9); }, true },
        FieldCase { "snapshotValue10", [](QJsonObject &o) { setSnapshot(o, "value", 10); }, false },
        FieldCase {
            "snapshotNotes511", [](QJsonObject &o) { setSnapshot(o, "notes", 511); }, true },
        FieldCase {
            "snapshotNotes512", [](QJsonObject &o) { setSnapshot(o, "notes", 512); }, false },
        FieldCase {
            "snapshotHidden511", [](QJsonObject &o) { setSnapshot(o, "autoHidden", 511); }, true },
        FieldCase {
            "snapshotHidden512", [](QJsonObject &o) { setSnapshot(o, "autoHidden", 512); }, false },
        FieldCase {
            "mistakes0", [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), 0); }, true },
        FieldCase { "mistakesMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), -1); }, false },
        FieldCase {
            "hints0", [](QJsonObject &o) { o.insert(QStringLiteral("hintsUsed"), 0); }, true },
        FieldCase { "hintsMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("hintsUsed"), -1); }, false },
        FieldCase {
            "elapsed0", [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), 0); }, true },
        FieldCase { "elapsedBelow0",
            [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), -0.001); }, false },
        FieldCase { "elapsedMax",
            [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), maxSeconds); }, true },
        FieldCase { "elapsedAboveMax",
            [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), maxSeconds + 1); }, false }),
    [](const auto &info) { return std::string(info.param.name); });

// A solve record read from the records file, likewise; the other record stays.
class SolveRecordFileLimits : public StoreTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(SolveRecordFileLimits, lastAllowedKeptFirstRefusedDropped)
{
    const SolveRecord other = solve(PuzzleKind::practice(1), Difficulty::hard, 700);
    QJsonObject damaged = core::toJson(solve(dailyOf(today), Difficulty::easy, 300)).toObject();
    GetParam().set(damaged);
    writeRaw(
        QStringLiteral("records"), core::encodeJson(QJsonArray { damaged, core::toJson(other) }));

    const auto store = makeStore();
    ASSERT_EQ(store->records().size(), GetParam().kept ? 2 : 1);
    EXPECT_EQ(store->records().last(), other);
    EXPECT_EQ(store->solvedCount(Difficulty::easy), GetParam().kept ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Store, SolveRecordFileLimits,
    ::testing::Values(FieldCase { "seconds0",
                          [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), 0); }, true },
        FieldCase { "secondsBelow0",
            [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), -0.001); }, false },
        FieldCase { "secondsMax",
            [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), maxSeconds); }, true },
        FieldCase { "secondsAboveMax",
            [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), maxSeconds + 1); }, false },
        FieldCase {
            "mistakes0", [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), 0); }, true },
        FieldCase { "mistakesMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), -1); }, false },
        FieldCase { "hints0", [](QJsonObject &o) { o.insert(QStringLiteral("hints"), 0); }, true },
        FieldCase {
            "hintsMinus1", [](QJsonObject &o) { o.insert(QStringLiteral("hints"), -1); }, false },
        FieldCase { "practiceNumber1",
            [](QJsonObject &o) {
                o.insert(QStringLiteral("kind"),
                    QJsonObject { { QStringLiteral("practice"),
                        QJsonObject { { QStringLiteral("_0"), 1 } } } });
            },
            true },
        FieldCase { "practiceNumberLast",
            [](QJsonObject &o) {
                o.insert(QStringLiteral("kind"),
                    QJsonObject { { QStringLiteral("practice"),
                        QJsonObject { { QStringLiteral("_0"), game::maxPracticeNumber - 1 } } } });
            },
            true },
        FieldCase { "practiceNumberBeyondLast",
            [](QJsonObject &o) {
                o.insert(QStringLiteral("kind"),
                    QJsonObject { { QStringLiteral("practice"),
                        QJsonObject { { QStringLiteral("_0"), game::maxPracticeNumber } } } });
            },
            false },
        FieldCase { "practiceNumber0",
            [](QJsonObject &o) {
                o.insert(QStringLiteral("kind"),
                    QJsonObject { { QStringLiteral("practice"),
                        QJsonObject { { QStringLiteral("_0"), 0 } } } });
            },
            false }),
    [](const auto &info) { return std::string(info.param.name); });

// An easy daily's score of the day date (yyyy-mm-dd) in 300 seconds, as the pending file holds it.
QJsonObject queuedScore(const QString &date)
{
    online::ScoreSubmission score;
    score.date = date;
    score.difficulty = QStringLiteral("easy");
    score.seconds = 300;
    score.grid = QString::fromStdString(engine::Board::string(engine::Generator::baseGrid()));
    score.solvedOn = date;
    return core::toJson(score).toObject();
}

// The pending score file under root, holding entries.
void writePending(const QTemporaryDir &root, const QJsonArray &entries)
{
    QDir().mkpath(root.filePath(QStringLiteral("online")));
    QFile file(root.filePath(QStringLiteral("online/pending-scores.json")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(core::encodeJson(entries));
}

// A queued score read from the pending file: its time and counts at 0 are kept; below 0 the strict
// file is set aside and the queue starts empty, so no made-up score can stand in for a real one.
class QueuedScoreFileLimits : public StoreTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(QueuedScoreFileLimits, lastAllowedKeptFirstRefusedSetAside)
{
    QJsonObject entry = queuedScore(today.text());
    GetParam().set(entry);
    writePending(dir, QJsonArray { entry });

    const auto store = makeStore();
    EXPECT_EQ(store->pendingScores().items().size(), GetParam().kept ? 1 : 0);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("online")))
                  .entryList({ QStringLiteral("pending-scores.unreadable-*") })
                  .size(),
        GetParam().kept ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Store, QueuedScoreFileLimits,
    ::testing::Values(FieldCase { "seconds0",
                          [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), 0); }, true },
        FieldCase { "secondsMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("seconds"), -1); }, false },
        FieldCase {
            "mistakes0", [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), 0); }, true },
        FieldCase { "mistakesMinus1",
            [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), -1); }, false },
        FieldCase { "hints0", [](QJsonObject &o) { o.insert(QStringLiteral("hints"), 0); }, true },
        FieldCase {
            "hintsMinus1", [](QJsonObject &o) { o.insert(QStringLiteral("hints"), -1); }, false }),
    [](const auto &info) { return std::string(info.param.name); });

struct CounterCase
{
    const char *name;
    const char *meta; // the meta file; empty: none
    int highestInUse; // the easy practice number of the one record
    int expected; // practiceNumber(easy) after the start
    bool metaRewritten;
};

void PrintTo(const CounterCase &row, std::ostream *out)
{
    *out << row.name;
}

// The practice counter read from the meta file and raised over the numbers in use: a counter
// equal to a number in use moves past it, one above it stays, and a counter outside 1 to the
// highest allowed sets the whole meta file aside.
class PracticeCounterLimits : public StoreTest, public ::testing::WithParamInterface<CounterCase>
{
};

TEST_P(PracticeCounterLimits, atStart)
{
    const CounterCase &row = GetParam();
    writeRecords({ solve(PuzzleKind::practice(row.highestInUse), Difficulty::easy, 200) });
    if (*row.meta)
        writeRaw(QStringLiteral("meta"), row.meta);
    const QByteArray before = fileBytes(QStringLiteral("meta"));
    const auto store = makeStore();
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), row.expected);
    EXPECT_EQ(fileBytes(QStringLiteral("meta")) != before, row.metaRewritten);
}

INSTANTIATE_TEST_SUITE_P(Store, PracticeCounterLimits,
    ::testing::Values(CounterCase { "noMeta", "", 5, 6, true },
        CounterCase { "counterEqualsNumberInUse", R"({"nextPractice":{"easy":5},"trophies":{}})", 5,
            6, true },
        CounterCase {
            "counterOneAbove", R"({"nextPractice":{"easy":6},"trophies":{}})", 5, 6, false },
        CounterCase { "counter1", R"({"nextPractice":{"easy":1},"trophies":{}})", 1, 2, true },
        CounterCase {
            "counter0SetAside", R"({"nextPractice":{"easy":0},"trophies":{}})", 5, 6, true },
        CounterCase { "counterAtMax", R"({"nextPractice":{"easy":1000000000},"trophies":{}})", 5,
            1'000'000'000, false },
        CounterCase { "counterAboveMaxSetAside",
            R"({"nextPractice":{"easy":1000000001},"trophies":{}})", 5, 6, true }),
    [](const auto &info) { return std::string(info.param.name); });

struct CountCase
{
    const char *name;
    int onDisk; // medium practice solves in the records file
    bool solverAtStart; // the tier-1 sticker of "solver" (10 solves) is granted at the start
    bool tenWithTheNext; // finishing one more earns the trophy "ten" (10 solves)
};

void PrintTo(const CountCase &row, std::ostream *out)
{
    *out << row.name;
}

// Counts that unlock rewards take the solves read from the file: the start grants what they
// already entitle to, and the next solve counts on from them.
class CountsFromTheFile : public StoreTest, public ::testing::WithParamInterface<CountCase>
{
};

TEST_P(CountsFromTheFile, unlockAtTheirEdge)
{
    const CountCase &row = GetParam();
    QList<SolveRecord> records;
    for (int n = 1; n <= row.onDisk; ++n)
        records.append(solve(PuzzleKind::practice(n), Difficulty::medium, 500, 1, 1));
    writeRecords(records);
    const auto store = makeStore();
    EXPECT_EQ(store->profile().hasSticker(QStringLiteral("solver")), row.solverAtStart);

    const SavedGame next = solvedGameOf(
        PuzzleKind::practice(store->practiceNumber(Difficulty::medium)), Difficulty::medium, 500);
    const game::FinishResult result
        = store->finish(next, core::BoardStyle::clean, core::Appearance::light);
    bool ten = false;
    for (const game::Trophy &trophy : result.earned)
        ten = ten || trophy.id == QStringLiteral("ten");
    EXPECT_EQ(ten, row.tenWithTheNext);
    EXPECT_EQ(store->profile().hasSticker(QStringLiteral("solver")), row.onDisk + 1 >= 10);
}

INSTANTIATE_TEST_SUITE_P(Store, CountsFromTheFile,
    ::testing::Values(CountCase { "eightOnDisk", 8, false, false },
        CountCase { "nineOnDisk", 9, false, true }, CountCase { "tenOnDisk", 10, true, true }),
    [](const auto &info) { return std::string(info.param.name); });

// A store whose account is signed in on the fake service, with a file written before the start.
class StoreOnlineLimits : public StoreTest
{
protected:
    std::unique_ptr<game::SudokuStore> signedInStore()
    {
        service.setToday(QDate(2026, 1, 15));
        const QString ann = QStringLiteral("ann");
        tokens->write(service.hasUser(ann) ? service.signIn(ann) : service.addUser(ann));
        fake::await(account.refresh());
        EXPECT_TRUE(account.isSignedIn());
        return makeStore();
    }

    int statsPushes() const
    {
        int count = 0;
        for (const fake::RecordedRequest &request : service.requests())
            count += request.method == "PUT" && request.path == QStringLiteral("me/stats");
        return count;
    }

    fake::FakeService service;
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    online::Account account { tokens, service.baseUrl(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat) };
};

// Queued scores read from the file go out at the next synchronisation while they are at most two
// days old; older ones are dropped unsent.
TEST_F(StoreOnlineLimits, queuedScoresFromTheFileAgeOutAfterTwoDays)
{
    writePending(dir,
        QJsonArray {
            queuedScore(QStringLiteral("2026-01-12")), queuedScore(QStringLiteral("2026-01-13")) });

    const auto store = signedInStore();
    ASSERT_EQ(store->pendingScores().items().size(), 2);
    EXPECT_EQ(fake::await(store->syncOnline(account)), 1);
    ASSERT_EQ(service.scores().size(), 1);
    EXPECT_EQ(service.scores()[0].date, QStringLiteral("2026-01-13"));
    EXPECT_TRUE(store->pendingScores().items().isEmpty());
}

struct PushCase
{
    const char *name;
    int serviceSolved; // the solves the account's statistics hold on the service
    int onDisk; // solve records in this device's file
    bool pushed;
};

void PrintTo(const PushCase &row, std::ostream *out)
{
    *out << row.name;
}

class StatsPushEdge : public StoreOnlineLimits, public ::testing::WithParamInterface<PushCase>
{
};

// This device's statistics go to the service unless it has no solves while the service has at
// least one: one solve on either side decides.
TEST_P(StatsPushEdge, atOneSolve)
{
    const PushCase &row = GetParam();
    QList<SolveRecord> records;
    for (int n = 1; n <= row.onDisk; ++n)
        records.append(solve(PuzzleKind::practice(n), Difficulty::easy, 300));
    writeRecords(records);
    service.addUser(QStringLiteral("ann"));
    QJsonObject profile = service.profile(QStringLiteral("ann"));
    QJsonObject stats = profile.value(QStringLiteral("stats")).toObject();
    stats.insert(QStringLiteral("solved"), row.serviceSolved);
    profile.insert(QStringLiteral("stats"), stats);
    service.setProfile(QStringLiteral("ann"), profile);

    const auto store = signedInStore();
    fake::await(store->syncOnline(account));
    EXPECT_EQ(statsPushes(), row.pushed ? 1 : 0);
    EXPECT_EQ(store->syncRevision(), row.pushed ? 1 : 0);
    EXPECT_EQ(account.profile()->stats->solved, row.pushed ? row.onDisk : row.serviceSolved);
}

INSTANTIATE_TEST_SUITE_P(Store, StatsPushEdge,
    ::testing::Values(PushCase { "noneHereNoneThere", 0, 0, true },
        PushCase { "noneHereOneThere", 1, 0, false }, PushCase { "oneHereOneThere", 1, 1, true }),
    [](const auto &info) { return std::string(info.param.name); });

class StoreLimits : public StoreTest
{
};

// The last practice number is handed out once; after it a new practice puzzle is refused rather
// than given a number a game already has, and the game under way stays as it was.
TEST_F(StoreLimits, practiceNumbersRunOutRatherThanRepeat)
{
    writeRaw(QStringLiteral("meta"),
        QByteArray(R"({"nextPractice":{"easy":)") + QByteArray::number(game::maxPracticeNumber - 1)
            + R"(},"trophies":{}})");
    const auto store = makeStore();
    SavedGame last = fake::await(store->practice(Difficulty::easy, true));
    EXPECT_EQ(last.kind, PuzzleKind::practice(game::maxPracticeNumber - 1));
    last.values[0] = last.solution[0];
    store->save(last);
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), game::maxPracticeNumber);

    EXPECT_THROW(fake::await(store->practice(Difficulty::easy, true)), game::PuzzleUnavailable);
    EXPECT_EQ(store->games().size(), 1);
    EXPECT_EQ(store->games().value(last.id).values[0], last.solution[0]);
    EXPECT_EQ(store->practiceNumber(Difficulty::easy), game::maxPracticeNumber);
    // Another difficulty still has its numbers, and the game read back keeps its number.
    EXPECT_EQ(fake::await(store->practice(Difficulty::hard, true)).kind, PuzzleKind::practice(1));
    EXPECT_TRUE(makeStore()->games().contains(last.id));
}

} // namespace
