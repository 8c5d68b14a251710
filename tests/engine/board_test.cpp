/*
 * Checks the fixed geometry of the board, digit masks, unit names, and the parsing and validity of
 * grids. Cells are numbered 0 to 80 row by row, so a cell is 9 * row + column. Expected tables are
 * written out as literal cell lists, and the cells() overloads bring both sides of a comparison to
 * the same type. The last test reads the tables from two threads at once.
 */
#include "engine/board.h"
#include "engine/generator.h"

#include <gtest/gtest.h>

#include <numeric>
#include <thread>

using namespace engine;

namespace {

// The call's parentheses also keep the commas of a braced list from splitting the macro's
// arguments.
std::vector<int> cells(std::initializer_list<int> list)
{
    return list;
}

template <std::size_t N>
std::vector<int> cells(const std::array<int, N> &list)
{
    return std::vector<int>(list.begin(), list.end());
}


} // namespace

TEST(Board, CellGeometry)
{
    // Cell 40 is row 4, column 4, so its box is 3 * (4 / 3) + 4 / 3 = 4.
    const std::pair<int, int> boxes[] = { { 0, 0 }, { 8, 2 }, { 40, 4 }, { 72, 6 }, { 80, 8 } };
    for (auto [cell, box] : boxes)
        EXPECT_EQ(Board::box(cell), box) << cell;
    EXPECT_EQ(Board::row(40), 4);
    EXPECT_EQ(Board::col(41), 5);
    EXPECT_EQ(Board::bit(1), 1);
    EXPECT_EQ(Board::bit(9), 256);
    // Digits outside 1 to 9 give no bit, so an empty cell adds nothing to a mask.
    EXPECT_EQ(Board::bit(0), 0);
    EXPECT_EQ(Board::bit(10), 0);
}

TEST(Board, Tables)
{
    EXPECT_EQ(cells(Board::boxes()[4]), cells({ 30, 31, 32, 39, 40, 41, 48, 49, 50 }));
    EXPECT_EQ(cells(Board::boxes()[8]), cells({ 60, 61, 62, 69, 70, 71, 78, 79, 80 }));
    EXPECT_EQ(cells(Board::rows()[2]), cells({ 18, 19, 20, 21, 22, 23, 24, 25, 26 }));
    EXPECT_EQ(cells(Board::cols()[1]), cells({ 1, 10, 19, 28, 37, 46, 55, 64, 73 }));

    // The order is part of the contract: rows at 0 to 8, columns at 9 to 17, boxes at 18 to 26.
    // Code that picks a unit by index relies on it.
    EXPECT_EQ(Board::units().size(), 27u);
    EXPECT_EQ(Board::units()[0], Board::rows()[0]);
    EXPECT_EQ(Board::units()[9], Board::cols()[0]);
    EXPECT_EQ(Board::units()[18], Board::boxes()[0]);
    EXPECT_EQ(Board::units()[26], Board::boxes()[8]);

    // Twenty peers: eight in the row, eight in the column and the four cells of the box that are
    // in neither.
    EXPECT_EQ(cells(Board::peers()[0]),
        cells({ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20, 27, 36, 45, 54, 63, 72 }));
    for (int cell = 0; cell < 81; ++cell) {
        const auto &peers = Board::peers()[cell];
        EXPECT_TRUE(std::is_sorted(peers.begin(), peers.end())) << cell;
        for (int peer : peers)
            EXPECT_TRUE(Board::sees(cell, peer)) << cell << " " << peer;
    }
}

TEST(Board, Sees)
{
    // A cell does not see itself, though it shares all its units with itself.
    EXPECT_FALSE(Board::sees(0, 0));
    // Cell 20 is row 2, column 2, so only the box links it to cell 0.
    EXPECT_TRUE(Board::sees(0, 20));
    EXPECT_TRUE(Board::sees(0, 8));
    EXPECT_TRUE(Board::sees(0, 72));
    EXPECT_FALSE(Board::sees(0, 30));
}

TEST(Board, MaskOperations)
{
    EXPECT_EQ(Board::digits(0b101000001), std::vector<int>({ 1, 7, 9 }));
    // Bits above the ninth are ignored by digits() but counted by count(), so a complement has to
    // be cut back to the nine digit bits before it is counted.
    EXPECT_EQ(Board::digits(0xFE00), std::vector<int>());
    EXPECT_EQ(Board::count(0b101000001), 3);
    EXPECT_EQ(Board::count(0xFE00), 7);
    EXPECT_EQ(Board::digitOfSingle(Board::bit(6)), 6);
    // An empty mask gives 17, which is no digit: callers must rule out an empty mask first.
    EXPECT_EQ(Board::digitOfSingle(0), 17);
    EXPECT_EQ(Board::all, 511);
}

TEST(Board, UnitNames)
{
    // A row is tried before a column and a column before a box: 40 and 41 also share box 5 but are
    // named by their row. Names count from one.
    const std::pair<std::vector<int>, std::string> cases[] = {
        { cells(Board::rows()[3]), "row 4" },
        { cells(Board::cols()[0]), "column 1" },
        { cells(Board::boxes()[4]), "box 5" },
        { { 40, 41 }, "row 5" },
        { { 40, 49 }, "column 5" },
        { { 0, 10 }, "box 1" },
        { { 80 }, "row 9" },
    };
    for (const auto &[list, name] : cases)
        EXPECT_EQ(Board::unitName(list), name);
    EXPECT_EQ(Board::unitName({}), "");
}

TEST(Board, ParseAndString)
{
    // Dots and zeros both mean an empty cell, while spaces and line breaks are skipped.
    const std::string lines = "53..7.... 6..195... .98....6.\n8...6...3 4..8.3..1 7...2...6\n"
                              ".6....28. ...419..5 ....8..79\n";
    const auto grid = Board::parse(lines);
    ASSERT_TRUE(grid);
    EXPECT_EQ(Board::string(*grid),
        "530070000600195000098000060800060003400803001700020006060000280000419005000080079");
    EXPECT_EQ(Board::clueCount(*grid), 30);

    EXPECT_EQ(Board::parse(std::string(81, '0')), Grid(81, 0));
    // Exactly 81 cells are needed; one fewer or one more is refused.
    EXPECT_FALSE(Board::parse(std::string(80, '1')));
    EXPECT_FALSE(Board::parse(std::string(82, '1')));
    // Separators of any kind are skipped, multi-byte characters included.
    EXPECT_TRUE(Board::parse("\u00b7|" + std::string(81, '.') + "\u2014"));
    EXPECT_EQ(Board::string(Grid(81, 0)), std::string(81, '0'));
}

TEST(Board, CompleteAndValid)
{
    const Grid base = Generator::baseGrid();
    EXPECT_TRUE(Board::isCompleteAndValid(base));

    Grid withZero = base;
    withZero[17] = 0;
    EXPECT_FALSE(Board::isCompleteAndValid(withZero));
    EXPECT_FALSE(Board::isCompleteAndValid(Grid(base.begin(), base.end() - 1)));

    Grid repeatedRow = base;
    // Every row still holds nine different digits after this copy, so only a check of columns or
    // boxes can notice it.
    std::copy(base.begin(), base.begin() + 9, repeatedRow.begin() + 9);
    EXPECT_FALSE(Board::isCompleteAndValid(repeatedRow));

    Grid outOfRange = base;
    outOfRange[0] = 10;
    EXPECT_FALSE(Board::isCompleteAndValid(outOfRange));
}

// Runs in a process of its own under ctest, so both threads race for the first use of every table.
TEST(Board, TablesBuiltOnceFromTwoThreads)
{
    // Adds up every entry of both tables, so that a thread seeing a half-built table would most
    // likely get another sum.
    const auto checksum = [] {
        long sum = 0;
        for (const auto &peers : Board::peers())
            sum += std::accumulate(peers.begin(), peers.end(), 0L);
        for (const auto &unit : Board::units())
            sum += std::accumulate(unit.begin(), unit.end(), 0L);
        return sum;
    };
    // Each thread writes only its own variable, and both are read after the joins, so no lock is
    // needed.
    long first = 0, second = 0;
    std::thread a([&] { first = checksum(); });
    std::thread b([&] { second = checksum(); });
    a.join();
    b.join();
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, checksum());
}
