// The locked-set search serves three finders through one shape: nine items, each a mask over nine
// positions. Naked subsets take a unit's cells as items (digits as positions), hidden subsets take
// the digits (the unit's cells as positions), fish take the base lines for one digit (cover lines
// as positions). In each case size items confined to size positions lock those positions, and
// every other item loses them.
#include "engine/finder_support.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace engine::Grader::support {

namespace {

// Whether an item outside the members shares a position with the cover.
bool removesSomething(const std::array<Mask, 9> &items, Mask cover, Mask memberMask)
{
    for (int i = 0; i < 9; ++i)
        if (!((memberMask >> i) & 1) && (items[i] & cover))
            return true;
    return false;
}

} // namespace

PlaceTable placeTable(const State &state)
{
    PlaceTable places {};
    for (int cell = 0; cell < 81; ++cell) {
        if (state.values[cell] != 0)
            continue;
        const int row = Board::row(cell), col = Board::col(cell), box = Board::box(cell);
        const int inBox = 3 * (row % 3) + col % 3;
        for (Mask m = state.candidates[cell] & Board::all; m != 0; m &= Mask(m - 1)) {
            auto &unit = places[std::countr_zero(m)];
            unit[row] |= Mask(1u << col);
            unit[9 + col] |= Mask(1u << row);
            unit[18 + box] |= Mask(1u << inBox);
        }
    }
    return places;
}

// Nested loops over the kept items visit the selections in lexicographic order; a pair whose
// union already holds too many bits cannot grow into a triple, so its third loop is skipped.
bool findLockedSet(const std::array<Mask, 9> &items, int size, LockedSet &found)
{
    if (size != 2 && size != 3)
        return false;
    std::array<int, 9> kept {};
    int n = 0;
    int nonEmpty = 0;
    for (int i = 0; i < 9; ++i) {
        const int bits = bitCount(items[i]);
        nonEmpty += items[i] != 0 ? 1 : 0;
        if (bits >= 2 && bits <= size)
            kept[n++] = i;
    }
    // Locking removes something only from an item outside the selection.
    if (nonEmpty <= size)
        return false;
    const auto accept = [&](std::initializer_list<int> members, Mask cover) {
        Mask memberMask = 0;
        for (int item : members)
            memberMask |= Mask(1u << item);
        if (!removesSomething(items, cover, memberMask))
            return false;
        std::copy(members.begin(), members.end(), found.members.begin());
        found.size = size;
        found.memberMask = memberMask;
        found.cover = cover;
        return true;
    };
    for (int a = 0; a + size <= n; ++a) {
        const Mask first = items[kept[a]];
        for (int b = a + 1; b + size - 1 <= n; ++b) {
            const Mask pair = first | items[kept[b]];
            if (size == 2) {
                // Both hold two bits, so their union holds two only when they are equal.
                if (items[kept[b]] == first && accept({ kept[a], kept[b] }, pair))
                    return true;
                continue;
            }
            if (bitCount(pair) > 3)
                continue;
            for (int c = b + 1; c < n; ++c) {
                const Mask triple = pair | items[kept[c]];
                if (bitCount(triple) == 3 && accept({ kept[a], kept[b], kept[c] }, triple))
                    return true;
            }
        }
    }
    return false;
}

int coverOrder(const std::array<Mask, 9> &items, const LockedSet &set, std::array<int, 9> &order)
{
    int n = 0;
    Mask listed = 0;
    for (int k = 0; k < set.size; ++k) {
        for (Mask m = items[set.members[k]] & Mask(~listed); m != 0; m &= Mask(m - 1))
            order[n++] = std::countr_zero(m);
        listed |= items[set.members[k]];
    }
    return n;
}

Step digitStep(Technique technique, std::string nudge, std::string text, std::span<const int> unit,
    std::span<const int> pattern, std::span<const int> affected, int digit, bool explain)
{
    std::vector<int> cells(pattern.begin(), pattern.end());
    cells.insert(cells.end(), affected.begin(), affected.end());
    if (!explain)
        return Step(technique, {}, {}, std::move(cells), {}, {}, {}, {}, {}, std::nullopt);
    std::map<int, Mask> marks;
    for (int cell : pattern)
        marks[cell] = Board::bit(digit);
    std::vector<Step::Elimination> eliminations;
    for (int cell : affected)
        eliminations.push_back({ cell, digit });
    return Step(technique, std::move(nudge), std::move(text), std::move(cells),
        std::vector<int>(unit.begin(), unit.end()),
        std::vector<int>(pattern.begin(), pattern.end()), std::move(marks), { digit },
        std::move(eliminations), std::nullopt);
}

} // namespace engine::Grader::support
