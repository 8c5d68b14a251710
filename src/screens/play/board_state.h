#pragma once

#include "engine/board.h"
#include "engine/step.h"
#include "ui/palette.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <set>

namespace game {
class GameSession;
class SudokuPreferences;
struct Hint;
struct SavedGame;
} // namespace game

// What the board shows, worked out from the session, the hint on show and the play preferences
// as plain values: every rule of the washes, inks and marks lives here, free of painting.
namespace screens::play {

// The play preferences that change what the board highlights.
struct HighlightRules
{
    bool checkMistakes = true;
    bool highlightHouse = true;
    bool highlightSame = true;

    static HighlightRules of(const game::SudokuPreferences &prefs);
};

// The cells and candidates a hint points at, computed once per drawing.
struct HintMarks
{
    std::set<int> unitCells;
    std::set<int> mistakeCells;
    std::set<int> patternCells;
    std::set<int> affectedCells;
    std::optional<int> targetCell;
    std::optional<engine::Step::Placement> preview;
    std::array<engine::Mask, 81> patternMasks {};
    std::array<engine::Mask, 81> eliminatedMasks {};

    static HintMarks of(const game::Hint &hint);
};

// One cell as the board draws it.
struct CellInputs
{
    int digit = 0; // given or placed; 0 when empty
    engine::Mask notes = 0; // the notes on show
    bool isGiven = false;
    bool isSelected = false;
    bool isWrong = false;
    std::optional<int> focusDigit; // only while same-digit highlighting is on
    std::optional<int> hintPreviewDigit;
    engine::Mask hintPatternMask = 0;
    engine::Mask hintEliminatedMask = 0;
    QColor fill; // opaque
};

// The whole board for one drawing.
struct BoardState
{
    std::array<CellInputs, 81> cells;
    std::optional<int> selected;
    bool selectionWrong = false; // the block takes the error colour
    bool hidden = false; // paused: fills, rules and border only
    bool solved = false;
    std::optional<HintMarks> hint; // absent without a hint and while hidden
};

// wash laid over base: the base's opacity is ignored and the result is opaque.
QColor blend(const QColor &wash, const QColor &base);

// The fill of one cell: washes by priority (hint marks, mistakes, the focus digit, the selected
// cell's houses), none while hidden.
QColor fillColor(int cell, const game::SavedGame &game, const HintMarks *hint,
    std::optional<int> focusDigit, const HighlightRules &rules, bool hidden,
    const ui::Palette &palette);

BoardState boardState(const game::SavedGame &game, const std::optional<game::Hint> &hint,
    bool solved, const HighlightRules &rules, bool hidden, const ui::Palette &palette);
BoardState boardState(const game::GameSession &session, const HighlightRules &rules, bool hidden,
    const ui::Palette &palette);

// The ink of a digit or of the hint's preview digit (before the preview's 0.72 opacity).
QColor digitInk(const CellInputs &cell, const ui::Palette &palette);
QColor previewInk(const CellInputs &cell, const ui::Palette &palette);

// How one pencil note is marked.
struct NoteMark
{
    QColor ink;
    std::optional<QColor> circle; // the disc behind the digit
    bool struck = false; // eliminated: an error bar across the digit
};
NoteMark noteMark(int digit, const CellInputs &cell, const ui::Palette &palette);

// Whether the cell draws its notes grid: empty, no preview, and notes or hint marks to show.
bool showsNotes(const CellInputs &cell);

// What assistive technologies read for a cell: "Row 3, column 7, 4, wrong".
QString cellAccessibleName(int index, const CellInputs &cell);

} // namespace screens::play
