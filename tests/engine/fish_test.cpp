/*
 * Checks Grader::fish: which pattern it reports first, how the step is worded and which candidates
 * it removes. Each test carves an open state until one digit has few places in chosen lines, then
 * runs the search both explained and quiet through the shared helpers. Size 2 is an X-Wing and
 * size 3 a swordfish. Cells, rows and columns count from zero in the code but from one in the
 * sentences.
 */
#include "engine/grader.h"
#include "finder_positions.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace finder_positions;

namespace {

std::vector<int> row(int r)
{
    return unitCells(r);
}
std::vector<int> column(int c)
{
    // Columns follow the nine rows in the table of units.
    return unitCells(9 + c);
}

// Binds the size, so that the search fits the two-argument form the helpers call.
Finder fish(int size)
{
    return [size](State &s, bool explain) { return Grader::fish(s, size, explain); };
}

} // namespace

TEST(Fish, XWingOnRowsIsWordedAndAppliedRowByRow)
{
    State state = openState();
    // Row 1 covers cells 9 to 17, so 11 and 16 are its columns 2 and 7; 56 and 61 are the same
    // columns in row 6. Digit 4 is now tied to these columns in both rows.
    removeExcept(state, row(1), { 11, 16 }, 4);
    removeExcept(state, row(6), { 56, 61 }, 4);

    const Outcome outcome = runBothWays(fish(2), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::xWing);
    EXPECT_EQ(step.nudge, "Look for 4 in rows 2 and 7 \u2014 it lines up on columns 3 and 8.");
    EXPECT_EQ(step.text, "4 forms an X-Wing on rows 2 and 7, locking columns 3 and 8.");
    EXPECT_EQ(step.patternCells, (std::vector<int> { 11, 16, 56, 61 }));
    // The four pattern cells come first, then the cells that lose the digit, row by row.
    EXPECT_EQ(step.cells,
        (std::vector<int> {
            11, 16, 56, 61, 2, 7, 20, 25, 29, 34, 38, 43, 47, 52, 65, 70, 74, 79 }));
    EXPECT_TRUE(step.unit.empty());
    EXPECT_EQ(step.digits, (std::vector<int> { 4 }));
    EXPECT_EQ(step.patternMarks.size(), 4u);
    EXPECT_EQ(step.patternMarks.at(56), maskOf({ 4 }));
    // Two columns times the seven rows outside the pattern.
    ASSERT_EQ(step.eliminations.size(), 14u);
    EXPECT_EQ(step.eliminations.front(), (Step::Elimination { 2, 4 }));
    EXPECT_EQ(step.eliminations.back(), (Step::Elimination { 79, 4 }));
    EXPECT_FALSE(step.placement);
    // The search also changes the state it is given: 4 has left cell 2 and nothing else has.
    EXPECT_EQ(state.candidates[2], maskOf({ 1, 2, 3, 5, 6, 7, 8, 9 }));
}

TEST(Fish, SwordfishOnColumnsSortsTheCoverListButWalksCoveredOrder)
{
    State state = openState();
    removeExcept(state, column(0), { 27, 72 }, 9); // rows 3, 8
    removeExcept(state, column(4), { 13, 76 }, 9); // rows 1, 8
    removeExcept(state, column(7), { 16, 34 }, 9); // rows 1, 3
    // Any two of these columns span three rows, so no X-Wing exists; all three together still span
    // only rows 1, 3 and 8, which makes the swordfish. The copy keeps this run apart from the
    // next.
    State pairs = state;
    EXPECT_EQ(Grader::fish(pairs, 2, true).kind, Outcome::Kind::none);

    const Outcome outcome = runBothWays(fish(3), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::swordfish);
    EXPECT_EQ(
        step.nudge, "Look for 9 in columns 1, 5, and 8 \u2014 it lines up on rows 2, 4, and 9.");
    EXPECT_EQ(step.text, "9 forms a swordfish on columns 1, 5, and 8, locking rows 2, 4, and 9.");
    // Column by column, in the order of the lines and not of the cell numbers.
    EXPECT_EQ(step.patternCells, (std::vector<int> { 27, 72, 13, 76, 16, 34 }));
    // Column by column, each in covered order: rows 3, 8, then 1.
    ASSERT_EQ(step.eliminations.size(), 18u);
    // Column 0 brings in rows 3 and 8 and column 4 adds row 1, so column 1 loses 28, 73 and then
    // 10. Six other columns times three rows make 18.
    EXPECT_EQ(step.eliminations[0], (Step::Elimination { 28, 9 }));
    EXPECT_EQ(step.eliminations[1], (Step::Elimination { 73, 9 }));
    EXPECT_EQ(step.eliminations[2], (Step::Elimination { 10, 9 }));
    EXPECT_EQ(step.eliminations[3], (Step::Elimination { 29, 9 }));
    EXPECT_EQ(step.eliminations.back(), (Step::Elimination { 17, 9 }));
}

// Which fish the search reports first, or that it reports none.
struct FishCase : Case
{
    // The defaults let rows that expect no step leave out the digit and pattern, which are then
    // not compared.
    int size = 2;
    int digit = 0;
    std::vector<int> pattern {};
};

class FishOrder : public testing::TestWithParam<FishCase>
{
};

TEST_P(FishOrder, ReportsTheFirstInSearchOrder)
{
    const FishCase &c = GetParam();
    const auto step = runCase(fish(c.size), c);
    // Rows that expect no step end here; runCase has already recorded any difference in the
    // outcome.
    if (!step)
        return;
    EXPECT_EQ(step->digits, std::vector<int> { c.digit });
    EXPECT_EQ(step->patternCells, c.pattern);
}

// An X-Wing of 4 on rows 2 and 7 whose columns hold 4 nowhere else.
void idleXWing(State &s)
{
    // Sweeping all nine columns leaves 4 in just these four cells of the whole grid, so the
    // pattern exists but has nothing to remove.
    for (int c = 0; c < 9; ++c)
        removeExcept(s, column(c), { 11, 16, 56, 61 }, 4);
}

void threeRowsOfSix(State &s)
{
    // Each row keeps 6 in columns 1 to 3: three places are too many for an X-Wing, but three rows
    // on three columns make a swordfish.
    for (int r : { 0, 4, 8 })
        removeExcept(s, row(r), { 9 * r + 1, 9 * r + 2, 9 * r + 3 }, 6);
}

INSTANTIATE_TEST_SUITE_P(Finders, FishOrder,
    testing::Values(
        FishCase { { "XWingThatRemovesNothingIsSkipped", idleXWing, Outcome::Kind::none }, 2 },
        FishCase { { "SearchGoesOnToTheNextDigit",
                       [](State &s) {
                           // The X-Wing of 4 removes nothing, so the search must carry on and find
                           // 5 in the corner cells.
                           idleXWing(s);
                           removeExcept(s, row(0), { 0, 8 }, 5);
                           removeExcept(s, row(8), { 72, 80 }, 5);
                       },
                       Outcome::Kind::step },
            2, 5, { 0, 8, 72, 80 } },
        FishCase { { "ColumnsOfDigitOneBeforeRowsOfDigitTwo",
                       [](State &s) {
                           // Both patterns are usable. Digit 1 wins although it lies on columns,
                           // because the search finishes one digit in both directions before the
                           // next.
                           removeExcept(s, row(0), { 0, 4 }, 2);
                           removeExcept(s, row(3), { 27, 31 }, 2);
                           removeExcept(s, column(2), { 11, 65 }, 1);
                           removeExcept(s, column(5), { 14, 68 }, 1);
                       },
                       Outcome::Kind::step },
            2, 1, { 11, 65, 14, 68 } },
        FishCase { { "RowsBeforeColumnsForOneDigit",
                       [](State &s) {
                           // The columns are carved first, yet the rows are reported: the search
                           // order decides, not the order of carving.
                           removeExcept(s, column(2), { 11, 65 }, 3);
                           removeExcept(s, column(5), { 14, 68 }, 3);
                           removeExcept(s, row(0), { 0, 4 }, 3);
                           removeExcept(s, row(3), { 27, 31 }, 3);
                       },
                       Outcome::Kind::step },
            2, 3, { 0, 4, 27, 31 } },
        FishCase { { "LineWithOnePlaceNeverJoins",
                       [](State &s) {
                           // Cells 3, 48 and 51 lie in just two columns, but row 0 has a single
                           // place for the digit and so is not taken as a line.
                           removeExcept(s, row(0), { 3 }, 1);
                           removeExcept(s, row(5), { 48, 51 }, 1);
                       },
                       Outcome::Kind::none },
            2 },
        FishCase { { "LinesWithThreePlacesAreNoXWing", threeRowsOfSix, Outcome::Kind::none }, 2 },
        FishCase { { "ButTheyMakeASwordfish", threeRowsOfSix, Outcome::Kind::step }, 3, 6,
            { 1, 2, 3, 37, 38, 39, 73, 74, 75 } },
        FishCase { { "EmptiedCellIsContradiction",
                       [](State &s) {
                           removeExcept(s, row(1), { 11, 16 }, 4);
                           removeExcept(s, row(6), { 56, 61 }, 4);
                           // Cell 20 lies in column 2, which the X-Wing clears of 4. That was its
                           // last candidate, so the outcome is a contradiction and not a step.
                           setCandidates(s, 20, { 4 });
                       },
                       Outcome::Kind::contradiction },
            2 }),
    caseName<FishCase>);
