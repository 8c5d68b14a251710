// Naked and hidden singles: the two finders that place a digit, and the witnesses shown with them.
#include "engine/finder_support.h"

#include <algorithm>
#include <bit>

namespace engine::Grader {

using namespace support;

// Takes the first naked single in cell order and places at most one digit per call, apart from
// what the propagation itself changes.
Outcome nakedSingle(State &state, Explain explain)
{
    for (int cell = 0; cell < 81; ++cell) {
        if (!isNakedSingle(state, cell))
            continue;
        const int digit = Board::digitOfSingle(state.candidates[cell]);
        std::optional<State> before;
        // The witnesses must come from the grid as it stood before the placement, so the copy is
        // made first, and only when an explanation is wanted.
        if (explain)
            before = state;
        if (!placeAndPropagate(state, cell, digit))
            return Outcome::contradiction();
        if (!explain.buildsStep())
            return Outcome::applied();
        // Without an explanation this passes the already changed state, which is harmless because
        // nakedSingleStep then returns before reading it.
        return Outcome::found(nakedSingleStep(cell, digit, explain ? *before : state, explain));
    }
    return Outcome::none();
}

Step nakedSingleStep(int cell, int digit, const State &before, bool explain)
{
    const Step::Placement placement { cell, digit };
    if (!explain)
        return Step(Technique::nakedSingle, {}, {}, { cell }, {}, {}, {}, {}, {}, placement);
    const std::string name = cellName(cell);
    return Step(Technique::nakedSingle, "Look at " + name + dash + "only one digit can fit here.",
        "Only " + std::to_string(digit) + " can go in " + name + ".", { cell }, {},
        nakedSinglePattern(cell, digit, before), {}, { digit }, {}, placement);
}

// Finds, for each other digit, one placed peer that rules it out. A digit with no such peer, lost
// through earlier eliminations instead, adds nothing, so the result can have fewer than eight
// cells.
std::vector<int> nakedSinglePattern(int cell, int digit, const State &state)
{
    std::vector<int> pattern;
    const auto &peers = Board::peers()[cell];
    for (int d = 1; d <= 9; ++d) {
        if (d == digit)
            continue;
        int inBox = -1, inRow = -1, inCol = -1;
        for (int peer : peers) {
            if (state.values[peer] != d)
                continue;
            // A peer that shares both the box and the row counts for the box first, as the box is
            // tested before the lines.
            if (inBox < 0 && Board::box(peer) == Board::box(cell))
                inBox = peer;
            else if (inRow < 0 && Board::row(peer) == Board::row(cell))
                inRow = peer;
            else if (inCol < 0 && Board::col(peer) == Board::col(cell))
                inCol = peer;
        }
        // One witness per digit is enough: a 5 seen in both the box and the column is shown by its
        // box cell only.
        const int chosen = inBox >= 0 ? inBox : (inRow >= 0 ? inRow : inCol);
        if (chosen >= 0)
            pattern.push_back(chosen);
    }
    // The cells were gathered in digit order; sorting puts them in grid order.
    std::sort(pattern.begin(), pattern.end());
    return pattern;
}

namespace support {

Single hiddenSingleIn(const State &state, const Unit &unit)
{
    // Digits that exactly one empty cell of the unit allows, and the digits of the empty cells
    // that allow two or more.
    Mask once = 0, twice = 0, ofSeveral = 0;
    for (int cell : unit) {
        if (state.values[cell] != 0)
            continue;
        const Mask mask = state.candidates[cell];
        // Must run before once takes in this mask, or every digit would count as seen twice. With
        // masks {1,2}, {2,3} and {2,3}, once ends as {1,2,3} and twice as {2,3}, leaving 1 as the
        // hidden single.
        twice |= once & mask;
        once |= mask;
        // True when the mask has two or more bits. A cell down to one candidate adds nothing here,
        // so a naked single is not reported as a hidden one.
        if (mask & (mask - 1))
            ofSeveral |= mask;
    }
    const Mask found = once & ~twice & ofSeveral & Board::all;
    if (found == 0)
        return {};
    // The lowest set bit wins, so when a unit has several hidden singles the smallest digit is
    // taken.
    const int digit = std::countr_zero(found) + 1;
    for (int cell : unit)
        if (state.values[cell] == 0 && (state.candidates[cell] & Board::bit(digit)))
            return { cell, digit };
    return {};
}

} // namespace support

// Units are tried rows first, then columns, then boxes, so a digit hidden in both a row and a box
// is explained by the row.
Outcome hiddenSingle(State &state, Explain explain)
{
    for (const Unit &unit : Board::units()) {
        const auto [cell, digit] = hiddenSingleIn(state, unit);
        if (cell < 0)
            continue;
        std::optional<State> before;
        // After the placement the target would itself hold the digit and see every other open cell
        // of the unit, and so would be picked as its own witness. The copy keeps it empty.
        if (explain)
            before = state;
        if (!placeAndPropagate(state, cell, digit))
            return Outcome::contradiction();
        if (!explain.buildsStep())
            return Outcome::applied();
        return Outcome::found(
            hiddenSingleStep(cell, digit, unit, explain ? *before : state, explain));
    }
    return Outcome::none();
}

Step hiddenSingleStep(
    int cell, int digit, std::span<const int> unit, const State &before, bool explain)
{
    const Step::Placement placement { cell, digit };
    if (!explain)
        return Step(Technique::hiddenSingle, {}, {}, { cell }, {}, {}, {}, {}, {}, placement);
    const std::string name = Board::unitName(unit);
    const std::string d = std::to_string(digit);
    return Step(Technique::hiddenSingle, "Look at " + name + dash + d + " only fits in one cell.",
        d + " fits in only one cell of " + name + ".", { cell },
        std::vector<int>(unit.begin(), unit.end()), hiddenSinglePattern(digit, unit, cell, before),
        {}, { digit }, {}, placement);
}

// Picks placed copies of the digit that together show why the unit's other empty cells cannot take
// it. The choice is greedy: the copy that sees the most unexplained cells goes first, which keeps
// the pattern short but not provably the shortest.
std::vector<int> hiddenSinglePattern(
    int digit, std::span<const int> unit, int target, const State &state)
{
    std::vector<int> open;
    for (int cell : unit)
        if (cell != target && state.values[cell] == 0)
            open.push_back(cell);
    std::vector<int> holders;
    for (int cell = 0; cell < 81; ++cell)
        if (state.values[cell] == digit)
            holders.push_back(cell);

    std::vector<int> pattern;
    while (!open.empty() && !holders.empty()) {
        int winner = -1;
        long best = 0;
        for (int holder : holders) {
            const long seen = std::count_if(
                open.begin(), open.end(), [holder](int cell) { return Board::sees(holder, cell); });
            // The strict comparison keeps the lowest cell on a tie, so the same grid gives the
            // same witnesses.
            if (seen > best) {
                best = seen;
                winner = holder;
            }
        }
        // No placed copy sees the cells still open; they lost the digit by elimination, and the
        // pattern leaves them unexplained.
        if (winner < 0)
            break;
        pattern.push_back(winner);
        // A winner sees at least one open cell, so the list shrinks each round and the loop ends.
        std::erase_if(open, [winner](int cell) { return Board::sees(winner, cell); });
    }
    std::sort(pattern.begin(), pattern.end());
    return pattern;
}

} // namespace engine::Grader
