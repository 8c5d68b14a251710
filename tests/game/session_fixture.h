#pragma once

#include "game/game_session.h"
#include "game/sudoku_preferences.h"

#include "core/preferences.h"

#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace testing_game {

// A session over a fake clock, with its preferences in a temporary file and every haptic event
// and saved copy kept for inspection.
class SessionTest : public testing::Test
{
protected:
    game::GameSession &start(game::SavedGame game)
    {
        m_session = std::make_unique<game::GameSession>(
            std::move(game), prefs, [this](game::HapticEvent event) { haptics.push_back(event); },
            [this](const game::SavedGame &copy) { saves.push_back(copy); }, [this] { return now; });
        return *m_session;
    }
    // A practice game of the base solution with the listed cells open.
    game::GameSession &startWithout(std::initializer_list<int> open)
    {
        return start(game::SavedGame(game::PuzzleKind::practice(1), basePuzzleWithout(open), now));
    }
    void wait(double seconds) { now = now.addMSecs(qint64(std::llround(seconds * 1000))); }
    std::optional<game::HapticEvent> lastHaptic() const
    {
        return haptics.empty() ? std::nullopt : std::optional(haptics.back());
    }
    void forget()
    {
        haptics.clear();
        saves.clear();
    }

    QTemporaryDir dir;
    game::SudokuPreferences prefs { core::openPreferences(
        dir.filePath(QStringLiteral("prefs.json"))) };
    QDateTime now = instant(1767225600);
    std::vector<game::HapticEvent> haptics;
    std::vector<game::SavedGame> saves;

private:
    std::unique_ptr<game::GameSession> m_session;
};

// Seconds a ripple from cell a reaches cell b at the given pace per cell of distance.
inline double rippleDelay(int a, int b, double pace)
{
    const int rows = a / 9 - b / 9, cols = a % 9 - b % 9;
    return std::sqrt(double(rows * rows + cols * cols)) * pace;
}

} // namespace testing_game
