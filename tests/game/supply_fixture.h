#pragma once

#include "test_support.h"

#include "game/puzzle_factory.h"

#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>

namespace storetest {

using engine::Difficulty;
using game::PuzzleKind;

inline const core::Day today(2026, 1, 15);

inline PuzzleKind dailyOf(const core::Day &day)
{
    return PuzzleKind::daily(day);
}

// A puzzle supply whose generator counts its runs and hands out the engine's base puzzle with
// five open cells (0, 1, 2, 40, 80), or gives up on the seeds listed in failing.
class SupplyTest : public ::testing::Test
{
protected:
    std::atomic<int> generations { 0 };
    QSet<QString> failing; // set before the first request; read by the pool's threads
    game::PuzzleFactory factory { [this](std::string seed, engine::Difficulty difficulty) {
        ++generations;
        std::optional<engine::Puzzle> puzzle;
        if (!failing.contains(QString::fromStdString(seed))) {
            puzzle = testing_game::basePuzzleWithout({ 0, 1, 2, 40, 80 }, difficulty);
            puzzle->seed = seed;
        }
        return puzzle;
    } };
};

} // namespace storetest
