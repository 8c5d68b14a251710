/*
 * Checks the Y-Wing search: a pivot with two candidates and two wings that each share a different
 * one of them and have the same third digit. One test compares the reported step field by field
 * and sees it applied to the state. The WingSearch table then varies the layout to cover the order
 * of reported cells, shapes that are no wing, and an elimination that empties a cell.
 */
#include "engine/grader.h"
#include "finder_positions.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace finder_positions;

namespace {

const Finder yWing = [](State &s, bool explain) { return Grader::yWing(s, explain); };

} // namespace

TEST(YWing, PivotAndWingsAreWordedAndApplied)
{
    State state = openState();
    // If the pivot is 3, cell 36 must be 6; if it is 8, cell 4 must be 6. Cell 0 shares row 1 with
    // cell 4 and column 1 with cell 36, so it cannot be 6. Apart from the pivot, no other cell
    // sees both wings.
    setCandidates(state, 40, { 3, 8 }); // pivot
    setCandidates(state, 4, { 8, 6 }); // first wing: earlier in the list than its mirror
    setCandidates(state, 36, { 3, 6 });

    const Outcome outcome = runBothWays(yWing, state);
    ASSERT_TRUE(outcome.step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::yWing);
    EXPECT_EQ(step.nudge, "Look at row 5, column 5 and its two wings \u2014 one wing must be 6.");
    EXPECT_EQ(
        step.text, "A Y-Wing pivoted at row 5, column 5 removes 6 from cells that see both wings.");
    EXPECT_EQ(step.cells, (std::vector<int> { 40, 4, 36, 0 }));
    // The pattern spans a row and a column, so there is no single unit to report.
    EXPECT_TRUE(step.unit.empty());
    EXPECT_EQ(step.patternCells, (std::vector<int> { 40, 4, 36 }));
    EXPECT_EQ(step.patternMarks,
        (std::map<int, Mask> {
            { 40, maskOf({ 3, 8 }) }, { 4, maskOf({ 6, 8 }) }, { 36, maskOf({ 3, 6 }) } }));
    EXPECT_EQ(step.digits, (std::vector<int> { 6 }));
    EXPECT_EQ(step.eliminations, (std::vector<Step::Elimination> { { 0, 6 } }));
    EXPECT_FALSE(step.placement);
    EXPECT_EQ(state.candidates[0], maskOf({ 1, 2, 3, 4, 5, 7, 8, 9 }));
}

// Which wing the search reports, or that it reports none.
struct WingCase : Case
{
    std::vector<int> cells {};
};

class WingSearch : public testing::TestWithParam<WingCase>
{
};

TEST_P(WingSearch, ReportsTheFirstInSearchOrder)
{
    const WingCase &c = GetParam();
    const auto step = runCase(yWing, c);
    if (step) {
        EXPECT_EQ(step->cells, c.cells);
    }
}

// Pivot at the centre with wings in row 5 and column 5.
void centreWing(State &s)
{
    setCandidates(s, 40, { 3, 8 });
    setCandidates(s, 4, { 8, 6 });
    setCandidates(s, 36, { 3, 6 });
}

INSTANTIATE_TEST_SUITE_P(Finders, WingSearch,
    testing::Values(WingCase { { "EveryCellSeeingBothWingsAscending",
                                   [](State &s) {
                                       // Cells 29, 38 and 47 share column 3 with cell 2 and a box
                                       // with cell 27; cells 9 and 18 share column 1 with cell 27
                                       // and a box with cell 2. These five lose 3, and are listed
                                       // in ascending order after the pivot and wings.
                                       setCandidates(s, 0, { 1, 2 });
                                       setCandidates(s, 2, { 1, 3 });
                                       setCandidates(s, 27, { 2, 3 });
                                   },
                                   Outcome::Kind::step },
                        { 0, 2, 27, 9, 18, 29, 38, 47 } },
        WingCase { { "WingsThatSeeEachOtherAreNoWing",
            [](State &s) {
                // All three cells stand in row 5, so the wings see each other and the shape is a
                // naked triple instead.
                setCandidates(s, 40, { 3, 8 });
                setCandidates(s, 36, { 3, 6 });
                setCandidates(s, 44, { 8, 6 });
            },
            Outcome::Kind::none } },
        WingCase { { "SecondWingWithAThirdDigitIsNoWing",
            [](State &s) {
                centreWing(s);
                setCandidates(s, 36, { 3, 6, 7 });
            },
            Outcome::Kind::none } },
        WingCase { { "WingThatRemovesNothingIsSkipped",
            [](State &s) {
                centreWing(s);
                // Cell 0 is the one possible target, and it has no 6 to lose.
                setCandidates(s, 0, { 1, 2, 5 });
            },
            Outcome::Kind::none } },
        WingCase { { "EmptiedCellIsContradiction",
            [](State &s) {
                centreWing(s);
                // Removing 6 takes the last candidate from cell 0.
                setCandidates(s, 0, { 6 });
            },
            Outcome::Kind::contradiction } }),
    caseName<WingCase>);
