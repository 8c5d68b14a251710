#include "engine/generator.h"
#include "engine/hint_chain.h"

#include <gtest/gtest.h>

using namespace engine;
using Grader::State;

namespace {

Grid baseWithout(std::initializer_list<int> cells)
{
    Grid grid = Generator::baseGrid();
    for (int cell : cells)
        grid[cell] = 0;
    return grid;
}

Mask maskOf(std::initializer_list<int> digits)
{
    Mask mask = 0;
    for (int digit : digits)
        mask |= Board::bit(digit);
    return mask;
}

// A hand-made position: every cell filled except the listed ones, which hold the given candidates.
State position(std::initializer_list<std::pair<int, std::initializer_list<int>>> open)
{
    const Grid base = Generator::baseGrid();
    State state;
    for (int cell = 0; cell < 81; ++cell)
        state.values[cell] = std::uint8_t(base[cell]);
    for (const auto &[cell, digits] : open) {
        state.values[cell] = 0;
        state.candidates[cell] = maskOf(digits);
    }
    return state;
}

std::vector<int> cellsOf(const Unit &unit)
{
    return std::vector<int>(unit.begin(), unit.end());
}

Step eliminating(Technique technique, std::vector<int> unit, std::vector<int> pattern,
    std::map<int, Mask> marks, std::vector<int> digits, std::vector<Step::Elimination> eliminations)
{
    std::vector<int> cells = pattern;
    for (const auto &e : eliminations)
        if (std::find(cells.begin(), cells.end(), e.cell) == cells.end())
            cells.push_back(e.cell);
    return Step(technique, "nudge", "text", cells, std::move(unit), std::move(pattern),
        std::move(marks), std::move(digits), std::move(eliminations), std::nullopt);
}

Step placing(Technique technique, int cell, int digit, std::vector<int> unit = {})
{
    return Step(technique, "nudge", "text", { cell }, std::move(unit), {}, {}, { digit }, {},
        Step::Placement { cell, digit });
}

// Row 1 holds a naked pair {1, 2} in cells 0 and 1 that leaves 3 alone in cell 2; box 5 points
// its 5 along row 5 into cell 44, which has nothing to do with that.
State pairPosition()
{
    return position({ { 0, { 1, 2 } }, { 1, { 1, 2 } }, { 2, { 1, 2, 3 } }, { 40, { 5, 7 } },
        { 41, { 5, 8 } }, { 44, { 5, 6 } } });
}

Step pointingIntoRow5()
{
    return eliminating(Technique::pointing, cellsOf(Board::boxes()[4]), { 40, 41 },
        { { 40, maskOf({ 5 }) }, { 41, maskOf({ 5 }) } }, { 5 }, { { 44, 5 } });
}

Step pairInRow1()
{
    return eliminating(Technique::nakedPair, cellsOf(Board::rows()[0]), { 0, 1 },
        { { 0, maskOf({ 1, 2 }) }, { 1, maskOf({ 1, 2 }) } }, { 1, 2 }, { { 2, 1 }, { 2, 2 } });
}

} // namespace

struct PreferredCase {
    const char *name;
    Grid grid;
    int cell;
    Technique technique;
    int digit;
    std::string unit; // empty for a naked single
};

void PrintTo(const PreferredCase &row, std::ostream *out)
{
    *out << row.name;
}

class PreferredSingle : public testing::TestWithParam<PreferredCase> { };

TEST_P(PreferredSingle, AnswersWithTheSingleAtTheSelectedCell)
{
    const PreferredCase &c = GetParam();
    const auto steps = Grader::hintSteps(c.grid, c.cell, 0);
    ASSERT_EQ(steps.size(), 1u);
    const Step &step = steps.front();
    EXPECT_EQ(step.technique, c.technique);
    EXPECT_EQ(step.placement, (Step::Placement { c.cell, c.digit }));
    EXPECT_EQ(step.unit.empty() ? "" : Board::unitName(step.unit), c.unit);
    if (c.technique == Technique::hiddenSingle) {
        const std::string d = std::to_string(c.digit);
        EXPECT_EQ(step.nudge, "Look at " + c.unit + " \u2014 " + d + " only fits in one cell.");
        EXPECT_EQ(step.text, d + " fits in only one cell of " + c.unit + ".");
    }
}

INSTANTIATE_TEST_SUITE_P(Hints, PreferredSingle,
    testing::Values(
        // Cell 0 holds an earlier naked single; the selection wins anyway.
        PreferredCase { "NakedSingleAtSelection", baseWithout({ 0, 80 }), 80,
            Technique::nakedSingle, 8, "" },
        // 5 is hidden both in box 9 and in row 8 of cell 71: the box comes first.
        PreferredCase { "BoxBeforeRow", baseWithout({ 65, 71, 80 }), 71, Technique::hiddenSingle,
            5, "box 9" },
        PreferredCase { "RowWhenNotHiddenInBox", baseWithout({ 63, 69, 75, 78 }), 78,
            Technique::hiddenSingle, 6, "row 9" },
        PreferredCase { "ColumnLast", baseWithout({ 1, 27, 28, 54 }), 27, Technique::hiddenSingle,
            2, "column 1" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(HintSteps, AnyNakedSingleIsTheWholeAnswer)
{
    const Grid grid = baseWithout({ 0, 80 });
    const auto steps = Grader::hintSteps(grid, std::nullopt, 12);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps.front().technique, Technique::nakedSingle);
    EXPECT_EQ(steps.front().placement, (Step::Placement { 0, 1 }));
    EXPECT_EQ(steps.front().nudge, "Look at row 1, column 1 \u2014 only one digit can fit here.");
}

TEST(HintSteps, IgnoresASelectionThatIsNotAnEmptyCell)
{
    const Grid grid = baseWithout({ 0, 80 });
    const auto unselected = Grader::hintSteps(grid, std::nullopt, 12);
    for (int cell : { 1, -1, 81 })
        EXPECT_EQ(Grader::hintSteps(grid, cell, 12), unselected) << cell;
}

TEST(HintSteps, IgnoresASingleWhosePlacementEmptiesAPeer)
{
    // Row 1 misses 1 and 2, and both of its empty cells see a 2 in their column: each allows
    // only 1, so placing it in one leaves the other with nothing.
    Grid grid(81, 0);
    for (int cell = 2; cell < 9; ++cell)
        grid[cell] = cell + 1;
    grid[27] = 2;
    grid[55] = 2;
    State state = *Grader::makeState(grid);
    ASSERT_EQ(state.candidates[0], maskOf({ 1 }));
    EXPECT_FALSE(Grader::preferredSingle(0, state));
    EXPECT_EQ(Grader::hintSteps(grid, 0, 12), Grader::hintSteps(grid, std::nullopt, 12));
}

TEST(HintSteps, BadGridGivesNothing)
{
    Grid clash = baseWithout({ 0 });
    clash[1] = 1;
    EXPECT_TRUE(Grader::hintSteps(clash, 0, 12).empty());
    EXPECT_TRUE(Grader::hintSteps(Grid(80, 0), std::nullopt, 12).empty());
}

TEST(PruneChain, DropsAStepThePlacementDoesNotNeed)
{
    const State before = pairPosition();
    const Step single = placing(Technique::nakedSingle, 2, 3);
    const std::vector<Step> chain { pointingIntoRow5(), pairInRow1(), single };

    EXPECT_EQ(Grader::pruneChain(chain, before), (std::vector { pairInRow1(), single }));
    // Every remaining step is needed: the chain comes back as replayed.
    EXPECT_EQ(Grader::pruneChain({ pairInRow1(), single }, before),
        (std::vector { pairInRow1(), single }));
    // A chain that cannot replay at all comes back as it was handed in.
    const std::vector<Step> broken { pointingIntoRow5(), single };
    EXPECT_EQ(Grader::pruneChain(broken, before), broken);
}

TEST(ReplayChain, KeepsOnlyWhatAStepStillRemovesAndMarksTheStateAfterIt)
{
    // Row 2: 1 and 2 only fit cells 9 and 10. The recorded step saw more candidates than are left
    // and removes a 7 that is already gone.
    const State before = position({ { 9, { 1, 2, 4 } }, { 10, { 1, 2, 5 } }, { 11, { 4, 5 } } });
    const Step recorded = eliminating(Technique::hiddenPair, cellsOf(Board::rows()[1]), { 9, 10 },
        { { 9, maskOf({ 1, 2, 4 }) }, { 10, maskOf({ 1, 2, 5, 7 }) } }, { 1, 2 },
        { { 9, 4 }, { 10, 7 }, { 10, 5 } });

    const auto replayed = Grader::replayChain({ recorded }, before);
    ASSERT_TRUE(replayed);
    ASSERT_EQ(replayed->size(), 1u);
    const Step &step = replayed->front();
    EXPECT_EQ(step.eliminations, (std::vector<Step::Elimination> { { 9, 4 }, { 10, 5 } }));
    EXPECT_EQ(step.cells, (std::vector { 9, 10, 9, 10 }));
    EXPECT_EQ(step.patternMarks, (std::map<int, Mask> { { 9, maskOf({ 1, 2 }) }, { 10, maskOf({ 1, 2 }) } }));
    EXPECT_EQ(step.text, recorded.text);

    // Nothing left to remove: the step no longer replays.
    State after = before;
    after.candidates[9] = maskOf({ 1, 2 });
    after.candidates[10] = maskOf({ 1, 2 });
    EXPECT_FALSE(Grader::replayChain({ recorded }, after));
}

TEST(ReplayChain, KeepsTheMarksOfAYWing)
{
    // Pivot 0 {1, 2}, wings 3 {1, 3} and 27 {2, 3}; cell 30 sees both wings and loses 3.
    const State before = position({ { 0, { 1, 2 } }, { 3, { 1, 3 } }, { 27, { 2, 3 } }, { 30, { 3, 4 } } });
    const std::map<int, Mask> marks { { 0, maskOf({ 1, 2 }) }, { 3, maskOf({ 1, 3 }) },
        { 27, maskOf({ 2, 3 }) } };
    const Step wing = eliminating(Technique::yWing, {}, { 0, 3, 27 }, marks, { 3 }, { { 30, 3 } });
    const auto replayed = Grader::replayChain({ wing }, before);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->front().patternMarks, marks);

    State changed = before;
    changed.candidates[3] = maskOf({ 1, 3, 5 });
    EXPECT_FALSE(Grader::stillHolds(wing, changed));
}

TEST(StillHolds, SinglesNeedTheirDigitToBeTheOnlyChoice)
{
    const State state = position({ { 0, { 4 } }, { 1, { 4, 5 } }, { 2, { 5, 6 } } });
    EXPECT_TRUE(Grader::stillHolds(placing(Technique::nakedSingle, 0, 4), state));
    EXPECT_FALSE(Grader::stillHolds(placing(Technique::nakedSingle, 1, 4), state));
    const std::vector<int> row = cellsOf(Board::rows()[0]);
    EXPECT_TRUE(Grader::stillHolds(placing(Technique::hiddenSingle, 2, 6, row), state));
    EXPECT_FALSE(Grader::stillHolds(placing(Technique::hiddenSingle, 1, 5, row), state));
    EXPECT_FALSE(Grader::stillHolds(placing(Technique::hiddenSingle, 2, 6), state)) << "no unit";
}

TEST(StillHolds, SubsetsAndIntersectionsNeedTheirPatternIntact)
{
    State state = pairPosition();
    EXPECT_TRUE(Grader::stillHolds(pairInRow1(), state));
    EXPECT_TRUE(Grader::stillHolds(pointingIntoRow5(), state));

    State widened = state;
    widened.candidates[1] = maskOf({ 1, 2, 3 }); // no longer a pair
    widened.values[48] = 0;
    widened.candidates[48] = maskOf({ 5, 9 }); // box 5 holds 5 outside the pattern
    EXPECT_FALSE(Grader::stillHolds(pairInRow1(), widened));
    EXPECT_FALSE(Grader::stillHolds(pointingIntoRow5(), widened));

    State done = state;
    done.candidates[2] = maskOf({ 3 });
    done.candidates[44] = maskOf({ 6 });
    EXPECT_FALSE(Grader::stillHolds(pairInRow1(), done)) << "nothing left to remove";
    EXPECT_FALSE(Grader::stillHolds(pointingIntoRow5(), done));
}

TEST(StillHolds, FishChecksTheLinesItsEliminationsCross)
{
    // 4 fits rows 2 and 7 only in columns 3 and 8; cell 29 in column 3 loses it.
    const State state = position({ { 11, { 4, 1 } }, { 16, { 4, 2 } }, { 56, { 4, 3 } },
        { 61, { 4, 5 } }, { 29, { 4, 9 } } });
    const std::map<int, Mask> marks { { 11, maskOf({ 4 }) }, { 16, maskOf({ 4 }) },
        { 56, maskOf({ 4 }) }, { 61, maskOf({ 4 }) } };
    const Step wing = eliminating(Technique::xWing, {}, { 11, 16, 56, 61 }, marks, { 4 }, { { 29, 4 } });
    EXPECT_TRUE(Grader::stillHolds(wing, state));
    EXPECT_EQ(Grader::openCells(Board::rows()[1], state, maskOf({ 4 })), (std::vector { 11, 16 }));

    State thirdPlace = state;
    thirdPlace.values[13] = 0;
    thirdPlace.candidates[13] = maskOf({ 4, 7 });
    EXPECT_FALSE(Grader::stillHolds(wing, thirdPlace));

    // Eliminations on both sides of the pattern fit no orientation.
    const Step mixed = eliminating(Technique::xWing, {}, { 11, 16, 56, 61 }, marks, { 4 },
        { { 29, 4 }, { 13, 4 } });
    EXPECT_FALSE(Grader::stillHolds(mixed, thirdPlace));
}

// Positions from hard practice puzzles on which the next placement takes a long chain.
struct LongChainCase {
    const char *name;
    const char *grid;
    std::size_t found; // steps up to the placement
    std::size_t pruned; // steps the placement needs
    Step::Placement placement;
};

void PrintTo(const LongChainCase &row, std::ostream *out)
{
    *out << row.name;
}

class LongChain : public testing::TestWithParam<LongChainCase> { };

TEST_P(LongChain, AnswersOnlyWhenThePrunedChainFitsTheLimit)
{
    const LongChainCase &c = GetParam();
    const Grid grid = *Board::parse(c.grid);
    ASSERT_EQ(Grader::stepsToNextPlacement(grid, 100).size(), c.found);

    // The chain is built past the limit (up to 64 steps) and pruned before it is compared.
    const int limit = int(c.pruned);
    const auto steps = Grader::hintSteps(grid, std::nullopt, limit);
    ASSERT_EQ(steps.size(), c.pruned);
    for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
        EXPECT_FALSE(steps[i].placement) << i;
        EXPECT_FALSE(steps[i].eliminations.empty()) << i;
    }
    EXPECT_EQ(steps.back().placement, c.placement);
    EXPECT_TRUE(Grader::hintSteps(grid, std::nullopt, limit - 1).empty());
}

INSTANTIATE_TEST_SUITE_P(Hints, LongChain,
    testing::Values(
        // Every single written in; two of the fifteen steps are not needed.
        LongChainCase { "ThirteenSteps",
            "000408007000100208000000010091002300035916002002307190069004000204705000500601024",
            15, 13, { 67, 3 } },
        // Fifty elimination steps before the placement, eleven of them needed: with limit 12
        // the chain still grows past 12.
        LongChainCase { "FiftyOneStepsPrunedToTwelve",
            "073601450120000003008504000040300100200090600000000900010000000090206007604000005",
            51, 12, { 4, 2 } }),
    [](const auto &info) { return std::string(info.param.name); });
