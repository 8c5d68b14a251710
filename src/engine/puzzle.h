#pragma once

#include "engine/board.h"
#include "engine/difficulty.h"

#include <optional>
#include <string>

namespace engine {

// One generated puzzle.
struct Puzzle {
    Grid givens; // 0 for a cell to solve
    Grid solution;
    Difficulty difficulty; // as requested
    std::optional<Technique> hardest; // the hardest technique the givens need
    std::string seed; // the caller's seed text

    int clueCount() const { return Board::clueCount(givens); }
    bool operator==(const Puzzle &) const = default;
};

} // namespace engine
