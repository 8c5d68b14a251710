#pragma once

#include "game/saved_game.h"

#include "engine/generator.h"

#include <QString>

#include <initializer_list>
#include <ostream>

// Readable failure output for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testing_game {

// The engine's base solution with the listed cells left open.
inline engine::Puzzle basePuzzleWithout(
    std::initializer_list<int> open, engine::Difficulty difficulty = engine::Difficulty::easy)
{
    engine::Puzzle puzzle;
    puzzle.solution = engine::Generator::baseGrid();
    puzzle.givens = puzzle.solution;
    for (int cell : open)
        puzzle.givens[cell] = 0;
    puzzle.difficulty = difficulty;
    return puzzle;
}

// A medium puzzle of the given clues and solution.
inline engine::Puzzle puzzleOf(const engine::Grid &givens, const engine::Grid &solution)
{
    engine::Puzzle puzzle;
    puzzle.givens = givens;
    puzzle.solution = solution;
    puzzle.difficulty = engine::Difficulty::medium;
    return puzzle;
}

inline QDateTime instant(qint64 unixSeconds)
{
    return QDateTime::fromSecsSinceEpoch(unixSeconds, Qt::UTC);
}

} // namespace testing_game
