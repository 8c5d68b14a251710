#pragma once

#include "engine/board.h"
#include "engine/difficulty.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// One explained deduction: what to highlight, why, and what it changes.
struct Step {
    struct Elimination {
        int cell = 0;
        int digit = 0;
        bool operator==(const Elimination &) const = default;
    };
    struct Placement {
        int cell = 0;
        int digit = 0;
        bool operator==(const Placement &) const = default;
    };

    // An empty nudge takes the text, so a step with a text always has a nudge.
    Step(Technique technique, std::string nudge, std::string text, std::vector<int> cells,
        std::vector<int> unit, std::vector<int> patternCells, std::map<int, Mask> patternMarks,
        std::vector<int> digits, std::vector<Elimination> eliminations,
        std::optional<Placement> placement);

    Technique technique;
    std::string nudge;
    std::string text;
    // The placed cell, or the pattern cells followed by the cells that lose candidates.
    std::vector<int> cells;
    // The cells of the row, column or box the step is about; empty when none.
    std::vector<int> unit;
    std::vector<int> patternCells;
    // Candidates to mark in pattern cells.
    std::map<int, Mask> patternMarks;
    std::vector<int> digits;
    // In the order found.
    std::vector<Elimination> eliminations;
    std::optional<Placement> placement;

    // Distinct cells of the eliminations, in order of first appearance.
    std::vector<int> affectedCells() const;
    // Bits of the digits eliminated at cell (0 when none).
    Mask eliminatedMask(int cell) const;
    Mask digitsMask() const;
    // "Removes 1, 2, and 9 from 2 cells"; absent without eliminations.
    std::optional<std::string> eliminationSummary() const;

    bool operator==(const Step &) const = default;
};

// The result of grading a grid.
struct Grade {
    bool solved = false;
    // When solved: the difficulty of hardest, easy when no step was needed.
    std::optional<Difficulty> difficulty;
    // The highest-ranked technique applied; absent when none was (or the step bound was hit).
    std::optional<Technique> hardest;
    // The completed grid when solved.
    std::optional<Grid> values;

    bool operator==(const Grade &) const = default;
};

} // namespace engine
