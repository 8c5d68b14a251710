#pragma once

#include "game/game_session.h"
#include "game/sudoku_preferences.h"

#include "core/preferences.h"
#include "engine/generator.h"
#include "ui/theme_scope.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

// Readable failure output for Qt strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testing_play {

// The engine's base solution with the listed cells left open.
inline engine::Puzzle basePuzzleWithout(std::initializer_list<int> open)
{
    engine::Puzzle puzzle;
    puzzle.solution = engine::Generator::baseGrid();
    puzzle.givens = puzzle.solution;
    for (int cell : open)
        puzzle.givens[cell] = 0;
    puzzle.difficulty = engine::Difficulty::easy;
    return puzzle;
}

// A session with its preferences in a temporary file, every haptic event kept, and a theme
// scope the views can be placed in.
class PlayTest : public testing::Test
{
protected:
    game::GameSession &start(game::SavedGame game)
    {
        m_session = std::make_unique<game::GameSession>(
            std::move(game), prefs, [this](game::HapticEvent event) { haptics.push_back(event); },
            [](const game::SavedGame &) { }, [this] { return now; });
        return *m_session;
    }
    game::GameSession &startWithout(std::initializer_list<int> open)
    {
        return start(game::SavedGame(game::PuzzleKind::practice(1), basePuzzleWithout(open), now));
    }
    game::GameSession &session() { return *m_session; }
    int count(game::HapticEvent event) const
    {
        return int(std::count(haptics.begin(), haptics.end(), event));
    }
    // A solution digit that is not the cell's.
    int wrongDigit(int cell) const { return m_session->game().solution[cell] % 9 + 1; }

    QTemporaryDir dir;
    game::SudokuPreferences prefs { core::openPreferences(
        dir.filePath(QStringLiteral("prefs.json"))) };
    QDateTime now = QDateTime::fromSecsSinceEpoch(1767225600, Qt::UTC);
    std::vector<game::HapticEvent> haptics;

private:
    std::unique_ptr<game::GameSession> m_session;
};

// Whether two colours agree within a few steps per channel (antialiasing, rounding).
inline bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace testing_play
