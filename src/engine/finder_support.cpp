// The locked-set search serves three finders through one shape: nine items, each a mask over nine
// positions. Naked subsets take a unit's cells as items (digits as positions), hidden subsets take
// the digits (the unit's cells as positions), fish take the base lines for one digit (cover lines
// as positions). In each case size items confined to size positions lock those positions, and
// every other item loses them.
#include "engine/finder_support.h"

#include <bit>

namespace engine::Grader::support {

namespace {

// Depth-first over the kept items, which visits the selections in lexicographic order; a partial
// union that already holds too many bits cannot complete, so its subtree is skipped.
struct Search
{
    const std::array<Mask, 9> &items;
    std::array<int, 9> kept {};
    int keptCount = 0;
    int size = 0;
    LockedSet &found;

    bool removesSomething(Mask cover, Mask memberMask) const
    {
        for (int i = 0; i < 9; ++i)
            if (!((memberMask >> i) & 1) && (items[i] & cover))
                return true;
        return false;
    }

    bool descend(int from, int depth, Mask cover, Mask memberMask)
    {
        for (int k = from; k <= keptCount - (size - depth); ++k) {
            const int item = kept[k];
            const Mask union_ = cover | items[item];
            if (std::popcount(union_) > size)
                continue;
            const Mask members = memberMask | Mask(1u << item);
            found.members[depth] = item;
            if (depth + 1 < size) {
                if (descend(k + 1, depth + 1, union_, members))
                    return true;
            } else if (std::popcount(union_) == size && removesSomething(union_, members)) {
                found.size = size;
                found.memberMask = members;
                found.cover = union_;
                return true;
            }
        }
        return false;
    }
};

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

bool findLockedSet(const std::array<Mask, 9> &items, int size, LockedSet &found)
{
    if (size < 1 || size > 9)
        return false;
    Search search { items, {}, 0, size, found };
    for (int i = 0; i < 9; ++i) {
        const int bits = std::popcount(items[i]);
        if (bits >= 2 && bits <= size)
            search.kept[search.keptCount++] = i;
    }
    return search.keptCount >= size && search.descend(0, 0, 0, 0);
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
