#include "engine/grader.h"

#include <gtest/gtest.h>

using namespace engine;
using Grader::Outcome;
using Grader::State;

namespace {

State openState()
{
    State state;
    state.candidates.fill(Board::all);
    return state;
}

void removeDigit(State &state, std::initializer_list<int> cells, int digit)
{
    for (int cell : cells)
        state.candidates[cell] &= Mask(~Board::bit(digit));
}

// Fills cell with digit the way a real grid would: its peers lose the digit.
void fill(State &state, int cell, int digit)
{
    state.values[cell] = std::uint8_t(digit);
    state.candidates[cell] = 0;
    for (int peer : Board::peers()[cell])
        state.candidates[peer] &= Mask(~Board::bit(digit));
}

} // namespace

TEST(Wording, CellNameAndLists)
{
    EXPECT_EQ(Grader::cellName(0), "row 1, column 1");
    EXPECT_EQ(Grader::cellName(80), "row 9, column 9");
    EXPECT_EQ(Grader::cellName(41), "row 5, column 6");
    EXPECT_EQ(Grader::listText({ 4 }), "4");
    EXPECT_EQ(Grader::listText({ 4, 7 }), "4 and 7");
    EXPECT_EQ(Grader::listText({ 1, 2, 9 }), "1, 2, and 9");
    EXPECT_EQ(Grader::listText({ 1, 2, 3, 4 }), "1, 2, 3, and 4");
}

TEST(NakedSingle, FindsTheFirstCellAndWordsIt)
{
    State state = openState();
    state.candidates[40] = Board::bit(7);
    state.candidates[70] = Board::bit(3);
    state.candidates[12] = 0; // an empty cell without candidates is passed over
    const State before = state;

    const Outcome outcome = Grader::nakedSingle(state, true);
    ASSERT_EQ(outcome.kind, Outcome::Kind::step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.technique, Technique::nakedSingle);
    EXPECT_EQ(step.nudge, "Look at row 5, column 5 \u2014 only one digit can fit here.");
    EXPECT_EQ(step.text, "Only 7 can go in row 5, column 5.");
    EXPECT_EQ(step.cells, std::vector<int>({ 40 }));
    EXPECT_EQ(step.digits, std::vector<int>({ 7 }));
    EXPECT_EQ(step.placement, (Step::Placement { 40, 7 }));
    EXPECT_TRUE(step.unit.empty());
    EXPECT_TRUE(step.eliminations.empty());
    EXPECT_EQ(state.values[40], 7);

    // Explain off: same change to the state, only technique, cells and placement.
    State quiet = before;
    const Outcome plain = Grader::nakedSingle(quiet, false);
    ASSERT_EQ(plain.kind, Outcome::Kind::step);
    EXPECT_EQ(quiet, state);
    EXPECT_EQ(*plain.step,
        Step(Technique::nakedSingle, "", "", { 40 }, {}, {}, {}, {}, {}, Step::Placement { 40, 7 }));
}

TEST(NakedSingle, NoneAndContradiction)
{
    State state = openState();
    state.candidates[3] = 0;
    EXPECT_EQ(Grader::nakedSingle(state, true).kind, Outcome::Kind::none);

    state.candidates[0] = Board::bit(2);
    state.candidates[80] = Board::bit(4);
    state.candidates[9] = Board::bit(2); // cell 0's single empties this peer
    EXPECT_EQ(Grader::nakedSingle(state, true).kind, Outcome::Kind::contradiction);
}

TEST(NakedSingle, PatternPrefersBoxThenRowThenColumn)
{
    State state = openState();
    // Around cell 40 (box 5): 1, 2, 3 in its box, 2 again in its row, 4 only in its column,
    // 5 in its row only.
    fill(state, 30, 1);
    fill(state, 32, 2);
    fill(state, 48, 3);
    fill(state, 36, 2);
    fill(state, 4, 4);
    fill(state, 44, 5);
    fill(state, 41, 6);
    fill(state, 31, 8);
    fill(state, 76, 9);
    EXPECT_EQ(Grader::nakedSinglePattern(40, 7, state), std::vector<int>({ 4, 30, 31, 32, 41, 44, 48, 76 }));

    State boxOnly = openState();
    fill(boxOnly, 30, 1);
    fill(boxOnly, 31, 2);
    fill(boxOnly, 32, 3);
    fill(boxOnly, 36, 2);
    EXPECT_EQ(Grader::nakedSinglePattern(40, 7, boxOnly), std::vector<int>({ 30, 31, 32 }));
}

TEST(HiddenSingle, RowsComeFirstThenLowDigits)
{
    State state = openState();
    removeDigit(state, { 1, 2, 3, 4, 5, 6, 7, 8 }, 8); // 8 only fits cell 0 of row 1
    removeDigit(state, { 0, 1, 2, 3, 4, 6, 7, 8 }, 3); // 3 only fits cell 5 of row 1
    removeDigit(state, { 9, 10, 11, 12, 13, 14, 15, 16 }, 1); // 1 only fits cell 17 of row 2
    removeDigit(state, { 0, 9, 18, 27, 36, 45, 54, 63 }, 2); // 2 only fits cell 72 of column 1

    const Outcome outcome = Grader::hiddenSingle(state, true);
    ASSERT_EQ(outcome.kind, Outcome::Kind::step);
    const Step &step = *outcome.step;
    EXPECT_EQ(step.placement, (Step::Placement { 5, 3 }));
    EXPECT_EQ(step.nudge, "Look at row 1 \u2014 3 only fits in one cell.");
    EXPECT_EQ(step.text, "3 fits in only one cell of row 1.");
    EXPECT_EQ(step.unit, std::vector<int>({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }));
    EXPECT_EQ(step.cells, std::vector<int>({ 5 }));
    EXPECT_EQ(step.digits, std::vector<int>({ 3 }));
    EXPECT_TRUE(step.patternCells.empty()); // no 3 is placed anywhere
}

TEST(HiddenSingle, SkipsNakedSinglesAndWordsColumnsAndBoxes)
{
    State state = openState();
    // In row 3, 6 only fits cell 18, but that cell has no other candidate: a naked single.
    removeDigit(state, { 19, 20, 21, 22, 23, 24, 25, 26 }, 6);
    state.candidates[18] = Board::bit(6);
    // 4 only fits cell 76 of column 5.
    removeDigit(state, { 4, 13, 22, 31, 40, 49, 58, 67 }, 4);
    State quiet = state;

    const Outcome outcome = Grader::hiddenSingle(state, true);
    ASSERT_EQ(outcome.kind, Outcome::Kind::step);
    EXPECT_EQ(outcome.step->placement, (Step::Placement { 76, 4 }));
    EXPECT_EQ(outcome.step->text, "4 fits in only one cell of column 5.");

    const Outcome plain = Grader::hiddenSingle(quiet, false);
    ASSERT_EQ(plain.kind, Outcome::Kind::step);
    EXPECT_EQ(quiet, state);
    EXPECT_TRUE(plain.step->nudge.empty() && plain.step->unit.empty() && plain.step->digits.empty());
    EXPECT_EQ(plain.step->cells, std::vector<int>({ 76 }));

    State box = openState();
    removeDigit(box, { 60, 61, 62, 69, 70, 71, 78, 79 }, 2);
    // Keep rows and columns from offering 2 at cell 80 on their own.
    const Outcome boxed = Grader::hiddenSingle(box, true);
    ASSERT_EQ(boxed.kind, Outcome::Kind::step);
    EXPECT_EQ(boxed.step->placement, (Step::Placement { 80, 2 }));
    EXPECT_EQ(boxed.step->nudge, "Look at box 9 \u2014 2 only fits in one cell.");
}

TEST(HiddenSingle, PatternCoversOpenCellsGreedily)
{
    // Digit 5 must go in cell 0 of row 1; the other open cells of the row are 3, 4 and 7.
    State state = openState();
    const std::pair<int, int> others[] = { { 1, 1 }, { 2, 2 }, { 5, 3 }, { 6, 4 }, { 8, 6 } };
    for (auto [cell, digit] : others)
        fill(state, cell, digit);
    fill(state, 13, 5); // sees 3, 4 (box 2)
    fill(state, 43, 5); // sees 7 (column 8)
    fill(state, 66, 5); // sees 3 only (column 4): never better than 13
    const Unit &row = Board::rows()[0];
    EXPECT_EQ(Grader::hiddenSinglePattern(5, row, 0, state), std::vector<int>({ 13, 43 }));

    // Every other cell of the unit filled: nothing to cover.
    State full = openState();
    for (int cell = 1; cell < 9; ++cell)
        fill(full, cell, cell);
    fill(full, 40, 9);
    EXPECT_TRUE(Grader::hiddenSinglePattern(9, row, 0, full).empty());
}

TEST(HiddenSingle, NoneWhenEveryDigitHasRoom)
{
    State state = openState();
    const State before = state;
    EXPECT_EQ(Grader::hiddenSingle(state, true).kind, Outcome::Kind::none);
    EXPECT_EQ(state, before);
}
