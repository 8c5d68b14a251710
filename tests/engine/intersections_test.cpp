/*
 * Checks how Grader finds and applies the two intersections, where a digit confined to the overlap
 * of a box and a line can be dropped from the rest of the other unit. The tests use removeExcept()
 * to confine a digit to a few cells of one unit, then run a finder on that state. The single tests
 * compare the wording and fields of the reported step, while the IntersectionOrder table fixes
 * which intersection wins when several are present and when nothing is reported. Cells run from 0
 * to 80 row by row, but the texts count rows, columns and boxes from 1.
 */
#include "engine/grader.h"
#include "finder_positions.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace finder_positions;

namespace {

using Elims = std::vector<Step::Elimination>;

// Gives both searches the same Finder signature, so runBothWays() and runCase() can take either
// one.
const Finder pointing = [](State &s, bool explain) { return Grader::pointing(s, explain); };
const Finder claiming = [](State &s, bool explain) { return Grader::claiming(s, explain); };

} // namespace

TEST(Pointing, RowInBoxIsWordedAndApplied)
{
    State state = openState();
    // Unit 18 is box 1. With 6 left only in cells 9 and 10, both in row 2, the row's cells outside
    // the box, 12 to 17, must lose it.
    removeExcept(state, unitCells(18), { 9, 10 }, 6);

    const Outcome outcome = runBothWays(pointing, state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::pointing);
    EXPECT_EQ(step.nudge, "Look at box 1 \u2014 6 only sits in row 2.");
    EXPECT_EQ(step.text, "In box 1, 6 points along row 2.");
    // The pattern cells come first, then the cells that lose the digit. Cell 11 lies in both units
    // but is absent, because the setup already took 6 from it.
    EXPECT_EQ(step.cells, (std::vector<int> { 9, 10, 12, 13, 14, 15, 16, 17 }));
    EXPECT_EQ(step.unit, unitCells(18));
    EXPECT_EQ(step.patternCells, (std::vector<int> { 9, 10 }));
    EXPECT_EQ(
        step.patternMarks, (std::map<int, Mask> { { 9, maskOf({ 6 }) }, { 10, maskOf({ 6 }) } }));
    EXPECT_EQ(step.digits, (std::vector<int> { 6 }));
    EXPECT_EQ(step.eliminations,
        (Elims { { 12, 6 }, { 13, 6 }, { 14, 6 }, { 15, 6 }, { 16, 6 }, { 17, 6 } }));
    EXPECT_FALSE(step.placement);
    // Only 6 is gone from cell 12, so the finder has changed the state as well as reporting the
    // step.
    EXPECT_EQ(state.candidates[12], maskOf({ 1, 2, 3, 4, 5, 7, 8, 9 }));
}

TEST(Pointing, ColumnInBoxIsWorded)
{
    State state = openState();
    // Unit 26 is box 9. Cells 60 and 69 both lie in column 7, whose cells outside the box are 6,
    // 15, 24, 33, 42 and 51.
    removeExcept(state, unitCells(26), { 60, 69 }, 4);
    const Outcome outcome = runBothWays(pointing, state);
    ASSERT_TRUE(outcome.step);
    EXPECT_EQ(outcome.step->nudge, "Look at box 9 \u2014 4 only sits in column 7.");
    EXPECT_EQ(outcome.step->text, "In box 9, 4 points along column 7.");
    EXPECT_EQ(outcome.step->cells, (std::vector<int> { 60, 69, 6, 15, 24, 33, 42, 51 }));
}

TEST(Claiming, ColumnIntoBoxIsWordedAndApplied)
{
    State state = openState();
    // Columns start at index 9, so 9 + 7 is column 8. Cells 34 and 43 are also in box 6, which
    // loses 4 everywhere outside that column.
    removeExcept(state, unitCells(9 + 7), { 34, 43 }, 4);

    const Outcome outcome = runBothWays(claiming, state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::claiming);
    EXPECT_EQ(step.nudge, "Look at column 8 \u2014 4 only fits inside box 6.");
    EXPECT_EQ(step.text, "In column 8, 4 is claimed by box 6.");
    EXPECT_EQ(step.cells, (std::vector<int> { 34, 43, 33, 35, 42, 44, 51, 53 }));
    EXPECT_EQ(step.unit, unitCells(9 + 7));
    EXPECT_EQ(step.patternCells, (std::vector<int> { 34, 43 }));
    EXPECT_EQ(
        step.patternMarks, (std::map<int, Mask> { { 34, maskOf({ 4 }) }, { 43, maskOf({ 4 }) } }));
    EXPECT_EQ(step.digits, (std::vector<int> { 4 }));
    EXPECT_EQ(step.eliminations,
        (Elims { { 33, 4 }, { 35, 4 }, { 42, 4 }, { 44, 4 }, { 51, 4 }, { 53, 4 } }));
}

TEST(Claiming, RowIsWorded)
{
    State state = openState();
    // Unit 8 is row 9, and cells 72 and 73 are its first two, inside box 7.
    removeExcept(state, unitCells(8), { 72, 73 }, 5);
    const Outcome outcome = runBothWays(claiming, state);
    ASSERT_TRUE(outcome.step);
    EXPECT_EQ(outcome.step->nudge, "Look at row 9 \u2014 5 only fits inside box 7.");
    EXPECT_EQ(outcome.step->text, "In row 9, 5 is claimed by box 7.");
}

// Which intersection the search reports first, or that it reports none.
struct IntersectionCase : Case
{
    // Picks the finder to run: claiming when true, pointing when false.
    bool claims = false;
    int unit = 0; // index into Board::units() of the reported step
    int digit = 0;
    // Cells of the reported unit that still hold the digit.
    std::vector<int> pattern {};
    // Cells that lose the digit, in the order affectedCells() lists them.
    std::vector<int> affected {};
};

class IntersectionOrder : public testing::TestWithParam<IntersectionCase>
{
};

TEST_P(IntersectionOrder, ReportsTheFirstInSearchOrder)
{
    const IntersectionCase &c = GetParam();
    const auto step = runCase(c.claims ? claiming : pointing, c);
    // Cases that expect no step leave the unit, digit and cell lists at their defaults, so there
    // is nothing to compare.
    if (!step)
        return;
    EXPECT_EQ(step->unit, unitCells(c.unit));
    EXPECT_EQ(step->digits, std::vector<int> { c.digit });
    EXPECT_EQ(step->patternCells, c.pattern);
    EXPECT_EQ(step->affectedCells(), c.affected);
}

INSTANTIATE_TEST_SUITE_P(Finders, IntersectionOrder,
    testing::Values(
        IntersectionCase {
            { "PointingSkipsOnePlace", [](State &s) { removeExcept(s, unitCells(18), { 9 }, 6); },
                Outcome::Kind::none },
            false },
        IntersectionCase { { "PointingThatRemovesNothingGoesOnToNextDigit",
                               [](State &s) {
                                   // Row 2 has already lost 6 outside box 1, so pointing with 6
                                   // would remove nothing and must not be reported. The search
                                   // moves on to 7, which sits in cells 0 and 18 of column 1 and
                                   // clears the rest of that column.
                                   removeExcept(s, unitCells(1), { 9, 10 }, 6);
                                   removeExcept(s, unitCells(18), { 9, 10 }, 6);
                                   removeExcept(s, unitCells(18), { 0, 18 }, 7);
                               },
                               Outcome::Kind::step },
            false, 18, 7, { 0, 18 }, { 27, 36, 45, 54, 63, 72 } },
        IntersectionCase { { "PointingBoxesBeforeDigits",
                               [](State &s) {
                                   // Box 2 offers the lower digit 1, yet box 1 with 9 is expected,
                                   // so all digits of one box are tried before the next box.
                                   removeExcept(s, unitCells(19), { 3, 4 }, 1);
                                   removeExcept(s, unitCells(18), { 19, 20 }, 9);
                               },
                               Outcome::Kind::step },
            false, 18, 9, { 19, 20 }, { 21, 22, 23, 24, 25, 26 } },
        IntersectionCase { { "PointingEmptyingACellIsContradiction",
                               [](State &s) {
                                   removeExcept(s, unitCells(18), { 9, 10 }, 6);
                                   // Cell 12 holds nothing but 6, so pointing along row 2 leaves
                                   // it without candidates.
                                   setCandidates(s, 12, { 6 });
                               },
                               Outcome::Kind::contradiction },
            false },
        IntersectionCase { { "ClaimingRowsBeforeColumns",
                               [](State &s) {
                                   // Column 1 offers digit 2, but the last row with the higher
                                   // digit 5 still comes first.
                                   removeExcept(s, unitCells(9), { 0, 9 }, 2);
                                   removeExcept(s, unitCells(8), { 72, 73 }, 5);
                               },
                               Outcome::Kind::step },
            true, 8, 5, { 72, 73 }, { 54, 55, 56, 63, 64, 65 } },
        IntersectionCase {
            { "ClaimingSkipsOnePlace", [](State &s) { removeExcept(s, unitCells(8), { 72 }, 5); },
                Outcome::Kind::none },
            true },
        IntersectionCase { { "ClaimingThatRemovesNothingGoesOn",
                               [](State &s) {
                                   removeExcept(s, unitCells(8), { 72, 73 }, 5);
                                   // Unit 24 is box 7. It has no 5 outside cells 72 and 73, so
                                   // claiming 5 would change nothing and the same row goes on to
                                   // 6.
                                   removeExcept(s, unitCells(18 + 6), { 72, 73 }, 5);
                                   removeExcept(s, unitCells(8), { 72, 73 }, 6);
                               },
                               Outcome::Kind::step },
            true, 8, 6, { 72, 73 }, { 54, 55, 56, 63, 64, 65 } }),
    caseName<IntersectionCase>);
