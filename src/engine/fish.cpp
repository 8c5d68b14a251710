// X-Wing and swordfish: for one digit, size base lines whose places all fall on size positions.
// The base lines are the items of a locked set over those positions (rows over columns, then
// columns over rows), and every other line loses the digit at the covered positions.
#include "engine/finder_support.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace engine::Grader {

using namespace support;

namespace {

// The cell at line and position: rows over columns, or columns over rows.
int cellAt(bool rows, int line, int position)
{
    return rows ? 9 * line + position : 9 * position + line;
}

// Lines and positions count from 0 inside the engine but from 1 in the player's text, so {6, 2}
// becomes {3, 7}. Sorting makes the wording independent of the order passed in.
std::vector<int> countedFromOne(std::span<const int> numbers)
{
    std::vector<int> result;
    for (int n : numbers)
        result.push_back(n + 1);
    std::sort(result.begin(), result.end());
    return result;
}

// Returns the nudge first and the full text second, the order in which lockFish unpacks them. For
// digit 5 in rows {0, 4} over columns {2, 6} the text reads "5 forms an X-Wing on rows 1 and 5,
// locking columns 3 and 7."
std::pair<std::string, std::string> fishWords(
    int digit, int size, bool rows, std::span<const int> lines, std::span<const int> positions)
{
    const std::string d = std::to_string(digit);
    const std::string base
        = std::string(rows ? "rows " : "columns ") + listText(countedFromOne(lines));
    const std::string cover
        = std::string(rows ? "columns " : "rows ") + listText(countedFromOne(positions));
    return { "Look for " + d + " in " + base + dash + "it lines up on " + cover + ".",
        d + (size == 2 ? " forms an X-Wing on " : " forms a swordfish on ") + base + ", locking "
            + cover + "." };
}

Outcome lockFish(State &state, int digit, int size, bool rows, const std::array<Mask, 9> &lines,
    const LockedSet &set, Explain explain)
{
    std::array<int, 9> order {};
    const int covered = coverOrder(lines, set, order);
    const Mask b = Board::bit(digit);
    CellList affected;
    for (int line = 0; line < 9; ++line) {
        // The base lines must keep the digit, since the covered positions are their last places
        // for it.
        if (set.contains(line))
            continue;
        for (int k = 0; k < covered; ++k) {
            const int cell = cellAt(rows, line, order[k]);
            // Skipping cells without the digit keeps affected to real losses. It also keeps a
            // filled cell, whose mask is 0, from being taken for a contradiction below.
            if (state.values[cell] != 0 || !(state.candidates[cell] & b))
                continue;
            state.candidates[cell] &= Mask(~b);
            if (state.candidates[cell] == 0)
                return Outcome::contradiction();
            affected.push(cell);
        }
    }
    if (!explain.buildsStep())
        return Outcome::applied();
    CellList pattern;
    // Clearing the lowest set bit each round visits the places in order: a mask with bits 2 and 6
    // gives positions 2 and 6. The masks were copied before the removals, which leave base lines
    // alone.
    for (int k = 0; k < set.size; ++k)
        for (Mask m = lines[set.members[k]]; m != 0; m &= Mask(m - 1))
            pattern.push(cellAt(rows, set.members[k], std::countr_zero(m)));
    const Technique technique = size == 2 ? Technique::xWing : Technique::swordfish;
    auto [nudge, text] = explain
        ? fishWords(digit, size, rows, { set.members.data(), std::size_t(set.size) },
            { order.data(), std::size_t(covered) })
        : std::pair<std::string, std::string>();
    return Outcome::found(digitStep(technique, std::move(nudge), std::move(text), {},
        pattern.view(), affected.view(), digit, explain));
}

} // namespace

Outcome fish(State &state, int size, Explain explain)
{
    assert(size == 2 || size == 3);
    if (size != 2 && size != 3)
        return Outcome::none();
    // One table serves all 18 searches, because the state changes only in lockFish, after which
    // the function returns.
    const PlaceTable places = placeTable(state);
    for (int digit = 1; digit <= 9; ++digit) {
        for (bool rows : { true, false }) {
            std::array<Mask, 9> lines {};
            // The first nine entries of a digit's table are the rows and the next nine the
            // columns.
            std::copy_n(places[digit - 1].begin() + (rows ? 0 : 9), 9, lines.begin());
            LockedSet set;
            if (findLockedSet(lines, size, set))
                return lockFish(state, digit, size, rows, lines, set, explain);
        }
    }
    return Outcome::none();
}

} // namespace engine::Grader
