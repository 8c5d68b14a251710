// Y-Wing: a two-digit pivot {x, y} with two wings that see it, {x, z} and {y, z}, and do not see
// each other. One wing must be z, so z leaves every cell that sees both wings. Pivot and wings are
// taken from the two-digit cells in ascending order, pivot slowest.
#include "engine/finder_support.h"

#include <bit>

namespace engine::Grader {

using namespace support;

namespace {

struct Wing
{
    int pivot = 0, first = 0, second = 0;
    int digit = 0; // z
};

// Removes z from every cell that sees both wings, ascending. False when a cell is left empty.
bool strike(State &state, const Wing &wing, CellList &affected)
{
    const Mask z = Board::bit(wing.digit);
    for (int cell = 0; cell < 81; ++cell) {
        if (cell == wing.first || cell == wing.second || state.values[cell] != 0
            || !(state.candidates[cell] & z))
            continue;
        if (Board::sees(cell, wing.first) && Board::sees(cell, wing.second)) {
            state.candidates[cell] &= Mask(~z);
            affected.push(cell);
        }
    }
    for (int cell : affected.view())
        if (state.candidates[cell] == 0)
            return false;
    return true;
}

Step wingStep(const State &state, const Wing &wing, const CellList &affected, bool explain)
{
    std::vector<int> cells { wing.pivot, wing.first, wing.second };
    cells.insert(cells.end(), affected.view().begin(), affected.view().end());
    if (!explain)
        return Step(Technique::yWing, {}, {}, std::move(cells), {}, {}, {}, {}, {}, std::nullopt);
    const std::string pivot = cellName(wing.pivot), z = std::to_string(wing.digit);
    std::map<int, Mask> marks;
    for (int cell : { wing.pivot, wing.first, wing.second })
        marks[cell] = state.candidates[cell];
    std::vector<Step::Elimination> eliminations;
    for (int cell : affected.view())
        eliminations.push_back({ cell, wing.digit });
    return Step(Technique::yWing,
        "Look at " + pivot + " and its two wings" + dash + "one wing must be " + z + ".",
        "A Y-Wing pivoted at " + pivot + " removes " + z + " from cells that see both wings.",
        std::move(cells), {}, { wing.pivot, wing.first, wing.second }, std::move(marks),
        { wing.digit }, std::move(eliminations), std::nullopt);
}

} // namespace

Outcome yWing(State &state, Explain explain)
{
    CellList pairs;
    for (int cell = 0; cell < 81; ++cell)
        if (state.values[cell] == 0 && bitCount(state.candidates[cell]) == 2)
            pairs.push(cell);
    const auto &cand = state.candidates;
    for (int pivot : pairs.view()) {
        for (int first : pairs.view()) {
            const Mask x = cand[pivot] & cand[first];
            if (first == pivot || bitCount(x) != 1 || !Board::sees(first, pivot))
                continue;
            const Mask z = cand[first] & Mask(~x);
            const Mask wanted = Mask(z | (cand[pivot] & ~x));
            for (int second : pairs.view()) {
                if (second == pivot || second == first || cand[second] != wanted
                    || Board::sees(second, first) || !Board::sees(second, pivot))
                    continue;
                const Wing wing { pivot, first, second, std::countr_zero(z) + 1 };
                CellList affected;
                if (!strike(state, wing, affected))
                    return Outcome::contradiction();
                if (affected.count > 0)
                    return explain.buildsStep()
                        ? Outcome::found(wingStep(state, wing, affected, explain))
                        : Outcome::applied();
            }
        }
    }
    return Outcome::none();
}

} // namespace engine::Grader
