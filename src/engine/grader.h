#pragma once

#include "engine/board.h"
#include "engine/difficulty.h"
#include "engine/step.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::Grader {

// A solving state: the values of the 81 cells and their candidate masks (0 for a filled cell).
struct State {
    std::array<std::uint8_t, 81> values {};
    std::array<Mask, 81> candidates {};

    bool operator==(const State &) const = default;
};

// How much of its step a finder builds. true: everything; false: the technique, cells and
// placement only; Explain::none(): no step record at all, for the grading loop, which needs
// nothing but the change. The change to the state is the same at every level.
class Explain
{
public:
    constexpr Explain(bool explain)
        : m_level(explain ? Level::full : Level::quiet)
    {
    }
    static constexpr Explain none() { return Explain(Level::none); }

    // Whether the step is explained in full, as the plain flag means.
    constexpr operator bool() const { return m_level == Level::full; }
    constexpr bool buildsStep() const { return m_level != Level::none; }

private:
    enum class Level : std::uint8_t { none, quiet, full };
    constexpr explicit Explain(Level level)
        : m_level(level)
    {
    }

    Level m_level;
};

// The result of one technique finder. A step is already applied to the state the finder was
// handed (and carried along unless the finder was asked to build none); after a contradiction
// the state may be partly changed; after none it is unchanged.
struct Outcome {
    enum class Kind : std::uint8_t { none, contradiction, step };

    Kind kind = Kind::none;
    std::optional<Step> step;

    static Outcome none() { return {}; }
    static Outcome contradiction() { return { Kind::contradiction, std::nullopt }; }
    static Outcome found(Step step) { return { Kind::step, std::move(step) }; }
    // A step applied without its record (Explain::none()).
    static Outcome applied() { return { Kind::step, std::nullopt }; }
};

// The masks of a grid, or absent for a bad grid: not 81 entries, a value outside 0-9, a digit
// twice in a unit, or an empty cell whose units hold all nine digits.
std::optional<std::vector<Mask>> candidates(const Grid &grid);
// The same as a state.
std::optional<State> makeState(const Grid &grid);

// Solves a copy of grid with the techniques up to upTo, at most 320 steps.
Grade grade(const Grid &grid, Technique upTo);
// The first explained step with every technique; absent for a bad grid or when none applies.
std::optional<Step> nextStep(const Grid &grid);
// Explained steps up to and including the next placement; empty when none is reached within limit.
std::vector<Step> stepsToNextPlacement(const Grid &grid, int limit);
// Runs one technique on the given state; on a step the state is replaced, otherwise unchanged.
// Absent when the lists are not 81 entries or hold values a state cannot.
std::optional<Step> apply(Technique technique, Grid &values, std::vector<Mask> &candidates);

// Writes digit into an empty cell whose mask holds it and removes it from the peers. False, and
// nothing changed, for a cell outside 0-80, a digit outside 1-9, a filled cell or a digit the
// mask lacks; false, partly changed, when a peer loses its last candidate.
bool placeAndPropagate(State &state, int cell, int digit);
// The first step of the techniques up to upTo in rank order, applied to state; absent, state
// unchanged, when none applies.
std::optional<Step> firstStep(State &state, Technique upTo, bool explain);
// Runs technique's finder (with its size) on state.
Outcome runFinder(Technique technique, State &state, Explain explain);

// Every k-element selection of list keeping its order, in lexicographic order of positions.
template <typename T>
std::vector<std::vector<T>> combinations(std::span<const T> list, int k)
{
    std::vector<std::vector<T>> result;
    const int n = int(list.size());
    if (k < 0 || k > n)
        return result;
    std::vector<int> at(k);
    for (int i = 0; i < k; ++i)
        at[i] = i;
    while (true) {
        std::vector<T> pick;
        pick.reserve(k);
        for (int i : at)
            pick.push_back(list[i]);
        result.push_back(std::move(pick));
        int i = k - 1;
        while (i >= 0 && at[i] == n - k + i)
            --i;
        if (i < 0)
            return result;
        ++at[i];
        for (int j = i + 1; j < k; ++j)
            at[j] = at[j - 1] + 1;
    }
}

// "row R, column C", counted from 1.
std::string cellName(int cell);
// "4", "4 and 7", "1, 2, and 9"; numbers in the order given.
std::string listText(const std::vector<int> &numbers);

// Singles.
Outcome nakedSingle(State &state, Explain explain);
Step nakedSingleStep(int cell, int digit, const State &before, bool explain);
std::vector<int> nakedSinglePattern(int cell, int digit, const State &state);
Outcome hiddenSingle(State &state, Explain explain);
Step hiddenSingleStep(int cell, int digit, std::span<const int> unit, const State &before,
    bool explain);
std::vector<int> hiddenSinglePattern(int digit, std::span<const int> unit, int target,
    const State &state);

// Naked and hidden pairs (size 2) and triples (size 3).
Outcome nakedSubset(State &state, int size, Explain explain);
Outcome hiddenSubset(State &state, int size, Explain explain);
// Pointing and box claims.
Outcome pointing(State &state, Explain explain);
Outcome claiming(State &state, Explain explain);
// X-Wing (size 2) and swordfish (size 3).
Outcome fish(State &state, int size, Explain explain);
Outcome yWing(State &state, Explain explain);

} // namespace engine::Grader
