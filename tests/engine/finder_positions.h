#pragma once

// Hand-made solving states for the finder tests. An open state (every cell empty, every digit
// possible) holds no subset, intersection, fish or wing, so each test carves in just the pattern
// it is about.

#include "engine/grader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

namespace finder_positions {

using engine::Mask;
using engine::Grader::Outcome;
using engine::Grader::State;

inline State openState()
{
    State state;
    state.candidates.fill(engine::Board::all);
    return state;
}

// The cells of unit u of Board::units() (rows, then columns, then boxes).
inline std::vector<int> unitCells(int u)
{
    const engine::Unit &unit = engine::Board::units()[u];
    return { unit.begin(), unit.end() };
}

inline Mask maskOf(std::initializer_list<int> digits)
{
    Mask mask = 0;
    for (int d : digits)
        mask |= engine::Board::bit(d);
    return mask;
}

inline void setCandidates(State &state, int cell, std::initializer_list<int> digits)
{
    state.candidates[cell] = maskOf(digits);
}

// Removes digit from every cell of cells except those in keep.
template <typename Cells>
void removeExcept(State &state, const Cells &cells, std::initializer_list<int> keep, int digit)
{
    for (int cell : cells)
        if (std::find(keep.begin(), keep.end(), cell) == keep.end())
            state.candidates[cell] &= Mask(~engine::Board::bit(digit));
}

using Finder = std::function<Outcome(State &, bool)>;

// Runs finder with and without explanations on copies of state: the outcome and the change to the
// state must match, and the quiet step fills only technique, cells and placement. Returns the
// explained outcome and leaves state as the explained run changed it.
inline Outcome runBothWays(const Finder &finder, State &state)
{
    State quiet = state;
    Outcome explained = finder(state, true);
    const Outcome plain = finder(quiet, false);
    EXPECT_EQ(explained.kind, plain.kind);
    EXPECT_EQ(state, quiet);
    if (explained.step && plain.step) {
        const engine::Step &loud = *explained.step, &step = *plain.step;
        EXPECT_EQ(step.technique, loud.technique);
        EXPECT_EQ(step.cells, loud.cells);
        EXPECT_EQ(step.placement, loud.placement);
        EXPECT_TRUE(step.nudge.empty() && step.text.empty());
        EXPECT_TRUE(step.unit.empty() && step.patternCells.empty() && step.patternMarks.empty());
        EXPECT_TRUE(step.digits.empty() && step.eliminations.empty());
    }
    return explained;
}

// A row of a search-order table: carve an open state, run a finder, expect an outcome.
struct Case
{
    const char *name;
    std::function<void(State &)> carve;
    Outcome::Kind kind;

    friend std::ostream &operator<<(std::ostream &os, const Case &c) { return os << c.name; }
};

// Runs finder both ways on an open state carved by c; the step when the outcome is the expected
// step, absent otherwise (a failure is recorded when the kind differs).
inline std::optional<engine::Step> runCase(const Finder &finder, const Case &c)
{
    State state = openState();
    c.carve(state);
    Outcome outcome = runBothWays(finder, state);
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    if (outcome.kind != c.kind || !outcome.step)
        return std::nullopt;
    return std::move(outcome.step);
}

template <typename Row> std::string caseName(const testing::TestParamInfo<Row> &info)
{
    return info.param.name;
}

} // namespace finder_positions
