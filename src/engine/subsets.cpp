// Naked and hidden subsets of one unit. Both run the same locked-set search: a naked subset takes
// the unit's cells as items over the digits, a hidden subset the digits as items over the cells.
// They differ only in what the lock removes and in the order the removals are listed.
#include "engine/finder_support.h"

#include <cassert>

namespace engine::Grader {

using namespace support;

namespace {

// The cells a lock changed, with the eliminations listed when explaining.
struct Lock
{
    CellList pattern;
    CellList affected;
    std::vector<Step::Elimination> eliminations;

    // Removes the bits of drop from cell's mask; records the cell when something went.
    void remove(State &state, int cell, Mask drop, bool explain)
    {
        Mask &mask = state.candidates[cell];
        const Mask hit = mask & drop;
        if (hit == 0)
            return;
        if (explain)
            for (int digit : Board::digits(hit))
                eliminations.push_back({ cell, digit });
        mask &= Mask(~hit);
        affected.push(cell);
    }
};

// The combination's cells are the pattern; every other empty cell of the unit loses the digits.
Lock lockNaked(State &state, const Unit &unit, const LockedSet &set, bool explain)
{
    Lock lock;
    for (int k = 0; k < set.size; ++k)
        lock.pattern.push(unit[set.members[k]]);
    for (int i = 0; i < 9; ++i)
        if (!set.contains(i) && state.values[unit[i]] == 0)
            lock.remove(state, unit[i], set.cover, explain);
    return lock;
}

// The covered cells are the pattern, in first-appearance order; each keeps only the subset digits.
// Item i of a hidden set is digit i + 1, so the member mask is the subset's digit mask.
Lock lockHidden(State &state, const Unit &unit, const std::array<Mask, 9> &items,
    const LockedSet &set, bool explain)
{
    Lock lock;
    std::array<int, 9> order {};
    const int n = coverOrder(items, set, order);
    for (int k = 0; k < n; ++k)
        lock.pattern.push(unit[order[k]]);
    for (int k = 0; k < n; ++k)
        lock.remove(state, unit[order[k]], Mask(Board::all & ~set.memberMask), explain);
    return lock;
}

std::pair<std::string, std::string> nakedWords(
    const std::string &unit, const std::string &digits, int size)
{
    const std::string count = size == 2 ? "two" : "three";
    return { "Look at " + unit + dash + count + " cells only allow " + digits + ".",
        std::string(size == 2 ? "A pair" : "A triple") + " in " + unit + " locks " + digits
            + " into " + count + " cells." };
}

std::pair<std::string, std::string> hiddenWords(
    const std::string &unit, const std::string &digits, int size)
{
    return { "Look at " + unit + dash + digits + " only fit in " + (size == 2 ? "two" : "three")
            + " cells.",
        "In " + unit + ", " + digits + " share a hidden " + (size == 2 ? "pair" : "triple") + "." };
}

Outcome finish(const State &state, Lock &lock, const Unit &unit, Mask digits, int size, bool hidden,
    Explain explain)
{
    for (int cell : lock.affected.view())
        if (state.candidates[cell] == 0)
            return Outcome::contradiction();
    if (!explain.buildsStep())
        return Outcome::applied();
    const Technique technique = hidden
        ? (size == 2 ? Technique::hiddenPair : Technique::hiddenTriple)
        : (size == 2 ? Technique::nakedPair : Technique::nakedTriple);
    std::vector<int> cells(lock.pattern.view().begin(), lock.pattern.view().end());
    cells.insert(cells.end(), lock.affected.view().begin(), lock.affected.view().end());
    if (!explain)
        return Outcome::found(
            Step(technique, {}, {}, std::move(cells), {}, {}, {}, {}, {}, std::nullopt));

    const std::string unitName = Board::unitName(unit);
    const std::vector<int> digitList = Board::digits(digits);
    auto [nudge, text] = hidden ? hiddenWords(unitName, listText(digitList), size)
                                : nakedWords(unitName, listText(digitList), size);
    std::map<int, Mask> marks;
    for (int cell : lock.pattern.view())
        marks[cell] = state.candidates[cell];
    return Outcome::found(Step(technique, std::move(nudge), std::move(text), std::move(cells),
        std::vector<int>(unit.begin(), unit.end()),
        std::vector<int>(lock.pattern.view().begin(), lock.pattern.view().end()), std::move(marks),
        digitList, std::move(lock.eliminations), std::nullopt));
}

Outcome subset(State &state, int size, bool hidden, Explain explain)
{
    assert(size == 2 || size == 3);
    if (size != 2 && size != 3)
        return Outcome::none();
    PlaceTable places {};
    if (hidden)
        places = placeTable(state);
    for (int u = 0; u < 27; ++u) {
        const Unit &unit = Board::units()[u];
        std::array<Mask, 9> items {};
        for (int i = 0; i < 9; ++i) {
            if (hidden)
                items[i] = places[i][u];
            else if (state.values[unit[i]] == 0)
                items[i] = state.candidates[unit[i]];
        }
        LockedSet set;
        if (!findLockedSet(items, size, set))
            continue;
        if (hidden) {
            Lock lock = lockHidden(state, unit, items, set, explain);
            return finish(state, lock, unit, set.memberMask, size, true, explain);
        }
        Lock lock = lockNaked(state, unit, set, explain);
        return finish(state, lock, unit, set.cover, size, false, explain);
    }
    return Outcome::none();
}

} // namespace

Outcome nakedSubset(State &state, int size, Explain explain)
{
    return subset(state, size, false, explain);
}

Outcome hiddenSubset(State &state, int size, Explain explain)
{
    return subset(state, size, true, explain);
}

} // namespace engine::Grader
