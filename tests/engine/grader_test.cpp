/*
 * Checks the logical grader from its lowest layer up: candidate masks, placing a digit and
 * removing it from the peers, single techniques, the first step found, and whole grades. Some
 * tests start from real puzzles, others from a hand-made State in which only chosen cells are
 * restricted, so that the expected step is known in advance. Throughout, a filled cell has an
 * empty mask, and bad input gives an empty answer. Several tests compare the state before and
 * after, because callers rely on a refused step changing nothing.
 */
#include "engine/grader.h"

#include <gtest/gtest.h>

using namespace engine;
using Grader::Outcome;
using Grader::State;

namespace {

const char *const classic
    = "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
const char *const classicSolution
    = "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

Grid grid(const char *text)
{
    return *Board::parse(text);
}

// Every cell empty with every digit open: no single of either kind anywhere.
State openState()
{
    State state;
    state.candidates.fill(Board::all);
    return state;
}

} // namespace

TEST(Grader, CandidatesOfGoodGrids)
{
    const auto empty = Grader::candidates(Grid(81, 0));
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, std::vector<Mask>(81, Board::all));

    const auto masks = Grader::candidates(grid(classic));
    ASSERT_TRUE(masks);
    EXPECT_EQ((*masks)[0], 0); // filled
    // Row 1 holds 5, 3, 7; column 3 holds 8; box 1 holds 5, 3, 6, 9, 8.
    EXPECT_EQ((*masks)[2], Board::bit(1) | Board::bit(2) | Board::bit(4));
}

TEST(Grader, CandidatesRejectBadGrids)
{
    Grid tooShort(80, 0);
    Grid tooBig(81, 0);
    tooBig[5] = 10;
    // Cells 3 and 39 lie in different rows and boxes, so only their shared column shows the clash.
    Grid twoInColumn(81, 0);
    twoInColumn[3] = 5;
    twoInColumn[39] = 5;
    // Cell 0 sees 1-6 in its row, 7-8 in its column and 9 in its box.
    Grid boxedIn(81, 0);
    for (int c = 1; c <= 6; ++c)
        boxedIn[c] = c;
    boxedIn[27] = 7;
    boxedIn[36] = 8;
    boxedIn[20] = 9;
    for (const Grid &bad : { tooShort, tooBig, twoInColumn, boxedIn }) {
        EXPECT_FALSE(Grader::candidates(bad));
        EXPECT_EQ(Grader::grade(bad, Technique::swordfish), Grade {});
        EXPECT_FALSE(Grader::nextStep(bad));
        EXPECT_TRUE(Grader::stepsToNextPlacement(bad, 10).empty());
    }
}

TEST(Grader, CompleteGridGradesEasyWithoutTechnique)
{
    // With no empty cell there is no step to take, so hardest stays empty and the difficulty falls
    // back to easy.
    const Grid solved = grid(classicSolution);
    const Grade grade = Grader::grade(solved, Technique::swordfish);
    EXPECT_TRUE(grade.solved);
    EXPECT_EQ(grade.difficulty, Difficulty::easy);
    EXPECT_FALSE(grade.hardest);
    EXPECT_EQ(grade.values, solved);
}

TEST(Grader, SinglesSolveAnEasyPuzzle)
{
    const Grid puzzle = grid(classic);
    const Grade grade = Grader::grade(puzzle, Technique::hiddenSingle);
    EXPECT_TRUE(grade.solved);
    EXPECT_EQ(grade.difficulty, Difficulty::easy);
    ASSERT_TRUE(grade.hardest);
    EXPECT_LE(*grade.hardest, Technique::hiddenSingle);
    EXPECT_EQ(grade.values, grid(classicSolution));
    EXPECT_EQ(Board::string(puzzle), classic); // graded on a copy
}

TEST(Grader, StuckGradeKeepsHardestReached)
{
    // Needs far more than singles.
    const Grid hard = grid(
        "4.....8.5.3..........7......2.....6.....8.4......1.......6.3.7.5..2.....1.4......");
    const Grade grade = Grader::grade(hard, Technique::hiddenSingle);
    EXPECT_FALSE(grade.solved);
    EXPECT_FALSE(grade.difficulty);
    EXPECT_FALSE(grade.values);
    // A hardest technique is present only if some single was applied before the grader got stuck,
    // so its absence is accepted too.
    if (grade.hardest) {
        EXPECT_LE(*grade.hardest, Technique::hiddenSingle);
    }
}

TEST(Grader, PlaceAndPropagate)
{
    State state = openState();
    state.values[0] = 4;
    state.candidates[0] = 0;
    const State before = state;
    EXPECT_FALSE(Grader::placeAndPropagate(state, 0, 4)); // filled
    EXPECT_EQ(state, before);
    state.candidates[1] = Board::bit(2) | Board::bit(3);
    const State lacking = state;
    EXPECT_FALSE(Grader::placeAndPropagate(state, 1, 5)); // not a candidate
    EXPECT_EQ(state, lacking);
    // Refused in every build, never written outside the state.
    const std::pair<int, int> outOfRange[] = { { 81, 2 }, { -1, 2 }, { 1000, 2 }, { 1, 0 },
        { 1, 10 }, { 1, -3 } };
    // The first three pairs have a bad cell with a good digit; the last three have a bad digit for
    // cell 1, which is open.
    for (const auto &[cell, digit] : outOfRange) {
        EXPECT_FALSE(Grader::placeAndPropagate(state, cell, digit)) << cell << " " << digit;
        EXPECT_EQ(state, lacking);
    }

    EXPECT_TRUE(Grader::placeAndPropagate(state, 1, 2));
    EXPECT_EQ(state.values[1], 2);
    EXPECT_EQ(state.candidates[1], 0);
    for (int peer : Board::peers()[1]) {
        if (peer != 0) {
            EXPECT_FALSE(state.candidates[peer] & Board::bit(2)) << peer;
        }
    }
    // Cell 40 shares no row, column or box with cell 1, so it keeps all nine digits.
    EXPECT_EQ(state.candidates[40], Board::all);
}

TEST(Grader, PlacementEmptyingAPeerStopsThere)
{
    State state = openState();
    state.candidates[0] = Board::bit(1);
    state.candidates[5] = Board::bit(1);
    // Cells 0 and 5 share row 1 and both allow only 1, so filling one empties the other. Unlike
    // the refusals in the test above, this failure leaves the state partly changed, so a caller
    // that wants to go on must have worked on a copy.
    EXPECT_FALSE(Grader::placeAndPropagate(state, 0, 1));
    EXPECT_EQ(state.candidates[5], 0);
    // Peers after the emptied one are not visited.
    EXPECT_TRUE(state.candidates[6] & Board::bit(1));
}

TEST(Grader, ContradictionMovesOnToTheNextTechnique)
{
    State state = openState();
    state.candidates[0] = Board::bit(1);
    state.candidates[1] = Board::bit(1);
    // Digit 9 fits only cell 80 of the last row.
    for (int cell = 72; cell < 80; ++cell)
        state.candidates[cell] &= Mask(~Board::bit(9));

    State copy = state;
    EXPECT_EQ(Grader::nakedSingle(copy, true).kind, Outcome::Kind::contradiction);

    // The column and box of cell 80 still offer other places for 9, so the last row alone makes it
    // a hidden single.
    const auto step = Grader::firstStep(state, Technique::swordfish, true);
    ASSERT_TRUE(step);
    EXPECT_EQ(step->technique, Technique::hiddenSingle);
    EXPECT_EQ(step->placement, (Step::Placement { 80, 9 }));
    EXPECT_EQ(state.values[80], 9);
    EXPECT_EQ(state.values[0], 0); // the failed single left no trace
    EXPECT_EQ(state.candidates[1], Board::bit(1));
}

TEST(Grader, FirstStepAboveAllowedTechniqueIsNothing)
{
    State state = openState();
    for (int cell = 72; cell < 80; ++cell)
        state.candidates[cell] &= Mask(~Board::bit(9));
    const State before = state;
    // The hidden single of 9 in cell 80 is there to be found, but it ranks above the cap, and no
    // cell is down to one candidate.
    EXPECT_FALSE(Grader::firstStep(state, Technique::nakedSingle, true));
    EXPECT_EQ(state, before);
}

TEST(Grader, StepsToNextPlacement)
{
    const Grid puzzle = grid(classic);
    EXPECT_TRUE(Grader::stepsToNextPlacement(puzzle, 0).empty());
    const auto steps = Grader::stepsToNextPlacement(puzzle, 5);
    // The list ends at the first placement, not at the limit. A single places a digit at once, so
    // one step comes back although five were allowed.
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].placement);
    EXPECT_EQ(Grader::nextStep(puzzle), steps[0]);
}

TEST(Grader, ApplyChangesStateOnlyOnAStep)
{
    // Two open cells in different rows and columns: no fish can form.
    Grid values = grid(classicSolution);
    values[0] = 0;
    values[40] = 0;
    std::vector<Mask> masks = *Grader::candidates(values);
    const Grid valuesBefore = values;
    const auto masksBefore = masks;
    EXPECT_FALSE(Grader::apply(Technique::xWing, values, masks));
    EXPECT_EQ(values, valuesBefore);
    EXPECT_EQ(masks, masksBefore);

    // Cells 0 and 40 each have 5 as their only candidate. The checks below follow the cell named
    // in the step, so they hold whichever is taken first, and they show that both values and masks
    // are updated in place.
    const auto step = Grader::apply(Technique::nakedSingle, values, masks);
    ASSERT_TRUE(step && step->placement);
    EXPECT_EQ(values[step->placement->cell], step->placement->digit);
    EXPECT_EQ(masks[step->placement->cell], 0);

    Grid shortValues(80, 0);
    EXPECT_FALSE(Grader::apply(Technique::nakedSingle, shortValues, masks));
    Grid wild(81, 0);
    wild[3] = 300;
    EXPECT_FALSE(Grader::apply(Technique::nakedSingle, wild, masks));
}

TEST(Grader, Combinations)
{
    using Picks = std::vector<std::vector<char>>;
    const std::vector<char> items { 'a', 'b', 'c', 'd' };
    const std::span<const char> list(items);
    EXPECT_EQ(Grader::combinations(list, 2),
        (Picks { { 'a', 'b' }, { 'a', 'c' }, { 'a', 'd' }, { 'b', 'c' }, { 'b', 'd' }, { 'c', 'd' } }));
    EXPECT_EQ(Grader::combinations(list, 3),
        (Picks { { 'a', 'b', 'c' }, { 'a', 'b', 'd' }, { 'a', 'c', 'd' }, { 'b', 'c', 'd' } }));
    EXPECT_EQ(Grader::combinations(list, 4), (Picks { items }));
    // Asking for more items than there are gives no picks at all, not one short pick.
    EXPECT_TRUE(Grader::combinations(list, 5).empty());
}

// Wrong lengths, wild values and clashing givens give empty answers, never a crash or a read out
// of bounds (the sanitizer build checks the latter).
TEST(Grader, SurvivesRandomBadGrids)
{
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        // Unsigned overflow wraps by definition, so the fixed seed gives the same grids on each
        // run. The low bits of such a generator repeat after short periods, which is why the
        // lowest eight are dropped.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 300; ++round) {
        // Every seventh round, starting with round 0, takes a length from 0 to 99; the others use
        // the proper 81 cells, so that bad values and clashes are reached as well.
        Grid grid(round % 7 == 0 ? next() % 100 : 81);
        for (int &value : grid) {
            const std::uint32_t roll = next() % 100;
            // About 60 in 100 cells are empty, 35 hold a digit and 5 hold a number from -20 to 19.
            // A roll of 60 gives 60 % 9 + 1 = 7. The cast to int comes before the subtraction so
            // that the result can be negative.
            value = roll < 60 ? 0 : roll < 95 ? int(roll % 9) + 1 : int(next() % 40) - 20;
        }
        const Grade grade = Grader::grade(grid, Technique::swordfish);
        if (grade.solved) {
            EXPECT_TRUE(Board::isCompleteAndValid(*grade.values));
        }
        Grader::nextStep(grid);
        Grader::stepsToNextPlacement(grid, 12);
        const bool valid = Grader::candidates(grid).has_value();
        // Checked in one direction only: a rejected grid must have the default grade, but an
        // accepted one may still be unsolved.
        if (!valid) {
            EXPECT_EQ(grade, Grade {});
        }
    }
}
