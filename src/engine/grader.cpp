/*
 * Turns a grid into a solving state and advances it one technique at a time. makeState checks the
 * grid and derives the candidate masks; runFinder maps a technique to its finder, and firstStep
 * tries the finders in rank order on copies until one yields a step. The hint functions build on
 * that loop, while apply runs a single technique on masks the caller supplies. Placing a digit
 * goes through one shared routine that also reports the cells it touched, so that a caller can
 * undo the placement or refresh an index.
 */
#include "engine/grader.h"

#include "engine/finder_support.h"

#include <cassert>

namespace engine::Grader {

// Works in two passes, because a cell's candidates depend on givens that may come after it in cell
// order.
std::optional<State> makeState(const Grid &grid)
{
    if (grid.size() != 81)
        return std::nullopt;
    State state;
    std::array<Mask, 9> rowSeen {}, colSeen {}, boxSeen {};
    for (int cell = 0; cell < 81; ++cell) {
        const int value = grid[cell];
        if (value < 0 || value > 9)
            return std::nullopt;
        state.values[cell] = std::uint8_t(value);
        if (value == 0)
            continue;
        const Mask b = Board::bit(value);
        Mask &r = rowSeen[Board::row(cell)];
        Mask &c = colSeen[Board::col(cell)];
        Mask &x = boxSeen[Board::box(cell)];
        // Joining the row, column and box masks catches a repeated digit in any of the three with
        // one test.
        if ((r | c | x) & b)
            return std::nullopt;
        r |= b;
        c |= b;
        x |= b;
    }
    for (int cell = 0; cell < 81; ++cell) {
        if (state.values[cell] != 0)
            continue;
        const Mask seen
            = rowSeen[Board::row(cell)] | colSeen[Board::col(cell)] | boxSeen[Board::box(cell)];
        // If the three units together show 1 to 7, the cell keeps 8 and 9.
        state.candidates[cell] = Board::all & ~seen;
        if (state.candidates[cell] == 0)
            return std::nullopt;
    }
    return state;
}

std::optional<std::vector<Mask>> candidates(const Grid &grid)
{
    const auto state = makeState(grid);
    if (!state)
        return std::nullopt;
    return std::vector<Mask>(state->candidates.begin(), state->candidates.end());
}

bool placeAndPropagate(State &state, int cell, int digit)
{
    // Checked in every build: the state's arrays hold 81 cells.
    if (cell < 0 || cell >= 81 || digit < 1 || digit > 9)
        return false;
    support::CellSet changed;
    return support::placeAndPropagate(state, cell, digit, changed);
}

// The caller must pass a digit from 1 to 9, as only the cell is asserted here. An empty changed
// set after false means that nothing was written.
bool support::placeAndPropagate(State &state, int cell, int digit, CellSet &changed)
{
    assert(cell >= 0 && cell < 81);
    const Mask b = Board::bit(digit);
    if (state.values[cell] != 0 || !(state.candidates[cell] & b))
        return false;
    state.values[cell] = std::uint8_t(digit);
    state.candidates[cell] = 0;
    changed.insert(cell);
    // Without branches on the peers' masks, which the processor cannot guess.
    for (int peer : Board::peers()[cell]) {
        Mask &mask = state.candidates[peer];
        const Mask hit = state.values[peer] == 0 ? Mask(mask & b) : Mask(0);
        mask &= Mask(~hit);
        // The peer is recorded before the contradiction test, so the set also names the peer that
        // ran out. Grading::place relies on this to give the digit back to exactly the cells that
        // lost it.
        changed.insertIf(peer, hit != 0);
        if (hit != 0 && mask == 0)
            return false;
    }
    return true;
}

Outcome runFinder(Technique technique, State &state, Explain explain)
{
    switch (technique) {
    case Technique::nakedSingle:
        return nakedSingle(state, explain);
    case Technique::hiddenSingle:
        return hiddenSingle(state, explain);
    case Technique::nakedPair:
        return nakedSubset(state, 2, explain);
    case Technique::hiddenPair:
        return hiddenSubset(state, 2, explain);
    case Technique::pointing:
        return pointing(state, explain);
    case Technique::claiming:
        return claiming(state, explain);
    case Technique::nakedTriple:
        return nakedSubset(state, 3, explain);
    case Technique::hiddenTriple:
        return hiddenSubset(state, 3, explain);
    case Technique::xWing:
        return fish(state, 2, explain);
    case Technique::yWing:
        return yWing(state, explain);
    case Technique::swordfish:
        return fish(state, 3, explain);
    }
    return Outcome::none();
}

std::optional<Step> firstStep(State &state, Technique upTo, bool explain)
{
    for (Technique technique : Technique::allCases()) {
        if (technique > upTo)
            break;
        // Each technique gets a fresh copy, since a finder that ends in a contradiction may leave
        // its state half changed. Such an outcome is passed over like none, and the next technique
        // is tried.
        State copy = state;
        Outcome outcome = runFinder(technique, copy, explain);
        if (outcome.kind == Outcome::Kind::step) {
            state = copy;
            return std::move(outcome.step);
        }
    }
    return std::nullopt;
}

std::optional<Step> nextStep(const Grid &grid)
{
    auto state = makeState(grid);
    if (!state)
        return std::nullopt;
    return firstStep(*state, Technique::swordfish, true);
}

std::vector<Step> stepsToNextPlacement(const Grid &grid, int limit)
{
    auto state = makeState(grid);
    if (!state)
        return {};
    std::vector<Step> steps;
    while (int(steps.size()) < limit) {
        auto step = firstStep(*state, Technique::swordfish, true);
        if (!step)
            break;
        // Read before the step is moved into the list.
        const bool placed = step->placement.has_value();
        steps.push_back(std::move(*step));
        if (placed)
            break;
    }
    // Eliminations that lead to no placement within limit are dropped altogether; a limit of 0
    // also ends here.
    if (steps.empty() || !steps.back().placement)
        return {};
    return steps;
}

std::optional<Step> apply(Technique technique, Grid &values, std::vector<Mask> &candidates)
{
    if (values.size() != 81 || candidates.size() != 81)
        return std::nullopt;
    // Takes the caller's masks instead of deriving them from the values, so candidates removed by
    // earlier steps stay removed.
    State state;
    for (int cell = 0; cell < 81; ++cell) {
        if (values[cell] < 0 || values[cell] > 9)
            return std::nullopt;
        state.values[cell] = std::uint8_t(values[cell]);
        state.candidates[cell] = candidates[cell] & Board::all;
    }
    Outcome outcome = runFinder(technique, state, true);
    // Returning before the lists are written back leaves the caller's data untouched even after a
    // contradiction.
    if (outcome.kind != Outcome::Kind::step)
        return std::nullopt;
    values.assign(state.values.begin(), state.values.end());
    candidates.assign(state.candidates.begin(), state.candidates.end());
    return std::move(outcome.step);
}

std::string cellName(int cell)
{
    return "row " + std::to_string(Board::row(cell) + 1) + ", column "
        + std::to_string(Board::col(cell) + 1);
}

std::string listText(const std::vector<int> &numbers)
{
    std::string text;
    const std::size_t n = numbers.size();
    for (std::size_t i = 0; i < n; ++i) {
        // With three numbers, the second is preceded by ", " and the third by ", and ".
        if (i > 0)
            text += n == 2 ? " and " : (i + 1 == n ? ", and " : ", ");
        text += std::to_string(numbers[i]);
    }
    return text;
}

} // namespace engine::Grader
