#include "engine/generator.h"
#include "engine/solver.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

using namespace engine;

namespace {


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
    Mask freeDigits(int cell) const
    {
        return Board::all & ~(m_row[Board::row(cell)] | m_col[Board::col(cell)] | m_box[Board::box(cell)]);
    }

    int search(std::size_t depth, int limit)
    {
        if (depth == m_empty.size())
            return 1;
        std::size_t chosen = depth;
        int fewest = 10;
        for (std::size_t i = depth; i < m_empty.size(); ++i) {
            const int n = Board::count(freeDigits(m_empty[i]));
            if (n < fewest) {
                fewest = n;
                chosen = i;
            }
            if (n <= 1)
                break;
        }
        if (fewest == 0)
            return 0;
        std::swap(m_empty[depth], m_empty[chosen]);
        const int cell = m_empty[depth];
        int found = 0;
        for (int d = 1; d <= 9 && found < limit; ++d) {
            const Mask b = Board::bit(d);
            if (!(freeDigits(cell) & b))
                continue;
            m_row[Board::row(cell)] |= b;
            m_col[Board::col(cell)] |= b;
            m_box[Board::box(cell)] |= b;
            found += search(depth + 1, limit - found);
            m_row[Board::row(cell)] &= Mask(~b);
            m_col[Board::col(cell)] &= Mask(~b);
            m_box[Board::box(cell)] &= Mask(~b);
        }
        std::swap(m_empty[depth], m_empty[chosen]);
        return found;
    }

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
        holed[cell] = 0;
        ASSERT_EQ(Solver::countSolutions(holed, 2), 1) << cell;
        ASSERT_EQ(Solver::solve(holed), base) << cell;
        ASSERT_EQ(holed[cell], 0);
    }
}

TEST(Solver, BadGridsCountZero)
{
    Grid sameBox(81, 0);
    sameBox[0] = 5;
    sameBox[10] = 5;
    Grid sameColumn(81, 0);
    sameColumn[4] = 3;
    sameColumn[76] = 3;
    Grid tooBig(81, 0);
    tooBig[40] = 10;
    Grid negative(81, 0);
    negative[40] = -1;
    for (const Grid &grid : { sameBox, sameColumn, tooBig, negative, Grid(80, 0), Grid() }) {
        EXPECT_EQ(Solver::countSolutions(grid, 2), 0);
        EXPECT_FALSE(Solver::solve(grid));
    }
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
    EXPECT_EQ(puzzle, copy);
}

// The counter prunes with singles; its 0/1/2 answers must match plain backtracking exactly.
TEST(Solver, AgreesWithReferenceCounter)
{
    auto grids = readGrids("dig-states-sample.txt");
    const auto hardest = readGrids("hardest-sample.txt");
    ASSERT_GT(grids.size(), 500u);
    ASSERT_GT(hardest.size(), 10u);
    grids.insert(grids.end(), hardest.begin(), hardest.end());
    int tallies[3] = {};
    for (const Grid &grid : grids) {
        const int expected = ReferenceCounter().count(grid, 2);
        ASSERT_EQ(Solver::countSolutions(grid, 2), expected) << Board::string(grid);
        ++tallies[expected];
        if (expected == 1) {
            const auto solution = Solver::solve(grid);
            ASSERT_TRUE(solution && Board::isCompleteAndValid(*solution));
            for (int cell = 0; cell < 81; ++cell)
                ASSERT_TRUE(grid[cell] == 0 || grid[cell] == (*solution)[cell]);
        }
    }
    EXPECT_GT(tallies[1], 0);
    EXPECT_GT(tallies[2], 0);
}
