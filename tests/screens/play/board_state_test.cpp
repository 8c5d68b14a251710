/*
 * Checks how a game, its hint and the highlight rules become the fills, inks, note marks and
 * spoken labels of the board's cells. Most tests change the game, compute a fresh state and
 * compare its colours with blends worked out from the palette, so what matters is which wash wins
 * where several apply. The note and label tests mostly skip the game and fill in one cell's inputs
 * by hand. A state is a snapshot: after a change to the game it must be computed again.
 */
#include "screens/play/board_state.h"

#include "play_fixture.h"

#include "game/hint.h"
#include "game/saved_game.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using testing_play::basePuzzleWithout;

// A game of the base solution with the centre row open; cell 40 is empty (solution 9).
class BoardStateTest : public testing::Test
{
protected:
    // Cell 4 is open too, besides the centre row. The fixed start time keeps the game independent
    // of the clock.
    BoardStateTest()
        : game(game::PuzzleKind::practice(1),
              basePuzzleWithout({ 36, 37, 38, 39, 40, 41, 42, 43, 44, 4 }),
              QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC))
    { }

    BoardState state(HighlightRules rules, const std::optional<game::Hint> &hint = {},
        bool hidden = false) const
    {
        return boardState(game, hint, false, rules, hidden, theme.palette);
    }
    // The fill a cell has before any wash; the expected colours are blended over it, since givens
    // and open cells may differ.
    QColor base(int cell) const
    {
        return game.isGiven(cell) ? theme.palette.givenFill : theme.palette.cellFill;
    }

    ui::Theme theme { core::BoardStyle::clean, ui::Tone::light, core::Tint::tangerine };
    game::SavedGame game;
};

// Only the cells, marks and eliminations vary; the technique and texts are fixed and need not fit
// them, as the tests here look at colours and masks alone.
engine::Step eliminationStep(std::vector<int> unit, std::vector<int> pattern,
    std::map<int, engine::Mask> marks, std::vector<engine::Step::Elimination> eliminations)
{
    return engine::Step(engine::Technique::nakedPair, "Look at row 5.", "A pair in row 5.", {},
        std::move(unit), std::move(pattern), std::move(marks), {}, std::move(eliminations),
        std::nullopt);
}

TEST_F(BoardStateTest, WithHighlightsOffEveryCellKeepsItsPlainFill)
{
    // Selecting cell 0 and planting a wrong digit would both tint cells if a rule were on, so
    // plain fills here show that the switches work.
    game.selected = 0;
    game.values[36] = 1; // wrong (solution 5) but not checked
    const BoardState s = state({ false, false, false });
    for (int i = 0; i < 81; ++i)
        EXPECT_EQ(s.cells[i].fill, base(i)) << "cell " << i;
    EXPECT_FALSE(s.selectionWrong);
}

TEST_F(BoardStateTest, SameDigitWashBeatsHouseWash)
{
    game.selected = 0; // given 1
    const BoardState s = state({ true, true, true });
    const ui::Palette &p = theme.palette;
    for (int i = 0; i < 81; ++i) {
        QColor expected = base(i);
        // The digit is tested before the house, as the priority demands. A valid grid has no
        // second 1 in the houses of cell 0, so cell 0 itself is the one place where both washes
        // could apply.
        if (game.digit(i) == 1)
            expected = blend(p.sameWash, base(i));
        else if (engine::Board::sees(0, i))
            expected = blend(p.houseWash, base(i));
        EXPECT_EQ(s.cells[i].fill, expected) << "cell " << i;
    }
    // The selected cell gets the same-digit wash under the block.
    EXPECT_EQ(s.cells[0].fill, blend(p.sameWash, p.givenFill));
}

TEST_F(BoardStateTest, HintWashesComeFirstOutsideTheHintTheUsualOnes)
{
    game.selected = 0; // focus digit 1; cell 47 (row 5) holds 1 too, and is in the unit below
    const std::vector<int> row5 = { 45, 46, 47, 48, 49, 50, 51, 52, 53 };
    // One step, shown at index 0: row 5 is the unit, cell 36 the pattern with notes 1 and 2
    // (0b11), and cell 37 loses digit 1. Cell 36 also shares column 0 with the selection, so its
    // pattern wash has to beat the ordinary house wash.
    game::Hint hint { game::Hint::Steps {
        { eliminationStep(row5, { 36 }, { { 36, engine::Mask(0b11) } }, { { 37, 1 } }) }, 0,
        game::Hint::Stage::nudge } };
    const BoardState s = state({ true, true, true }, hint);
    const ui::Palette &p = theme.palette;
    // Without a 1 in cell 47 the next check would pass even if the same-digit wash won over the
    // hint's.
    ASSERT_EQ(game.digit(47), 1);
    EXPECT_EQ(s.cells[47].fill, blend(p.houseWash, base(47))); // unit, not same digit
    EXPECT_EQ(s.cells[36].fill, blend(p.sameWash, base(36))); // pattern
    EXPECT_EQ(s.cells[37].fill, blend(p.errorWash, base(37))); // affected
    EXPECT_EQ(s.cells[9].fill, blend(p.houseWash, base(9))); // ordinary house wash
    ASSERT_TRUE(s.hint);
    EXPECT_EQ(s.cells[37].hintEliminatedMask, engine::Board::bit(1));

    // Hidden: plain fills and no hint layer.
    const BoardState paused = state({ true, true, true }, hint, true);
    EXPECT_EQ(paused.cells[47].fill, base(47));
    EXPECT_FALSE(paused.hint);
}

TEST_F(BoardStateTest, WashesAreOpaqueBlendsOverTheirBase)
{
    const ui::Theme pixel(core::BoardStyle::pixel, ui::Tone::light, core::Tint::tangerine);
    const ui::Palette &p = pixel.palette;
    const QColor overGiven = blend(p.houseWash, p.givenFill);
    const QColor overCell = blend(p.houseWash, p.cellFill);
    EXPECT_EQ(overGiven.alphaF(), 1.0f);
    // A palette may use one colour for both fills, and then the blends are equal too.
    if (p.givenFill != p.cellFill) {
        EXPECT_NE(overGiven, overCell);
    }
    // White at 128 over black gives 255 × 128 / 255 = 128. The base's own alpha of 10 is ignored,
    // so the result is opaque.
    const QColor half = blend(QColor(255, 255, 255, 128), QColor(0, 0, 0, 10));
    EXPECT_NEAR(half.red(), 128, 1);
    EXPECT_EQ(half.alpha(), 255);
}

TEST_F(BoardStateTest, AWrongDigitTurnsRedAndItsBlockToo)
{
    // With no selection nothing but the mistake can colour cell 40.
    game.selected.reset();
    game.values[40] = 3; // solution 9
    const ui::Palette &p = theme.palette;
    BoardState s = state({ true, true, true });
    EXPECT_TRUE(s.cells[40].isWrong);
    EXPECT_EQ(digitInk(s.cells[40], p), p.error);
    EXPECT_EQ(s.cells[40].fill, blend(p.errorWash, base(40)));

    game.selected = 40;
    s = state({ true, true, true });
    EXPECT_TRUE(s.selectionWrong);
    // The digit is still wrong, but on the selection block it takes the accent ink; the error
    // shows through selectionWrong instead.
    EXPECT_EQ(digitInk(s.cells[40], p), p.accentInk);

    // Unchecked, the block stays accent unless a mistake hint lists the cell.
    EXPECT_FALSE(state({ false, true, true }).selectionWrong);
    const game::Hint mistake { game::Hint::Mistake { { 40 } } };
    EXPECT_TRUE(state({ false, true, true }, mistake).selectionWrong);
}

// One cell is changed step by step, so the order of the checks matters. Digit 5 starts as both
// focus and eliminated, 7 belongs to the pattern, and 9 is a plain note until it becomes the
// focus. Elimination outranks focus: it strikes the note and gives it a faint circle in place of
// the solid accent.
TEST_F(BoardStateTest, NoteMarksFollowTheirPriority)
{
    const ui::Palette &p = theme.palette;
    CellInputs cell;
    cell.notes = engine::Board::bit(2) | engine::Board::bit(5) | engine::Board::bit(7)
        | engine::Board::bit(9);
    cell.focusDigit = 5;
    cell.hintEliminatedMask = engine::Board::bit(5) | engine::Board::bit(3);
    cell.hintPatternMask = engine::Board::bit(7);

    const NoteMark eliminatedFocus = noteMark(5, cell, p);
    EXPECT_TRUE(eliminatedFocus.struck);
    EXPECT_EQ(eliminatedFocus.ink, p.error);
    ASSERT_TRUE(eliminatedFocus.circle);
    EXPECT_NEAR(eliminatedFocus.circle->alphaF(), 0.18, 0.01);

    const NoteMark pattern = noteMark(7, cell, p);
    EXPECT_FALSE(pattern.struck);
    EXPECT_EQ(pattern.circle, p.accent);
    EXPECT_EQ(pattern.ink, p.accentInk);

    const NoteMark plain = noteMark(9, cell, p);
    EXPECT_EQ(plain.ink, p.noteInk);
    EXPECT_FALSE(plain.circle);

    cell.focusDigit = 9;
    EXPECT_EQ(noteMark(9, cell, p).circle, p.accent);
    cell.isSelected = true;
    EXPECT_FALSE(noteMark(9, cell, p).circle); // on the block the ink alone shows focus
    EXPECT_EQ(noteMark(2, cell, p).ink, p.accentInk);
    // The focus has moved to 9 by now, so this circle comes from the elimination alone; unlike the
    // focus circle it stays on the selected cell, and is stronger there.
    EXPECT_NEAR(noteMark(5, cell, p).circle->alphaF(), 0.28, 0.01);
}

TEST_F(BoardStateTest, ThePreviewDigitReplacesTheNotes)
{
    game.notes[40] = engine::Board::bit(1) | engine::Board::bit(9);
    // Notes show without the hint, so their absence below is the preview's doing.
    EXPECT_TRUE(showsNotes(state({ true, true, true }).cells[40]));
    const game::Hint reveal { game::Hint::Reveal { 40, 9, game::Hint::Stage::detail } };
    const BoardState s = state({ true, true, true }, reveal);
    EXPECT_EQ(s.cells[40].hintPreviewDigit, 9);
    EXPECT_FALSE(showsNotes(s.cells[40]));
    // The label ignores the preview.
    EXPECT_EQ(cellAccessibleName(40, s.cells[40]), QStringLiteral("Row 5, column 5, notes 1 9"));
}

struct LabelCase
{
    const char *name;
    int index;
    CellInputs cell;
    const char *expected;
};

class CellLabel : public testing::TestWithParam<LabelCase>
{ };

// The index counts from 0 and the label from 1: 24 is row 24 / 9 = 2 and column 24 % 9 = 6, read
// as row 3, column 7.
TEST_P(CellLabel, ReadsRowColumnAndContent)
{
    EXPECT_EQ(cellAccessibleName(GetParam().index, GetParam().cell),
        QString::fromUtf8(GetParam().expected));
}

CellInputs digitCell(int digit, bool given, bool wrong)
{
    CellInputs cell;
    cell.digit = digit;
    cell.isGiven = given;
    cell.isWrong = wrong;
    return cell;
}

// Bit 0 stands for digit 1, so 0b1001001 reads as notes 1 4 7. The digit keeps its default, which
// lets the label fall through to the notes.
CellInputs notesCell(engine::Mask notes)
{
    CellInputs cell;
    cell.notes = notes;
    return cell;
}

INSTANTIATE_TEST_SUITE_P(Cells, CellLabel,
    testing::Values(LabelCase { "Given", 0, digitCell(5, true, false), "Row 1, column 1, 5, given" },
        LabelCase { "Wrong", 24, digitCell(4, false, true), "Row 3, column 7, 4, wrong" },
        LabelCase { "Notes", 80, notesCell(0b1001001), "Row 9, column 9, notes 1 4 7" },
        LabelCase { "Empty", 40, CellInputs {}, "Row 5, column 5, empty" }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
