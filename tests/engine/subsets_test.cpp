/*
 * Checks the search for naked and hidden subsets of two or three cells: which subset it reports,
 * how the step is worded and marked, and which candidates go. Each test narrows an open board,
 * wraps the search for one size in a Finder and hands both to a shared runner. Four tests compare
 * a step field by field, while the SubsetOrder table covers search order and the cases without a
 * step. Cells count from 0 row by row; units are rows from 0, columns from 9 and boxes from 18.
 * Digits are stripped from a unit before single cells are set, because setting replaces what was
 * there.
 */
#include "engine/grader.h"
#include "finder_positions.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace finder_positions;

namespace {

using Elims = std::vector<Step::Elimination>;

// Binds one subset size so the search fits the Finder shape the shared runners take. The size is
// captured by value, since the parameter is gone by the time the finder runs.
Finder naked(int size)
{
    return [size](State &s, bool explain) { return Grader::nakedSubset(s, size, explain); };
}

Finder hidden(int size)
{
    return [size](State &s, bool explain) { return Grader::hiddenSubset(s, size, explain); };
}

} // namespace

TEST(NakedSubset, PairInRowIsWordedAndApplied)
{
    State state = openState();
    const auto row = unitCells(2);
    // Row 3 is cells 18 to 26. Leaving 4 in cell 21 alone and 7 nowhere gives the pair exactly one
    // candidate to remove, {21, 4}. The pair's own cells are set afterwards, because these two
    // calls strip 4 and 7 from them as well.
    removeExcept(state, row, { 21 }, 4);
    removeExcept(state, row, {}, 7);
    setCandidates(state, 18, { 4, 7 });
    setCandidates(state, 20, { 4, 7 });
    setCandidates(state, 21, { 4, 5, 6 });

    const Outcome outcome = runBothWays(naked(2), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::nakedPair);
    EXPECT_EQ(step.nudge, "Look at row 3 \u2014 two cells only allow 4 and 7.");
    EXPECT_EQ(step.text, "A pair in row 3 locks 4 and 7 into two cells.");
    // Pattern cells come first, then the cells that lose a candidate.
    EXPECT_EQ(step.cells, (std::vector<int> { 18, 20, 21 }));
    EXPECT_EQ(step.unit, row);
    EXPECT_EQ(step.patternCells, (std::vector<int> { 18, 20 }));
    EXPECT_EQ(step.patternMarks,
        (std::map<int, Mask> { { 18, maskOf({ 4, 7 }) }, { 20, maskOf({ 4, 7 }) } }));
    EXPECT_EQ(step.digits, (std::vector<int> { 4, 7 }));
    EXPECT_EQ(step.eliminations, (Elims { { 21, 4 } }));
    EXPECT_FALSE(step.placement);
    // The elimination must also be carried out on the state passed in: {4, 5, 6} without 4.
    EXPECT_EQ(state.candidates[21], maskOf({ 5, 6 }));
}

TEST(NakedSubset, TripleInBoxListsEliminationsByCellThenDigit)
{
    State state = openState();
    // Cells 30, 40 and 50 lie on the diagonal of box 5, so the box is the one unit they share. No
    // cell holds all of 1, 2 and 9; the triple is the union of three different pairs.
    setCandidates(state, 30, { 1, 2 });
    setCandidates(state, 40, { 2, 9 });
    setCandidates(state, 50, { 1, 9 });
    // The size 2 search gets a copy because a finder may change its state. It finds nothing, as no
    // two of the narrowed cells hold the same two digits.
    State pairs = state;
    EXPECT_EQ(Grader::nakedSubset(pairs, 2, true).kind, Outcome::Kind::none);

    const Outcome outcome = runBothWays(naked(3), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::nakedTriple);
    EXPECT_EQ(step.nudge, "Look at box 5 \u2014 three cells only allow 1, 2, and 9.");
    EXPECT_EQ(step.text, "A triple in box 5 locks 1, 2, and 9 into three cells.");
    EXPECT_EQ(step.unit, unitCells(22));
    EXPECT_EQ(step.cells, (std::vector<int> { 30, 40, 50, 31, 32, 39, 41, 48, 49 }));
    EXPECT_EQ(step.digits, (std::vector<int> { 1, 2, 9 }));
    // The six other cells of the box still have all nine digits, so each loses 1, 2 and 9: 6 x 3 =
    // 18. Entry 3 being {32, 1} shows that one cell is finished before the next begins.
    ASSERT_EQ(step.eliminations.size(), 18u);
    EXPECT_EQ(step.eliminations[0], (Step::Elimination { 31, 1 }));
    EXPECT_EQ(step.eliminations[1], (Step::Elimination { 31, 2 }));
    EXPECT_EQ(step.eliminations[2], (Step::Elimination { 31, 9 }));
    EXPECT_EQ(step.eliminations[3], (Step::Elimination { 32, 1 }));
    EXPECT_EQ(step.patternMarks.at(40), maskOf({ 2, 9 }));
}

TEST(HiddenSubset, PairInColumnIsWordedAndApplied)
{
    State state = openState();
    const auto column = unitCells(9 + 5);
    // In column 6 only cells 14 and 50 keep 3 and 8. Cell 14 still has nine digits and loses seven
    // of them, while cell 50 holds {3, 5, 8} and loses just 5, which makes eight eliminations.
    removeExcept(state, column, { 14, 50 }, 3);
    removeExcept(state, column, { 14, 50 }, 8);
    setCandidates(state, 50, { 3, 5, 8 });

    const Outcome outcome = runBothWays(hidden(2), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::hiddenPair);
    EXPECT_EQ(step.nudge, "Look at column 6 \u2014 3 and 8 only fit in two cells.");
    EXPECT_EQ(step.text, "In column 6, 3 and 8 share a hidden pair.");
    EXPECT_EQ(step.unit, column);
    EXPECT_EQ(step.patternCells, (std::vector<int> { 14, 50 }));
    // Covered cells, then the ones that lost something: a covered cell may appear twice.
    EXPECT_EQ(step.cells, (std::vector<int> { 14, 50, 14, 50 }));
    EXPECT_EQ(step.digits, (std::vector<int> { 3, 8 }));
    EXPECT_EQ(step.eliminations,
        (Elims { { 14, 1 }, { 14, 2 }, { 14, 4 }, { 14, 5 }, { 14, 6 }, { 14, 7 }, { 14, 9 },
            { 50, 5 } }));
    // The marks carry the subset's digits, not everything the cells held before the step.
    EXPECT_EQ(step.patternMarks,
        (std::map<int, Mask> { { 14, maskOf({ 3, 8 }) }, { 50, maskOf({ 3, 8 }) } }));
    EXPECT_EQ(state.candidates[14], maskOf({ 3, 8 }));
}

TEST(HiddenSubset, TripleKeepsFirstAppearanceOrder)
{
    State state = openState();
    const auto row = unitCells(0);
    // Taken digit by digit, 2 brings in cells 5 and 7, then 6 adds cell 3, so the pattern reads 5,
    // 7, 3 and not in ascending order. Any two of 2, 6 and 9 already spread over all three cells,
    // which is why the size 2 search below finds no pair.
    removeExcept(state, row, { 5, 7 }, 2);
    removeExcept(state, row, { 3, 5, 7 }, 6);
    removeExcept(state, row, { 3, 7 }, 9);
    State pairs = state;
    EXPECT_EQ(Grader::hiddenSubset(pairs, 2, true).kind, Outcome::Kind::none);

    const Outcome outcome = runBothWays(hidden(3), state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::hiddenTriple);
    EXPECT_EQ(step.nudge, "Look at row 1 \u2014 2, 6, and 9 only fit in three cells.");
    EXPECT_EQ(step.text, "In row 1, 2, 6, and 9 share a hidden triple.");
    EXPECT_EQ(step.patternCells, (std::vector<int> { 5, 7, 3 }));
    EXPECT_EQ(step.cells, (std::vector<int> { 5, 7, 3, 5, 7, 3 }));
    EXPECT_EQ(step.digits, (std::vector<int> { 2, 6, 9 }));
    EXPECT_EQ(step.patternMarks,
        (std::map<int, Mask> {
            { 5, maskOf({ 2, 6 }) }, { 7, maskOf({ 2, 6, 9 }) }, { 3, maskOf({ 6, 9 }) } }));
    // Besides the subset's digits, each of the three cells still holds 1, 3, 4, 5, 7 and 8, so 3 x
    // 6 = 18. The list follows the pattern order: entry 6 opens cell 7, and the last entry belongs
    // to cell 3.
    ASSERT_EQ(step.eliminations.size(), 18u);
    EXPECT_EQ(step.eliminations.front(), (Step::Elimination { 5, 1 }));
    EXPECT_EQ(step.eliminations[6], (Step::Elimination { 7, 1 }));
    EXPECT_EQ(step.eliminations.back(), (Step::Elimination { 3, 8 }));
}

// Which subset the search reports first, or that it reports none.
struct SubsetCase : Case
{
    bool hidden = false;
    int size = 2;
    int unit = 0; // index into Board::units() of the reported step
    // The unit and both cell lists are compared only when a step comes back, so cases expecting
    // none or a contradiction leave them at their defaults.
    std::vector<int> pattern {};
    std::vector<int> affected {};
};

class SubsetOrder : public testing::TestWithParam<SubsetCase>
{
};

TEST_P(SubsetOrder, ReportsTheFirstInSearchOrder)
{
    const SubsetCase &c = GetParam();
    const auto step = runCase(c.hidden ? hidden(c.size) : naked(c.size), c);
    if (!step)
        return;
    EXPECT_EQ(step->unit, unitCells(c.unit));
    EXPECT_EQ(step->patternCells, c.pattern);
    EXPECT_EQ(step->affectedCells(), c.affected);
}

// A pair {4, 7} in cells 0 and 1 whose row holds 4 and 7 nowhere else.
void pairOnlyBoxCanUse(State &s)
{
    // The row must be stripped first; done last, it would empty cells 0 and 1. Cell 2 loses 4 and
    // 7 here too, so within box 1 the pair can only remove from cells 9, 10, 11, 18, 19 and 20.
    removeExcept(s, unitCells(0), {}, 4);
    removeExcept(s, unitCells(0), {}, 7);
    setCandidates(s, 0, { 4, 7 });
    setCandidates(s, 1, { 4, 7 });
}

INSTANTIATE_TEST_SUITE_P(Finders, SubsetOrder,
    testing::Values(SubsetCase { { "CombinationsInPositionOrder",
                                     [](State &s) {
                                         // Cells 0 and 2 form one pair, cells 1 and 3 another.
                                         // Position 0 is combined with 1, then with 2, so the {1,
                                         // 2} pair is met first. Cell 4 alone keeps 1 to 4 outside
                                         // the pairs and is the one cell affected.
                                         for (int d = 1; d <= 4; ++d)
                                             removeExcept(s, unitCells(0), { 4 }, d);
                                         setCandidates(s, 0, { 1, 2 });
                                         setCandidates(s, 1, { 3, 4 });
                                         setCandidates(s, 2, { 1, 2 });
                                         setCandidates(s, 3, { 3, 4 });
                                     },
                                     Outcome::Kind::step },
                        false, 2, 0, { 0, 2 }, { 4 } },
        SubsetCase {
            { "PairThatRemovesNothingIsPassedToItsBox", pairOnlyBoxCanUse, Outcome::Kind::step },
            false, 2, 18, { 0, 1 }, { 9, 10, 11, 18, 19, 20 } },
        SubsetCase { { "RowsBeforeBoxes",
                         [](State &s) {
                             // The pair in box 1 (unit 18) is usable too, but row 6 (unit 5) is
                             // searched earlier and wins.
                             pairOnlyBoxCanUse(s);
                             setCandidates(s, 50, { 1, 2 });
                             setCandidates(s, 53, { 1, 2 });
                         },
                         Outcome::Kind::step },
            false, 2, 5, { 50, 53 }, { 45, 46, 47, 48, 49, 51, 52 } },
        SubsetCase { { "SingleCandidateCellNeverJoins",
                         [](State &s) {
                             // The two cells hold just 1 and 2 between them, which would pass for
                             // a pair if a cell with one candidate could join.
                             setCandidates(s, 0, { 1 });
                             setCandidates(s, 1, { 1, 2 });
                         },
                         Outcome::Kind::none },
            false, 2 },
        SubsetCase { { "EmptiedCellIsContradiction",
                         [](State &s) {
                             // Any two of these cells lock 4 and 7, which takes both candidates
                             // from the third and leaves it empty.
                             for (int cell : { 0, 1, 2 })
                                 setCandidates(s, cell, { 4, 7 });
                         },
                         Outcome::Kind::contradiction },
            false, 2 },
        SubsetCase { { "NakedTripleOfThreePairs",
                         [](State &s) {
                             setCandidates(s, 72, { 1, 2 });
                             setCandidates(s, 76, { 2, 3 });
                             setCandidates(s, 80, { 1, 3 });
                         },
                         Outcome::Kind::step },
            false, 3, 8, { 72, 76, 80 }, { 73, 74, 75, 77, 78, 79 } },
        SubsetCase { { "HiddenPairHoldingNothingElseIsSkipped",
                         [](State &s) {
                             // Both cells end up with exactly {3, 8}, so the hidden pair has
                             // nothing to remove and must not be reported as a step.
                             removeExcept(s, unitCells(14), { 14, 50 }, 3);
                             removeExcept(s, unitCells(14), { 14, 50 }, 8);
                             setCandidates(s, 14, { 3, 8 });
                             setCandidates(s, 50, { 3, 8 });
                         },
                         Outcome::Kind::none },
            true, 2 },
        SubsetCase { { "DigitInOneCellNeverJoins",
                         [](State &s) {
                             // Digits 1 and 2 fit only in cells 0 and 1, which would pass for a
                             // hidden pair if a digit with a single place could join.
                             removeExcept(s, unitCells(0), { 0 }, 1);
                             removeExcept(s, unitCells(0), { 0, 1 }, 2);
                         },
                         Outcome::Kind::none },
            true, 2 },
        SubsetCase { { "HiddenPairInRowBeforeColumn",
                         [](State &s) {
                             // Column 9 (unit 17) and row 8 (unit 7) each hold a hidden pair. The
                             // row is reported even though the column's pair starts at the lower
                             // cell 8, so unit order decides and not cell order.
                             removeExcept(s, unitCells(9 + 8), { 8, 17 }, 5);
                             removeExcept(s, unitCells(9 + 8), { 8, 17 }, 6);
                             removeExcept(s, unitCells(7), { 63, 64 }, 1);
                             removeExcept(s, unitCells(7), { 63, 64 }, 2);
                         },
                         Outcome::Kind::step },
            true, 2, 7, { 63, 64 }, { 63, 64 } }),
    caseName<SubsetCase>);
