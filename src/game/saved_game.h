#pragma once

#include "game/move.h"
#include "game/puzzle_kind.h"

#include "engine/board.h"
#include "engine/puzzle.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace game {

// One game, in progress or solved. Every grid holds 81 entries in row-major order; the readers
// guarantee it, and the members below index them without checks (cells 0-80).
struct SavedGame
{
    QString id; // PuzzleSeed::id(kind, difficulty)
    PuzzleKind kind;
    engine::Difficulty difficulty;
    engine::Grid givens = engine::Grid(81, 0); // clues, 0 elsewhere
    engine::Grid solution = engine::Grid(81, 0);
    engine::Grid values = engine::Grid(81, 0); // the player's digits; 0 at empty and given cells
    std::vector<engine::Mask> notes = std::vector<engine::Mask>(81, 0); // manual notes
    // Automatic candidates the player switched off; absent when no cell has any.
    std::optional<std::vector<engine::Mask>> autoNotesHidden;
    // True when the manual notes are kept apart from the automatic candidates. Absent in games
    // stored before the flag existed, whose notes may still hold automatic candidates; it stays
    // absent when such a game is written back.
    std::optional<bool> autoNotesOverlay;
    double elapsed = 0; // seconds of play
    int mistakes = 0;
    int hintsUsed = 0;
    bool usedNotes = false;
    bool autoNotes = false;
    bool completed = false;
    std::vector<Move> history; // oldest first
    std::optional<int> selected;
    QDateTime updatedAt;

    // An empty board with all-zero grids; real games come from the other constructor or a file.
    SavedGame() = default;
    // A new game of the puzzle: nothing placed, automatic notes off but kept apart, the centre
    // cell selected (else the first open cell, none when every cell is given).
    SavedGame(const PuzzleKind &kind, const engine::Puzzle &puzzle,
        const QDateTime &now = QDateTime::currentDateTimeUtc());

    // The given digit, else the placed one; 0 for an empty cell.
    int digit(int cell) const { return givens[cell] != 0 ? givens[cell] : values[cell]; }
    bool isGiven(int cell) const { return givens[cell] != 0; }
    // digit() of every cell: the grid sent with a score.
    engine::Grid board() const;
    // Entry d counts the cells showing d; entry 0 the empty cells.
    std::array<int, 10> digitCounts() const;
    int filledCount() const;
    // Filled share of the cells that are not given, wrong digits included; 1 with none to fill.
    double progress() const;
    // The cell shows a digit that one of its peers shows too.
    bool conflicts(int cell) const;
    // A placed digit that differs from the solution.
    bool isWrong(int cell) const;
    bool isSolved() const;
    // Digits no peer shows, for an empty cell; 0 for a filled one.
    engine::Mask candidates(int cell) const;
    // candidates() when they hold two digits or more, else 0: a lone candidate shows no note.
    engine::Mask autoCandidates(int cell) const;
    // The notes a cell shows: manual notes, plus with automatic notes on the automatic
    // candidates that are not switched off; 0 for a filled cell.
    engine::Mask displayedNotes(int cell) const;

    bool operator==(const SavedGame &) const = default;
};

} // namespace game

namespace core {

// The optional "autoNotesHidden", "autoNotesOverlay" and "selected" are written only when present
// and read as absent when missing; every other key is required with its exact type. Grids are
// exactly 81 entries with digits 0-9 (the solution 1-9), masks 0-511, cell indices 0-80, counts 0
// or more and times 0 up to about 31 years: anything else fails the record.
template <> struct JsonCodec<game::SavedGame>
{
    static QJsonValue encode(const game::SavedGame &game);
    static game::SavedGame decode(const QJsonValue &json);
};

} // namespace core
