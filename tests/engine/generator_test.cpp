/*
 * Checks the generator stage by stage and then as a whole. The known-value tests follow one
 * attempt from seed text to random state, layout, full grid and removal order, each stage starting
 * from the state the previous one left. The sweep runs generate on many daily seeds and checks the
 * results with Solver and Grader, while a recorded file pins exact givens. One extra or reordered
 * random draw changes the later stages and breaks these tests.
 */
#include "engine/generator.h"
#include "engine/grader.h"
#include "engine/solver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace engine;

namespace {

std::string rowsText(const Grid &grid)
{
    std::string text = Board::string(grid);
    // Inserts from the last row back to the first, so the offsets still to come are not shifted by
    // spaces already added: 72 is done before 63, and so on down to 9.
    for (int row = 8; row > 0; --row)
        text.insert(std::size_t(9 * row), " ");
    return text;
}

// The daily seed texts: the medium daily carries no difficulty suffix.
std::string dailySeed(const std::string &date, Difficulty difficulty)
{
    if (difficulty == Difficulty::medium)
        return "daily:" + date;
    return "daily:" + date + ":" + std::string(difficulty.rawValue());
}

} // namespace

TEST(Generator, BaseGridIsTheShiftedPattern)
{
    EXPECT_TRUE(Generator::baseIsValid());
    // Each row is 1 to 9 rotated: with zero-based indexes, a cell holds (3 * row + row / 3 + col)
    // % 9 + 1 in integer division, so row 3 starts with (9 + 1) % 9 + 1 = 2.
    EXPECT_EQ(rowsText(Generator::baseGrid()),
        "123456789 456789123 789123456 234567891 567891234 891234567 345678912 678912345 "
        "912345678");
}

TEST(Generator, FirstAttemptForEasyAbcDrawsTheKnownFullGrid)
{
    EXPECT_EQ(Generator::attemptSeed("abc", Difficulty::easy, 0), "sudoku-v1|easy|abc|0");
    SeededRandom random(Generator::attemptSeed("abc", Difficulty::easy, 0));
    ASSERT_EQ(random.state(), 0xBCCDC2D8u);

    const Generator::Layout layout = Generator::drawLayout(random);
    // digitMap[d - 1] replaces base digit d, while rowOrder and colOrder name the base row and
    // column to read. The first output row reads base row 0 at columns 3 4 5, finds 4 5 6 and maps
    // them to 9 2 6, the start of the text expected below.
    EXPECT_EQ(layout.digitMap, (std::vector { 4, 8, 1, 9, 2, 6, 7, 3, 5 }));
    // Bands 0, 1, 2 with row lists 0 1 2 / 2 1 0 / 1 0 2.
    EXPECT_EQ(layout.rowOrder, (std::vector { 0, 1, 2, 5, 4, 3, 7, 6, 8 }));
    // Stacks 1, 0, 2 with column lists 0 2 1 / 0 1 2 / 1 0 2.
    EXPECT_EQ(layout.colOrder, (std::vector { 3, 4, 5, 0, 2, 1, 7, 6, 8 }));
    EXPECT_FALSE(layout.transposed);
    EXPECT_EQ(random.state(), 0x660CABC5u);

    const std::string rows = "926418375 735962841 481753296 819345627 354276189 267891534 "
                             "548637912 673129458 192584763";
    EXPECT_EQ(rowsText(Generator::fullGrid(layout)), rows);
    // This overload draws the layout itself. It must use up the same draws as drawLayout, or the
    // removal order that follows would change.
    SeededRandom again("sudoku-v1|easy|abc|0");
    EXPECT_EQ(rowsText(Generator::fullGrid(again)), rows);
    EXPECT_EQ(again.state(), 0x660CABC5u);
}

TEST(Generator, RemovalOrderFollowsTheFullGrid)
{
    SeededRandom random(0x660CABC5u);
    const std::vector<int> order = Generator::removalOrder(random);
    EXPECT_EQ(random.state(), 0x74D7BA0Du);

    ASSERT_EQ(order.size(), 81u);
    EXPECT_EQ(std::vector(order.begin(), order.begin() + 10),
        (std::vector { 26, 54, 15, 65, 37, 43, 24, 56, 8, 72 }));
    EXPECT_EQ(std::vector(order.end() - 4, order.end()), (std::vector { 32, 48, 3, 77 }));
    EXPECT_EQ(order[48], 40);
    // Sorted, the order must read 0 to 80, which shows that it visits each cell exactly once.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int cell = 0; cell < 81; ++cell)
        EXPECT_EQ(sorted[cell], cell);
}

TEST(Generator, DigRejectsAGridThatIsNot81Cells)
{
    SeededRandom random("x");
    EXPECT_FALSE(Generator::dig(Grid(80, 1), random, Difficulty::easy));
}

TEST(Generator, SameSeedGivesTheSamePuzzleOnEveryThread)
{
    const auto expected = Generator::generate("daily:2026-01-15:easy", Difficulty::easy);
    ASSERT_TRUE(expected);
    EXPECT_EQ(expected->seed, "daily:2026-01-15:easy");

    // Sized before the threads start, so each thread writes its own element and no reallocation
    // moves it. The joins must come before the comparison, because they make those writes visible
    // to this thread.
    std::vector<std::optional<Puzzle>> results(4);
    std::vector<std::thread> threads;
    for (auto &result : results)
        threads.emplace_back([&result] {
            result = Generator::generate("daily:2026-01-15:easy", Difficulty::easy);
        });
    for (auto &thread : threads)
        thread.join();
    for (const auto &result : results)
        EXPECT_EQ(result, expected);

    // The difficulty is part of every attempt's seed text.
    const auto other = Generator::generate("daily:2026-01-15:easy", Difficulty::hard);
    ASSERT_TRUE(other);
    EXPECT_NE(other->solution, expected->solution);
}
// Every daily of a month of dates, at every difficulty, keeps the generator's promises.
class GeneratorSweep : public testing::TestWithParam<std::tuple<std::string, Difficulty>> { };

TEST_P(GeneratorSweep, PuzzleKeepsEveryProperty)
{
    const auto &[date, difficulty] = GetParam();
    const std::string seed = dailySeed(date, difficulty);
    const auto puzzle = Generator::generate(seed, difficulty);
    ASSERT_TRUE(puzzle) << seed;

    EXPECT_EQ(puzzle->seed, seed);
    EXPECT_EQ(puzzle->difficulty, difficulty);
    EXPECT_GE(puzzle->clueCount(), 22);
    EXPECT_LE(puzzle->clueCount(), Generator::maxClues(difficulty));
    // Counting to 2 is enough to tell a unique solution from an ambiguous one.
    EXPECT_EQ(Solver::countSolutions(puzzle->givens, 2), 1);
    EXPECT_EQ(Solver::solve(puzzle->givens), puzzle->solution);
    for (int cell = 0; cell < 81; ++cell) {
        if (puzzle->givens[cell] != 0) {
            EXPECT_EQ(puzzle->givens[cell], puzzle->solution[cell]) << "cell " << cell;
        }
    }

    // Grading the givens again must land on exactly the requested difficulty, so a puzzle that is
    // easier than asked for fails just as a harder one does.
    const Grade grade = Grader::grade(puzzle->givens, Technique::swordfish);
    EXPECT_TRUE(grade.solved);
    EXPECT_EQ(grade.difficulty, difficulty);
    EXPECT_EQ(grade.hardest, puzzle->hardest);
}

std::vector<std::string> sweepDates()
{
    std::vector<std::string> dates;
    for (int day = 1; day <= 30; ++day)
        dates.push_back("2026-03-" + std::string(day < 10 ? "0" : "") + std::to_string(day));
    return dates;
}

INSTANTIATE_TEST_SUITE_P(Dailies, GeneratorSweep,
    testing::Combine(testing::ValuesIn(sweepDates()),
        testing::Values(Difficulty::easy, Difficulty::medium, Difficulty::hard)),
    [](const auto &info) {
        std::string name = std::get<0>(info.param) + "_"
            + std::string(std::get<1>(info.param).rawValue());
        // GoogleTest does not accept '-' in a parameter name, so the dashes of the date become
        // underscores.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// Pins the dailies and practice puzzles: any change to the engine that moves one fails here.
// Each line of the file: seed text, difficulty, the 81 givens.
TEST(Generator, MatchesTheRecordedPuzzles)
{
    std::ifstream in(TAVO_TEST_DATA_DIR "/engine/generated_puzzles.txt");
    ASSERT_TRUE(in) << "missing generated_puzzles.txt";
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string seed, difficultyText, givens;
        // Fields are split at whitespace, so a seed text in the file cannot contain spaces.
        fields >> seed >> difficultyText >> givens;
        const auto difficulty = Difficulty::fromRawValue(difficultyText);
        ASSERT_TRUE(difficulty) << line;
        const auto puzzle = Generator::generate(seed, *difficulty);
        ASSERT_TRUE(puzzle) << seed;
        EXPECT_EQ(Board::string(puzzle->givens), givens) << seed << " " << difficultyText;
        ++checked;
    }
    // Without this, a file holding only comment lines would pass with no puzzle checked.
    EXPECT_GT(checked, 0);
}
