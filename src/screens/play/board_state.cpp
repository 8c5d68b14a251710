/*
 * Turns the game, the hint on show and the highlight preferences into plain values for drawing.
 * boardState works out the focus digit once, then fills the 81 cells, asking fillColor for the one
 * opaque fill of each. digitInk, noteMark and the other small functions read those finished cells,
 * so they need neither the game nor the hint. While the board is hidden the hint's data is still
 * written into the cells, but its washes and the state's own hint are left out.
 */
#include "screens/play/board_state.h"

#include "game/game_session.h"
#include "game/hint.h"
#include "game/saved_game.h"
#include "game/sudoku_preferences.h"

namespace screens::play {

HighlightRules HighlightRules::of(const game::SudokuPreferences &prefs)
{
    // Filled by position. All three are bools, so a change of order here or in the struct would
    // still compile and swap the rules.
    return { prefs.checkMistakes(), prefs.highlightHouse(), prefs.highlightSame() };
}

HintMarks HintMarks::of(const game::Hint &hint)
{
    HintMarks marks;
    marks.unitCells = hint.unitCells();
    marks.mistakeCells = hint.mistakeCells();
    marks.patternCells = hint.patternCells();
    marks.affectedCells = hint.affectedCells();
    marks.targetCell = hint.targetCell();
    marks.preview = hint.previewDigit();
    for (int cell = 0; cell < 81; ++cell) {
        marks.patternMasks[cell] = hint.patternMask(cell);
        marks.eliminatedMasks[cell] = hint.eliminatedMask(cell);
    }
    return marks;
}

// Mixes each channel by the wash's alpha: a base of 1.0 under a wash of 0 with alpha 0.2 gives
// 0.8. Both colours are turned to RGB first, as a QColor may be held in another colour model.
QColor blend(const QColor &wash, const QColor &base)
{
    const QColor w = wash.toRgb();
    const QColor b = base.toRgb();
    const double a = w.alphaF();
    return QColor::fromRgbF(float(b.redF() * (1 - a) + w.redF() * a),
        float(b.greenF() * (1 - a) + w.greenF() * a), float(b.blueF() * (1 - a) + w.blueF() * a),
        1.0f);
}

// The first rule that matches returns, so washes do not stack: a pattern cell inside the hint's
// unit takes the same-digit wash alone. A cell the hint does not mark falls through to the
// ordinary rules, so those highlights stay visible around a hint.
QColor fillColor(int cell, const game::SavedGame &game, const HintMarks *hint,
    std::optional<int> focusDigit, const HighlightRules &rules, bool hidden,
    const ui::Palette &palette)
{
    const QColor base = game.isGiven(cell) ? palette.givenFill : palette.cellFill;
    if (hidden)
        return base;
    if (hint) {
        if (hint->mistakeCells.contains(cell))
            return blend(palette.errorWash, base);
        if (hint->patternCells.contains(cell))
            return blend(palette.sameWash, base);
        if (hint->affectedCells.contains(cell))
            return blend(palette.errorWash, base);
        if (hint->unitCells.contains(cell))
            return blend(palette.houseWash, base);
    }
    if (rules.checkMistakes && game.isWrong(cell))
        return blend(palette.errorWash, base);
    const int digit = game.digit(cell);
    // Empty cells are ruled out before the comparison, so they cannot match a focus digit.
    if (focusDigit && digit != 0 && *focusDigit == digit)
        return blend(palette.sameWash, base);
    if (rules.highlightHouse && game.selected && engine::Board::sees(*game.selected, cell))
        return blend(palette.houseWash, base);
    return base;
}

// Collects the whole board for one drawing. The marks are worked out even while hidden, because
// the cells keep their preview and masks then; only what goes through shown disappears.
BoardState boardState(const game::SavedGame &game, const std::optional<game::Hint> &hint,
    bool solved, const HighlightRules &rules, bool hidden, const ui::Palette &palette)
{
    BoardState state;
    std::optional<HintMarks> marks;
    if (hint)
        marks = HintMarks::of(*hint);
    const HintMarks *shown = marks && !hidden ? &*marks : nullptr;
    std::optional<int> focus;
    // An empty selected cell gives no focus digit, so same-digit highlighting starts only from a
    // cell that has one.
    if (rules.highlightSame && game.selected && game.digit(*game.selected) != 0)
        focus = game.digit(*game.selected);
    for (int i = 0; i < 81; ++i) {
        CellInputs &cell = state.cells[i];
        cell.digit = game.digit(i);
        cell.notes = game.displayedNotes(i);
        cell.isGiven = game.isGiven(i);
        cell.isSelected = game.selected == i;
        // A mistake named by the hint counts as wrong even when mistake checking is off.
        cell.isWrong = (rules.checkMistakes && game.isWrong(i))
            || (marks && marks->mistakeCells.contains(i));
        cell.focusDigit = focus;
        if (marks) {
            if (marks->preview && marks->preview->cell == i)
                cell.hintPreviewDigit = marks->preview->digit;
            cell.hintPatternMask = marks->patternMasks[i];
            cell.hintEliminatedMask = marks->eliminatedMasks[i];
        }
        cell.fill = fillColor(i, game, shown, focus, rules, hidden, palette);
    }
    state.selected = game.selected;
    state.selectionWrong = game.selected && state.cells[*game.selected].isWrong;
    state.hidden = hidden;
    state.solved = solved;
    // shown points into marks, so the marks may be moved away only after the loop has finished
    // with it.
    if (shown)
        state.hint = std::move(marks);
    return state;
}

BoardState boardState(const game::GameSession &session, const HighlightRules &rules, bool hidden,
    const ui::Palette &palette)
{
    return boardState(session.game(), session.hint(), session.isSolved(), rules, hidden, palette);
}

// Selection comes before wrongness: a wrong selected digit keeps the light-on-block ink, since
// selectionWrong already tells the block to turn to the error colour.
QColor digitInk(const CellInputs &cell, const ui::Palette &palette)
{
    if (cell.isSelected)
        return palette.accentInk;
    if (cell.isWrong)
        return palette.error;
    return cell.isGiven ? palette.givenInk : palette.userInk;
}

QColor previewInk(const CellInputs &cell, const ui::Palette &palette)
{
    return cell.isSelected ? palette.accentInk : palette.accent;
}

// Gives a note one role at most, in the order eliminated, pattern, focus. A digit in both hint
// masks is therefore struck out and not shown as part of the pattern.
NoteMark noteMark(int digit, const CellInputs &cell, const ui::Palette &palette)
{
    const engine::Mask bit = engine::Board::bit(digit);
    const bool eliminated = (cell.hintEliminatedMask & bit) != 0;
    const bool pattern = !eliminated && (cell.hintPatternMask & bit) != 0;
    const bool focus = !eliminated && !pattern && cell.focusDigit == digit;
    NoteMark mark;
    if (eliminated) {
        mark.ink = cell.isSelected ? palette.accentInk : palette.error;
        QColor circle = palette.error;
        // On a selected cell the disc lies over the solid block, so it takes a different strength
        // than on a plain fill.
        circle.setAlphaF(cell.isSelected ? 0.28f : 0.18f);
        mark.circle = circle;
        mark.struck = true;
        return mark;
    }
    mark.ink = pattern || focus || cell.isSelected ? palette.accentInk : palette.noteInk;
    if (pattern) {
        QColor circle = cell.isSelected ? palette.accentInk : palette.accent;
        if (cell.isSelected)
            circle.setAlphaF(0.22f);
        mark.circle = circle;
    } else if (focus && !cell.isSelected) {
        mark.circle = palette.accent;
    }
    return mark;
}

// The hint's masks count as well as the notes, so a cell without notes can still qualify through a
// hint.
bool showsNotes(const CellInputs &cell)
{
    return cell.digit == 0 && !cell.hintPreviewDigit
        && (cell.notes | cell.hintPatternMask | cell.hintEliminatedMask) != 0;
}

// Counts rows and columns from 1: index 24 is row 24 / 9 + 1 = 3, column 24 % 9 + 1 = 7. Wrongness
// is spoken only for a cell with a digit, and notes are read in a list such as "notes 1 4 7".
QString cellAccessibleName(int index, const CellInputs &cell)
{
    QString name = QStringLiteral("Row ") + QString::number(index / 9 + 1)
        + QStringLiteral(", column ") + QString::number(index % 9 + 1);
    if (cell.digit != 0) {
        name += QStringLiteral(", ") + QString::number(cell.digit);
        if (cell.isGiven)
            name += QStringLiteral(", given");
        if (cell.isWrong)
            name += QStringLiteral(", wrong");
    } else if (cell.notes != 0) {
        QStringList digits;
        for (int digit : engine::Board::digits(cell.notes))
            digits << QString::number(digit);
        name += QStringLiteral(", notes ") + digits.join(QLatin1Char(' '));
    } else {
        name += QStringLiteral(", empty");
    }
    return name;
}

} // namespace screens::play
