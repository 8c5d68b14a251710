/*
 * Checks the stored forms of puzzle kinds, saved games and solve records, along with the values
 * computed from them. Two sample objects feed the storage tests: they are encoded to JSON and
 * decoded again, and the damage tests start from the same encoded samples and spoil one thing at a
 * time, expecting a DecodeError. The sample game also has to match a file on disk byte for byte,
 * so changes to it and to that file belong together. The remaining tests drive the board-derived
 * members, such as progress, conflicts and notes, directly.
 */
#include "game/saved_game.h"
#include "game/solve_record.h"

#include "test_support.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using core::Day;
using core::DecodeError;
using engine::Difficulty;
using testing_game::basePuzzleWithout;
using testing_game::instant;

namespace {

const PuzzleKind mid15 = PuzzleKind::daily(Day(2026, 1, 15));

// Goes through the encoded text, so a test also catches values that survive as a QJsonValue but
// not as written JSON.
QJsonValue roundTrip(const QJsonValue &json)
{
    return core::parseJson(core::encodeJson(json));
}

// A game that uses every field, optional ones included.
SavedGame busyGame()
{
    // The stored-file test compares this game with saved-game.json, and the damage cases rely on
    // its hidden mask array and on its second move having a cell; a change here touches both.
    SavedGame game(
        PuzzleKind::practice(7), basePuzzleWithout({ 0, 1, 2, 40, 80 }), instant(1767225600));
    game.values[0] = 1;
    game.values[1] = 9; // wrong
    game.notes[2] = 0b101;
    // One mask per cell; 0x100 is the highest of the nine digit bits, so the largest single bit a
    // mask may hold makes the trip.
    game.autoNotesHidden = std::vector<engine::Mask>(81, 0);
    (*game.autoNotesHidden)[80] = 0x100;
    game.elapsed = 125.25;
    game.mistakes = 1;
    game.hintsUsed = 2;
    game.usedNotes = true;
    game.autoNotes = true;
    // The second move has one snapshot without a hidden mask and one with it, so both forms are
    // stored.
    game.history = { Move { { CellSnapshot { 0, 0, 0, 0 } } },
        Move { { CellSnapshot { 1, 0, 3, std::nullopt }, CellSnapshot { 2, 0, 0, 4 } } } };
    game.selected = 2;
    return game;
}

SolveRecord sampleRecord()
{
    // Filled by position: 312 is the seconds and the 0 after the 2 is the hints, which the
    // best-time test needs at zero.
    return SolveRecord { QStringLiteral("daily:2026-01-15:hard"),
        PuzzleKind::daily(Day(2026, 1, 15)), Difficulty::hard, 312, 2, 0, true, Day(2026, 1, 15),
        instant(1768480000), core::BoardStyle::book, core::Appearance::night };
}

} // namespace

struct IdentityCase
{
    const char *name;
    PuzzleKind kind;
    Difficulty difficulty;
    const char *id;
    const char *seed;
    // GoogleTest finds this overload when it prints the parameter, so a failure shows the case
    // name instead of raw bytes.
    friend void PrintTo(const IdentityCase &c, std::ostream *out) { *out << c.name; }
};

class PuzzleIdentity : public testing::TestWithParam<IdentityCase>
{
};

TEST_P(PuzzleIdentity, IdAndSeed)
{
    const IdentityCase &c = GetParam();
    // The id carries the difficulty in each case below, while the seed of a medium daily leaves it
    // out; mixing the two up would still pass for the other three cases.
    EXPECT_EQ(PuzzleSeed::id(c.kind, c.difficulty), QString::fromUtf8(c.id));
    EXPECT_EQ(PuzzleSeed::seed(c.kind, c.difficulty), QString::fromUtf8(c.seed));
}

INSTANTIATE_TEST_SUITE_P(Records, PuzzleIdentity,
    testing::Values(IdentityCase { "MediumDailySeedHasNoSuffix", mid15, Difficulty::medium,
                        "daily:2026-01-15:medium", "daily:2026-01-15" },
        IdentityCase { "EasyDaily", mid15, Difficulty::easy, "daily:2026-01-15:easy",
            "daily:2026-01-15:easy" },
        IdentityCase { "HardDaily", mid15, Difficulty::hard, "daily:2026-01-15:hard",
            "daily:2026-01-15:hard" },
        IdentityCase { "Practice", PuzzleKind::practice(3), Difficulty::hard, "practice:hard:3",
            "practice:hard:3" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PuzzleKindJson, WritesOneKeyHoldingUnderscoreZero)
{
    EXPECT_EQ(core::encodeJson(core::toJson(PuzzleKind::practice(3))), R"({"practice":{"_0":3}})");
    EXPECT_EQ(core::encodeJson(core::toJson(mid15)), R"({"daily":{"_0":"2026-01-15"}})");
    for (const PuzzleKind &kind : { mid15, PuzzleKind::practice(12) })
        EXPECT_EQ(core::fromJson<PuzzleKind>(roundTrip(core::toJson(kind))), kind);
    // Keys other than the two are ignored.
    EXPECT_EQ(core::fromJson<PuzzleKind>(core::parseJson(R"({"practice":{"_0":4},"x":1})")),
        PuzzleKind::practice(4));
    EXPECT_TRUE(mid15.isDaily());
    EXPECT_EQ(mid15.day(), Day(2026, 1, 15));
    EXPECT_FALSE(PuzzleKind::practice(3).day());
}

TEST(PuzzleKindJson, RejectsAnythingButExactlyOneKnownKey)
{
    // An empty object and one with both keys give the same message. The exception is caught by
    // hand because EXPECT_THROW would not let the text be compared; reaching the line after the
    // decode is itself a failure.
    for (const char *text : { R"({})", R"({"daily":{"_0":"2026-01-15"},"practice":{"_0":3}})" }) {
        try {
            core::fromJson<PuzzleKind>(core::parseJson(text));
            ADD_FAILURE() << text;
        } catch (const DecodeError &error) {
            EXPECT_EQ(
                error.description(), QStringLiteral("Invalid number of keys found, expected one."));
        }
    }
    // One known key is present, apart from the last text, but its payload is unusable: no "_0",
    // practice number 0, a number or day in the wrong form, or no object around it.
    for (const char *text :
        { R"({"practice":{}})", R"({"practice":{"_0":0}})", R"({"practice":{"_0":"3"}})",
            R"({"daily":{"_0":"soon"}})", R"({"daily":"2026-01-15"})", R"("practice")" })
        EXPECT_THROW(core::fromJson<PuzzleKind>(core::parseJson(text)), DecodeError) << text;
}

TEST(SavedGame, NewGameStartsEmptyAtTheCentre)
{
    const engine::Puzzle puzzle = basePuzzleWithout({ 3, 40, 50 }, Difficulty::medium);
    const SavedGame game(mid15, puzzle, instant(1767225600));
    EXPECT_EQ(game.id, QStringLiteral("daily:2026-01-15:medium"));
    EXPECT_EQ(game.kind, mid15);
    EXPECT_EQ(game.difficulty, Difficulty::medium);
    EXPECT_EQ(game.givens, puzzle.givens);
    EXPECT_EQ(game.solution, puzzle.solution);
    EXPECT_EQ(game.values, engine::Grid(81, 0));
    EXPECT_EQ(game.notes, std::vector<engine::Mask>(81, 0));
    EXPECT_FALSE(game.autoNotesHidden);
    EXPECT_EQ(game.autoNotesOverlay, true);
    EXPECT_EQ(game.elapsed, 0);
    EXPECT_EQ(game.mistakes + game.hintsUsed, 0);
    EXPECT_FALSE(game.usedNotes || game.autoNotes || game.completed);
    EXPECT_TRUE(game.history.empty());
    EXPECT_EQ(game.selected, 40);
    EXPECT_EQ(game.updatedAt, instant(1767225600));

    // With the centre given, the lowest open cell is taken whatever order the cells are listed in;
    // with no open cell nothing is selected.
    EXPECT_EQ(SavedGame(mid15, basePuzzleWithout({ 50, 3 })).selected, 3);
    EXPECT_EQ(SavedGame(mid15, basePuzzleWithout({})).selected, std::nullopt);
}

TEST(SavedGame, ComputedMembersFollowTheBoard)
{
    SavedGame game(mid15, basePuzzleWithout({ 0, 1, 2, 9 }));
    const engine::Grid &solution = game.solution;
    EXPECT_EQ(game.progress(), 0);
    EXPECT_EQ(game.filledCount(), 77);
    EXPECT_EQ(game.digitCounts()[0], 4);

    game.values[0] = solution[0];
    game.values[1] = solution[0]; // wrong, and clashes with cell 0
    // Two of the four open cells are filled, 2 / 4, although one of them is wrong. Givens do not
    // enter the ratio.
    EXPECT_EQ(game.progress(), 0.5);
    EXPECT_EQ(game.digit(1), solution[0]);
    EXPECT_EQ(game.board()[1], solution[0]);
    EXPECT_TRUE(game.isWrong(1));
    EXPECT_FALSE(game.isWrong(0));
    EXPECT_FALSE(game.isWrong(3)); // a given
    // Both ends of a clash are reported, so the right digit in cell 0 conflicts too while
    // isWrong(0) stays false.
    EXPECT_TRUE(game.conflicts(0));
    EXPECT_TRUE(game.conflicts(1));
    EXPECT_FALSE(game.conflicts(2)); // empty
    EXPECT_FALSE(game.isSolved());

    game.values[2] = solution[2];
    game.values[9] = solution[9];
    EXPECT_EQ(game.progress(), 1); // wrong digits count as filled
    game.values[1] = solution[1];
    EXPECT_TRUE(game.isSolved());
    EXPECT_EQ(game.digitCounts(), (std::array<int, 10> { 0, 9, 9, 9, 9, 9, 9, 9, 9, 9 }));
    // No open cells would mean 0 / 0; the result is defined as full.
    EXPECT_EQ(SavedGame(mid15, basePuzzleWithout({})).progress(), 1);
}

TEST(SavedGame, NotesOnShowMixManualNotesAndAutomaticCandidates)
{
    // Cell 0 misses 1 in its units and 2 in its column and row; cell 80 has a lone candidate.
    SavedGame game(mid15, basePuzzleWithout({ 0, 1, 27, 80 }));
    const engine::Mask pair = engine::Board::bit(1) | engine::Board::bit(2);
    const engine::Mask lone = engine::Board::bit(game.solution[80]);
    EXPECT_EQ(game.candidates(0), pair);
    EXPECT_EQ(game.autoCandidates(0), pair);
    EXPECT_EQ(game.candidates(80), lone);
    // A lone candidate is held back from the automatic notes, although candidates() still reports
    // it.
    EXPECT_EQ(game.autoCandidates(80), 0);
    EXPECT_EQ(game.candidates(5), 0);

    game.notes[80] = 0b11;
    EXPECT_EQ(game.displayedNotes(0), 0);
    EXPECT_EQ(game.displayedNotes(80), 0b11);
    game.autoNotes = true;
    EXPECT_EQ(game.displayedNotes(0), pair);
    EXPECT_EQ(game.displayedNotes(80), 0b11); // manual notes show even where they are no candidates
    game.autoNotesHidden = std::vector<engine::Mask>(81, 0);
    (*game.autoNotesHidden)[0] = engine::Board::bit(1);
    EXPECT_EQ(game.displayedNotes(0), engine::Board::bit(2));
    game.values[0] = game.solution[0];
    EXPECT_EQ(game.displayedNotes(0), 0);
}

TEST(SavedGameJson, RoundTripsEveryField)
{
    const SavedGame game = busyGame();
    EXPECT_EQ(core::fromJson<SavedGame>(roundTrip(core::toJson(game))), game);
}

TEST(SavedGameJson, AbsentOptionalsStayAbsent)
{
    SavedGame game = busyGame();
    game.autoNotesHidden.reset();
    game.autoNotesOverlay.reset();
    game.selected.reset();
    const QJsonObject object = core::toJson(game).toObject();
    for (const char *key : { "autoNotesHidden", "autoNotesOverlay", "selected" })
        EXPECT_FALSE(object.contains(QString::fromUtf8(key))) << key;
    const SavedGame read = core::fromJson<SavedGame>(object);
    // Absent must not be read as the new-game default of true, because turning automatic notes off
    // acts on the difference.
    EXPECT_EQ(read.autoNotesOverlay, std::nullopt);
    EXPECT_EQ(read, game);
    EXPECT_FALSE(core::toJson(read).toObject().contains(QStringLiteral("autoNotesOverlay")));
}

TEST(SavedGameJson, StoredFileReadsAndWritesBackByteForByte)
{
    QFile file(QStringLiteral(TAVO_TEST_DATA_DIR "/game/saved-game.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimmed because the encoder writes no line break at the end, and a final one in the file
    // would spoil the comparison.
    const QByteArray bytes = file.readAll().trimmed();
    const SavedGame game = core::fromJson<SavedGame>(core::parseJson(bytes));
    EXPECT_EQ(game, busyGame());
    EXPECT_EQ(core::encodeJson(core::toJson(game)), bytes);
}

struct DamageCase
{
    const char *name;
    std::function<void(QJsonObject &)> damage;
    friend void PrintTo(const DamageCase &c, std::ostream *out) { *out << c.name; }
};

class DamagedSavedGame : public testing::TestWithParam<DamageCase>
{
};

// Each damage alone fails the record: nothing out of range reaches the computed members.
TEST_P(DamagedSavedGame, FailsToDecode)
{
    QJsonObject object = core::toJson(busyGame()).toObject();
    GetParam().damage(object);
    EXPECT_THROW(core::fromJson<SavedGame>(roundTrip(object)), DecodeError);
}

namespace {

void setArrayEntry(QJsonObject &object, const char *key, qsizetype index, const QJsonValue &value)
{
    // QJsonObject::value() returns a copy, so the changed array has to be put back. The entry must
    // exist already, since indexing past the end of a QJsonArray is not allowed.
    QJsonArray array = object.value(QString::fromUtf8(key)).toArray();
    array[index] = value;
    object.insert(QString::fromUtf8(key), array);
}

void setSnapshotIndex(QJsonObject &object, int index)
{
    QJsonArray history = object.value(QStringLiteral("history")).toArray();
    // Unpacked level by level as copies, then written back from the innermost outwards; skipping
    // one insert would lose the change and leave the game undamaged.
    QJsonObject move = history[1].toObject();
    QJsonArray cells = move.value(QStringLiteral("cells")).toArray();
    QJsonObject snapshot = cells[0].toObject();
    snapshot.insert(QStringLiteral("index"), index);
    cells[0] = snapshot;
    move.insert(QStringLiteral("cells"), cells);
    history[1] = move;
    object.insert(QStringLiteral("history"), history);
}

} // namespace

// Where there are limits, the cases sit just outside them: cells 0 to 80, arrays of 81, digits up
// to 9, masks up to 511. 512 and 0x200 are the same number, the first bit above the nine digit
// bits. Zero is fine in values but not in the solution, and 1e300 is a finite number that is still
// too long a time.
INSTANTIATE_TEST_SUITE_P(Records, DamagedSavedGame,
    testing::Values(
        DamageCase { "SnapshotIndex81", [](QJsonObject &o) { setSnapshotIndex(o, 81); } },
        DamageCase { "SnapshotIndexNegative", [](QJsonObject &o) { setSnapshotIndex(o, -1); } },
        DamageCase { "ValuesOf80Cells",
            [](QJsonObject &o) {
                QJsonArray values = o.value(QStringLiteral("values")).toArray();
                values.removeLast();
                o.insert(QStringLiteral("values"), values);
            } },
        DamageCase { "GivensOf82Cells",
            [](QJsonObject &o) {
                QJsonArray givens = o.value(QStringLiteral("givens")).toArray();
                givens.append(0);
                o.insert(QStringLiteral("givens"), givens);
            } },
        DamageCase {
            "NoteMaskAbove511", [](QJsonObject &o) { setArrayEntry(o, "notes", 4, 512); } },
        DamageCase { "HiddenMaskAbove511",
            [](QJsonObject &o) { setArrayEntry(o, "autoNotesHidden", 80, 0x200); } },
        DamageCase { "DigitTen", [](QJsonObject &o) { setArrayEntry(o, "values", 0, 10); } },
        DamageCase {
            "SolutionWithAHole", [](QJsonObject &o) { setArrayEntry(o, "solution", 7, 0); } },
        DamageCase {
            "Selected81", [](QJsonObject &o) { o.insert(QStringLiteral("selected"), 81); } },
        DamageCase {
            "NegativeMistakes", [](QJsonObject &o) { o.insert(QStringLiteral("mistakes"), -1); } },
        DamageCase {
            "NegativeElapsed", [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), -0.5); } },
        DamageCase {
            "EndlessElapsed", [](QJsonObject &o) { o.insert(QStringLiteral("elapsed"), 1e300); } },
        DamageCase {
            "MissingAutoNotes", [](QJsonObject &o) { o.remove(QStringLiteral("autoNotes")); } },
        DamageCase { "HintsAsText",
            [](QJsonObject &o) { o.insert(QStringLiteral("hintsUsed"), QStringLiteral("2")); } },
        DamageCase { "KindWithBothKeys",
            [](QJsonObject &o) {
                o.insert(QStringLiteral("kind"),
                    core::parseJson(R"({"daily":{"_0":"2026-01-15"},"practice":{"_0":1}})"));
            } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SavedGameJson, MissingSelectionReadsAsNone)
{
    // The stored selection was 2; once removed it is not filled in with the new-game default.
    QJsonObject object = core::toJson(busyGame()).toObject();
    object.remove(QStringLiteral("selected"));
    EXPECT_EQ(core::fromJson<SavedGame>(object).selected, std::nullopt);
}

TEST(SolveRecord, RoundTripsAndRejectsDamage)
{
    const SolveRecord record = sampleRecord();
    EXPECT_EQ(core::fromJson<SolveRecord>(roundTrip(core::toJson(record))), record);
    EXPECT_EQ(core::toJson(record).toObject().keys().size(), 11);

    // 2e9 still fits a 32-bit int, so it is a limit on the time that refuses it, not an overflow.
    // Enum names are matched by case, and a day given as a number or an instant without a time is
    // refused.
    const std::pair<const char *, QJsonValue> damages[] = {
        { "seconds", -1 },
        { "seconds", 2e9 },
        { "hints", -2 },
        { "style", QStringLiteral("Book") },
        { "appearance", QStringLiteral("dusk") },
        { "solvedOn", 20260115 },
        { "finishedAt", QStringLiteral("2026-01-15") },
    };
    for (const auto &[key, value] : damages) {
        QJsonObject object = core::toJson(record).toObject();
        object.insert(QString::fromUtf8(key), value);
        EXPECT_THROW(core::fromJson<SolveRecord>(object), DecodeError) << key;
    }
    QJsonObject missing = core::toJson(record).toObject();
    missing.remove(QStringLiteral("usedNotes"));
    EXPECT_THROW(core::fromJson<SolveRecord>(missing), DecodeError);
}

TEST(SolveRecord, BestsTakeUnhintedSolvesAndStreaksDailiesOnTheirDay)
{
    SolveRecord record = sampleRecord();
    EXPECT_TRUE(record.countsForBest());
    EXPECT_TRUE(record.countsForStreak());
    record.hints = 1;
    EXPECT_FALSE(record.countsForBest());
    // The puzzle's own day is the 15th, so a solve on the 16th leaves the streak alone; a practice
    // game has no day to match.
    record.solvedOn = Day(2026, 1, 16); // an archive solve
    EXPECT_FALSE(record.countsForStreak());
    record.kind = PuzzleKind::practice(1);
    EXPECT_FALSE(record.countsForStreak());
}
