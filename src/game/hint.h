#pragma once

#include "engine/step.h"

#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace game {

// The hint on show: the player's wrong digits, a chain of explained steps with the step and stage
// on show, or one cell to reveal. The board and the hint banner draw from the members below.
struct Hint
{
    enum class Stage { nudge, detail }; // where to look; what follows

    // The non-given cells whose digit differs from the solution, the selected one first.
    struct Mistake
    {
        std::vector<int> cells;
        bool operator==(const Mistake &) const = default;
    };
    // A chain ending in its only placement; index is the step on show.
    struct Steps
    {
        std::vector<engine::Step> steps;
        int index = 0;
        Stage stage = Stage::nudge;
        bool operator==(const Steps &) const = default;
    };
    // One cell and its solution digit.
    struct Reveal
    {
        int cell = 0;
        int digit = 0;
        Stage stage = Stage::nudge;
        bool operator==(const Reveal &) const = default;
    };
    using Kind = std::variant<Mistake, Steps, Reveal>;

    Kind kind;

    // The step on show of a steps hint.
    const engine::Step *step() const;
    // A mistake hint is always at detail.
    Stage stage() const;
    bool canGoBack() const;
    std::set<int> unitCells() const;
    std::set<int> mistakeCells() const;
    // The cell a digit goes into; none for an elimination step or while a hidden single is only
    // nudged (its house is the clue, not the cell).
    std::optional<int> targetCell() const;
    // The digit to draw into its cell, shown at the detail stage of a placement.
    std::optional<engine::Step::Placement> previewDigit() const;
    std::set<int> patternCells() const;
    std::set<int> affectedCells() const;
    // Candidates of an elimination step's pattern, and those it removes, at a cell; 0 otherwise.
    engine::Mask patternMask(int cell) const;
    engine::Mask eliminatedMask(int cell) const;

    bool operator==(const Hint &) const = default;
};

} // namespace game
