/*
 * Tests Solver against known grids and against ReferenceCounter, a simpler backtracking count
 * written here. The small tests cover empty, complete, one-hole and invalid grids. The two larger
 * ones load sample files, add the built-in hard grids, and require both counters to agree under
 * the same limit. Counting stops at the limit, so a result equal to it means at least that many
 * solutions, and a limit of 2 is enough to tell a unique grid from an ambiguous one.
 */
#include "engine/generator.h"
#include "engine/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>

using namespace engine;

namespace {

// Hard grids beside the sample files: every 50th of the "top1465" list, and two that take a
// counter far longer than their neighbours (line 234 of "top1465", line 256 of the forum's
// "hardest" list).
const char *const hardGrids[] = {
    "4...3.......6..8..........1....5..9..8....6...7.2........1.27..5.3....4.9........",
    "8.5.....2...4.1...3.........6.7..4..2...5...........6....38.....9....7...1.....9.",
    ".2.....8.....4.6......1.....3.2.74..1.....5.....8.....2..3...7.4.5......6........",
    ".71..8...5......2...............68.14...3..........7.....45..3..16.........2.....",
    "3..5..1...7.....8...8..4..66..4..9...3..6..5...7..1..48..1..3......2..6...2..9...",
    ".2..5.6.8...7..4.....1.3....6..4....3......5........1.7..3.5.........2......8....",
    ".5.3.7.4.1.........3.......5.8.3.61....8..5.9.6..1........4...6...6927....2...9..",
    "....2.7.84.1............9..3..4.1.5..7....2.....6.....6..5......8..9...........3.",
    "8.7..6..2....5....4.....9......2..67..1..4.....63.9..47...6..8...9..2....3....5..",
    "9.24.15....4..8......2................53.71..3...1.46...7.....4.89...32.5..6.....",
    "..2...9..9....6..18..4...3.....6..5..3...82........3.7.2.9..1..6.1.5.....7...4...",
    "...7.....12.....84....8.....945.....3....2..67....45........16.6.1..73.5....5...7",
    "..3....9..5.2.......7361.........71.4....8.......3...6...5..83..85.2....2...14...",
    "..5.32.....9..1..34........6.....2..2....5.84..7...1..8...6...7.1...85.2.......4.",
    "4..7231..1...8.........9....52....7..7....3.58.............648..13...2.....2...53",
    "..3.......6.7.9..1...6......16...8.9.......24.98......5....2.6....5.4.3...9..32..",
    ".92.6.5..8....54.6....98.....5..16...786....36..........9.4.....6..13..2.......3.",
    "..4..3...8...9..6......8..1.135.......9...5.7.....6.1..6.72..59...3..1...7...92..",
    "......9......45..2514...8..2...3.....65..1.7.7.......4...5.......69.....1.9..35..",
    ".......42581.........86.......4..9.5.....3....68..7....53.2..84........72.....1..",
    "16...89.....7.46.1..........87...3.......2.....9....5..5.......7.8.3.24..3....8.6",
    "...6.13..85.............4......7..523.1.............8..2.....7....1..6.....9.....",
    ".6.....7....2.85..9....1..2.9....13...65......38.......4..37.6...71....8......7..",
    "......2..1...34...4..9.5......2..98...4.1....5.....3..65.......9..7.......14....6",
    ".32....6....6.9...9..2...437...849....4.....6.5..1.....9.8......2...37..5......9.",
    "....4...6.325..7..........56.7.3.5...........9...7.8.....8.2..9.5....1.34....1...",
    "...59......7.2..5......74.1.1.8.......6.3..4....9....2.5...6.794.........8....3..",
    "......1.6.5...9.....7.3..5.......347..5......7.4..2.......7..386...2.....8.6.57.1",
    "..7........48........123..5...91...46....29...1....2..4.........7....1.9...3.68..",
    "........1.6...379..9......82.61..5......8..2...93....7..2..7.4..5.2.....7...38...",
    "....714.2.........2.7....3..4.19.25..8.......7....3.4...3..7...5.4....9.....2....",
    "..3......4...8..36..8...1...4..6..73...9..........2..5..4.7..686........7..6..5..",
};

// The parse result is used without a check, so each entry of hardGrids must be a readable 81-cell
// grid.
std::vector<Grid> hardGridList()
{
    std::vector<Grid> grids;
    for (const char *text : hardGrids)
        grids.push_back(*Board::parse(text));
    return grids;
}

// Lines that do not parse are skipped, and a file that cannot be opened gives an empty list. The
// callers therefore check the number of grids before relying on them.
std::vector<Grid> readGrids(const std::string &name)
{
    std::ifstream in(std::string(TAVO_TEST_DATA_DIR) + "/engine/" + name);
    std::vector<Grid> grids;
    for (std::string line; std::getline(in, line);)
        if (auto grid = Board::parse(line))
            grids.push_back(*grid);
    return grids;
}

// The plain most-constrained-cell backtracking count, kept as an independent reference.
class ReferenceCounter
{
public:
    // Records the givens in the row, column and box masks and collects the empty cells, then
    // searches. A value outside 0 to 9 or a repeated given ends it with 0. The masks and m_empty
    // are not reset, so each count needs a fresh object, and the grid must have 81 cells.
    int count(const Grid &grid, int limit)
    {
        for (int cell = 0; cell < 81; ++cell) {
            const int v = grid[cell];
            if (v == 0) {
                m_empty.push_back(cell);
                continue;
            }
            if (v < 1 || v > 9)
                return 0;
            const Mask b = Board::bit(v);
            if ((m_row[Board::row(cell)] | m_col[Board::col(cell)] | m_box[Board::box(cell)]) & b)
                return 0;
            m_row[Board::row(cell)] |= b;
            m_col[Board::col(cell)] |= b;
            m_box[Board::box(cell)] |= b;
        }
        return search(0, limit);
    }

private:
    // Digits not yet used in the cell's row, column or box, as a mask; 0 means the cell cannot be
    // filled.
    Mask freeDigits(int cell) const
    {
        return Board::all
            & ~(m_row[Board::row(cell)] | m_col[Board::col(cell)] | m_box[Board::box(cell)]);
    }

    // Entries of m_empty before depth are already filled and those from depth on are still open.
    // Returns the number of solutions found, stopping at limit.
    int search(std::size_t depth, int limit)
    {
        if (depth == m_empty.size())
            return 1;
        std::size_t chosen = depth;
        // One more than a cell can have, so the first open cell is taken as the initial choice.
        int fewest = 10;
        for (std::size_t i = depth; i < m_empty.size(); ++i) {
            const int n = Board::count(freeDigits(m_empty[i]));
            if (n < fewest) {
                fewest = n;
                chosen = i;
            }
            // A cell with no digit is a dead end and one with a single digit is forced, so looking
            // for a better choice is pointless.
            if (n <= 1)
                break;
        }
        if (fewest == 0)
            return 0;
        // Moves the chosen cell to the border between filled and open cells, so the next level can
        // simply start at depth + 1.
        std::swap(m_empty[depth], m_empty[chosen]);
        const int cell = m_empty[depth];
        int found = 0;
        // The loop ends as soon as enough solutions are found, which keeps nearly empty grids from
        // being searched in full.
        for (int d = 1; d <= 9 && found < limit; ++d) {
            const Mask b = Board::bit(d);
            if (!(freeDigits(cell) & b))
                continue;
            m_row[Board::row(cell)] |= b;
            m_col[Board::col(cell)] |= b;
            m_box[Board::box(cell)] |= b;
            // Passes on only what is left of the limit, so the total cannot exceed it: with a
            // limit of 2 and one solution found, the next branch looks for just one.
            found += search(depth + 1, limit - found);
            // The digit was free in all three masks before it was set, so clearing its bit
            // restores them exactly for the next digit.
            m_row[Board::row(cell)] &= Mask(~b);
            m_col[Board::col(cell)] &= Mask(~b);
            m_box[Board::box(cell)] &= Mask(~b);
        }
        // Undoes the swap, leaving m_empty in the order the caller had.
        std::swap(m_empty[depth], m_empty[chosen]);
        return found;
    }

    // A set bit means the digit is already used in that row, column or box.
    std::array<Mask, 9> m_row {}, m_col {}, m_box {};
    std::vector<int> m_empty;
};

} // namespace

TEST(Solver, EmptyGridHasMany)
{
    const Grid empty(81, 0);
    EXPECT_EQ(Solver::countSolutions(empty, 2), 2);
    EXPECT_EQ(Solver::countSolutions(empty, 1), 1);
    EXPECT_EQ(Solver::countSolutions(empty, 5), 5);
    // More than one solution counts as no answer, so solve() returns nothing here.
    EXPECT_FALSE(Solver::solve(empty));
}

TEST(Solver, CompleteGridSolvesToItself)
{
    const Grid base = Generator::baseGrid();
    EXPECT_EQ(Solver::countSolutions(base, 2), 1);
    EXPECT_EQ(Solver::solve(base), base);
}

TEST(Solver, EverySingleHoleSolvesBack)
{
    const Grid base = Generator::baseGrid();
    for (int cell = 0; cell < 81; ++cell) {
        Grid holed = base;
        // The other eight cells of the row fix the missing digit, so every hole must have exactly
        // one solution.
        holed[cell] = 0;
        ASSERT_EQ(Solver::countSolutions(holed, 2), 1) << cell;
        ASSERT_EQ(Solver::solve(holed), base) << cell;
        ASSERT_EQ(holed[cell], 0);
    }
}

TEST(Solver, BadGridsCountZero)
{
    Grid sameBox(81, 0);
    // Cells 0 and 10 share box 1 but neither row nor column, so only the box check can catch this
    // clash.
    sameBox[0] = 5;
    sameBox[10] = 5;
    Grid sameColumn(81, 0);
    // Cells 4 and 76 share column 5 but lie in different rows and boxes.
    sameColumn[4] = 3;
    sameColumn[76] = 3;
    Grid tooBig(81, 0);
    tooBig[40] = 10;
    Grid negative(81, 0);
    negative[40] = -1;
    // The last two grids have the wrong length, 80 cells and none, and must be rejected as well.
    for (const Grid &grid : { sameBox, sameColumn, tooBig, negative, Grid(80, 0), Grid() }) {
        EXPECT_EQ(Solver::countSolutions(grid, 2), 0);
        EXPECT_FALSE(Solver::solve(grid));
    }
    // A limit of 0 gives 0 even though the grid has many solutions.
    EXPECT_EQ(Solver::countSolutions(Grid(81, 0), 0), 0);
}

TEST(Solver, UniqueGridSolvesWithoutTouchingGivens)
{
    const Grid puzzle = *Board::parse(
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079");
    const Grid copy = puzzle;
    const auto solution = Solver::solve(puzzle);
    ASSERT_TRUE(solution);
    EXPECT_EQ(Board::string(*solution),
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    // The solver must work on its own copy and leave the caller's puzzle as it was.
    EXPECT_EQ(puzzle, copy);
}

// The counter prunes with singles and locked candidates; its 0/1/2 answers must match plain
// backtracking exactly, on the generator's dig states and on the hardest known sets.
TEST(Solver, AgreesWithReferenceCounter)
{
    auto grids = readGrids("dig-states-sample.txt");
    const auto hardest = readGrids("hardest-sample.txt");
    const auto top = hardGridList();
    // These bounds make a missing or shortened sample file fail the test instead of leaving the
    // loop with little to compare.
    ASSERT_GT(grids.size(), 500u);
    ASSERT_GT(hardest.size(), 10u);
    ASSERT_GT(top.size(), 10u);
    grids.insert(grids.end(), hardest.begin(), hardest.end());
    grids.insert(grids.end(), top.begin(), top.end());
    // Indexed by the count, which a limit of 2 keeps within 0 to 2.
    int tallies[3] = {};
    for (const Grid &grid : grids) {
        const int expected = ReferenceCounter().count(grid, 2);
        ASSERT_EQ(Solver::countSolutions(grid, 2), expected) << Board::string(grid);
        ++tallies[expected];
        // Only a unique grid has a solution to inspect; it must be complete and valid and keep
        // every given.
        if (expected == 1) {
            const auto solution = Solver::solve(grid);
            ASSERT_TRUE(solution && Board::isCompleteAndValid(*solution));
            for (int cell = 0; cell < 81; ++cell)
                ASSERT_TRUE(grid[cell] == 0 || grid[cell] == (*solution)[cell]);
        }
    }
    // The samples must include both unique and ambiguous grids, or agreement would say little
    // about one of them.
    EXPECT_GT(tallies[1], 0);
    EXPECT_GT(tallies[2], 0);
}

// Hard grids with one given taken away, or one wrong given added, test the search's stops:
// several solutions counted up to a limit, and contradictions found deep in the search.
TEST(Solver, AgreesWithReferenceCounterOnAlteredHardGrids)
{
    auto grids = readGrids("hardest-sample.txt");
    const auto top = hardGridList();
    grids.insert(grids.end(), top.begin(), top.end());
    ASSERT_GT(grids.size(), 20u);
    // One slot more than in the test above, since limits here go up to 3.
    int tallies[4] = {};
    for (const Grid &grid : grids) {
        // The changes below build on a solution, so every grid used here must have exactly one.
        const auto solution = Solver::solve(grid);
        ASSERT_TRUE(solution);
        const auto given = std::find_if(grid.begin(), grid.end(), [](int v) { return v != 0; });
        const auto empty = std::find(grid.begin(), grid.end(), 0);
        Grid fewer = grid;
        // Taking away a given keeps the old solution and may admit others, so the count is at
        // least 1.
        fewer[std::size_t(given - grid.begin())] = 0;
        // A digit that clashes with no given but is not the solution's.
        Grid wrong = grid;
        const std::size_t at = std::size_t(empty - grid.begin());
        // Moves to the next digit, with 9 wrapping to 1, so 4 becomes 5 and the result always
        // differs from the solution. As that solution was the only one, the altered grid has none.
        wrong[at] = (*solution)[at] % 9 + 1;
        for (const Grid *altered : { &fewer, &wrong }) {
            // The same grid is counted under each limit, so stopping after the first, second or
            // third solution is compared separately.
            for (int limit : { 1, 2, 3 }) {
                const int expected = ReferenceCounter().count(*altered, limit);
                ASSERT_EQ(Solver::countSolutions(*altered, limit), expected)
                    << Board::string(*altered) << " limit " << limit;
                ++tallies[expected];
            }
        }
    }
    // The wrong digits must have produced grids without a solution, and at least one removed given
    // must have opened up three or more.
    EXPECT_GT(tallies[0], 0);
    EXPECT_GT(tallies[3], 0);
}
