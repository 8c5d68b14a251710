/*
 * Checks the JSON form of the puzzle engine's types: difficulties and techniques as raw strings,
 * grids as arrays of 81 digits, and a puzzle as an object of these. A sample puzzle is encoded and
 * read back unchanged, then damaged one key at a time to show what the decoder refuses. The
 * hardest technique is the one member that may be absent or null; the other members are required.
 */
#include "core/engine_json.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

engine::Puzzle samplePuzzle()
{
    engine::Grid solution(81);
    for (int cell = 0; cell < 81; ++cell) {
        const int r = cell / 9, c = cell % 9;
        // Each row shifts the digits by three, and each band of three rows by one more, so no row,
        // column or box repeats a digit. Row 1 starts with 3 + 1 = 4, and row 3 with (9 + 1) % 9 +
        // 1 = 2.
        solution[cell] = (3 * r + r / 3 + c) % 9 + 1;
    }
    engine::Grid givens = solution;
    // Zero marks an empty cell; clearing the even indexes leaves 40 givens.
    for (int cell = 0; cell < 81; cell += 2)
        givens[cell] = 0;
    return { givens, solution, engine::Difficulty::medium, engine::Technique::pointing,
        "2026-01-05" };
}

} // namespace

TEST(EngineJson, EnumerationsAreTheirRawValues)
{
    for (const engine::Difficulty difficulty : engine::Difficulty::allCases())
        EXPECT_EQ(fromJson<engine::Difficulty>(toJson(difficulty)), difficulty);
    for (const engine::Technique technique : engine::Technique::allCases())
        EXPECT_EQ(fromJson<engine::Technique>(toJson(technique)), technique);
    EXPECT_EQ(
        toJson(engine::Technique(engine::Technique::xWing)), QJsonValue(QStringLiteral("x-wing")));
    // Matching is case-sensitive, and the empty string and null are failures, not a default
    // difficulty.
    for (const char *bad : { "\"Easy\"", "\"\"", "0", "null", "\"expert\"" })
        EXPECT_THROW(fromJson<engine::Difficulty>(parseJson(bad)), DecodeError) << bad;
}

TEST(EngineJson, PuzzleRoundTripsWithAndWithoutHardest)
{
    engine::Puzzle puzzle = samplePuzzle();
    // Going through encoded bytes also covers the text form, which comparing JSON values alone
    // would not.
    EXPECT_EQ(fromJson<engine::Puzzle>(parseJson(encodeJson(toJson(puzzle)))), puzzle);

    puzzle.hardest.reset();
    const QJsonObject object = toJson(puzzle).toObject();
    // An empty member is left out on writing, not written as null.
    EXPECT_FALSE(object.contains(QStringLiteral("hardest")));
    EXPECT_EQ(object.keys(),
        (QStringList { QStringLiteral("difficulty"), QStringLiteral("givens"),
            QStringLiteral("seed"), QStringLiteral("solution") }));
    EXPECT_EQ(fromJson<engine::Puzzle>(object), puzzle);

    // Reading is more tolerant than writing: null counts as absent, and an unknown key is ignored.
    QJsonObject withNull = object;
    withNull.insert(QStringLiteral("hardest"), QJsonValue());
    withNull.insert(QStringLiteral("extra"), 1);
    EXPECT_EQ(fromJson<engine::Puzzle>(withNull), puzzle);
}

struct PuzzleBreak
{
    const char *name;
    const char *key;
    QJsonValue value; // undefined: the key is removed
};

void PrintTo(const PuzzleBreak &row, std::ostream *out)
{
    *out << row.name;
}

class PuzzleRejects : public ::testing::TestWithParam<PuzzleBreak>
{
};

TEST_P(PuzzleRejects, AnyOtherMissingKeyOrWrongTypeFails)
{
    QJsonObject object = toJson(samplePuzzle()).toObject();
    const QString key = QString::fromLatin1(GetParam().key);
    // Undefined has to be told apart from null here: noSeed removes the key, while nullSeed keeps
    // it with a null value, and both must fail.
    if (GetParam().value.isUndefined())
        object.remove(key);
    else
        object.insert(key, GetParam().value);
    EXPECT_THROW(fromJson<engine::Puzzle>(object), DecodeError);
}

INSTANTIATE_TEST_SUITE_P(Cases, PuzzleRejects,
    ::testing::Values(PuzzleBreak { "noGivens", "givens", QJsonValue::Undefined },
        PuzzleBreak { "noSolution", "solution", QJsonValue::Undefined },
        PuzzleBreak { "noDifficulty", "difficulty", QJsonValue::Undefined },
        PuzzleBreak { "noSeed", "seed", QJsonValue::Undefined },
        PuzzleBreak { "nullSeed", "seed", QJsonValue::Null },
        PuzzleBreak { "numericSeed", "seed", 7 },
        PuzzleBreak { "unknownHardest", "hardest", QStringLiteral("guessing") },
        PuzzleBreak { "shortGrid", "givens", QJsonArray { 1, 2, 3 } },
        PuzzleBreak { "gridAsText", "solution", QStringLiteral("123") },
        PuzzleBreak { "capitalDifficulty", "difficulty", QStringLiteral("Medium") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EngineJson, GridCellsMustBeDigits)
{
    QJsonArray cells;
    // The cells run through 0 to 9 and break the Sudoku rules, yet are accepted: only the count
    // and the range of each cell matter here.
    for (int i = 0; i < 81; ++i)
        cells.append(i % 10);
    EXPECT_EQ(gridValue(cells).size(), 81u);
    // Cell 5 is overwritten each time, so exactly one cell is wrong in each attempt: too large,
    // negative, then not whole.
    cells[5] = 10;
    EXPECT_THROW(gridValue(cells), DecodeError);
    cells[5] = -1;
    EXPECT_THROW(gridValue(cells), DecodeError);
    cells[5] = 1.5;
    EXPECT_THROW(gridValue(cells), DecodeError);
}
