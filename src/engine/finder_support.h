#pragma once

// Pieces shared by the finders: the rules of the two singles, which the grading loop also applies
// on its own; where each digit can still go in each unit, the locked-set search behind subsets
// and fish, and the step of a one-digit pattern.

#include "engine/grader.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::Grader::support {

inline constexpr const char *dash = " \u2014 ";

inline constexpr auto nineBitCounts = [] {
    std::array<std::uint8_t, 512> counts {};
    for (int mask = 1; mask < 512; ++mask)
        counts[mask] = std::uint8_t(counts[mask >> 1] + (mask & 1));
    return counts;
}();

// The number of digits in a mask (bits 0 to 8), by table: the portable popcount is a library call
// on this target.
constexpr int bitCount(Mask mask)
{
    return nineBitCounts[mask & Board::all];
}

// A short list of cells (at most 81) that lives on the stack.
struct CellList
{
    std::array<int, 81> cells {};
    int count = 0;

    void push(int cell) { cells[count++] = cell; }
    std::span<const int> view() const { return { cells.data(), std::size_t(count) }; }
};

// A set of cells 0 to 80.
class CellSet
{
public:
    void insert(int cell) { insertIf(cell, true); }
    void insertIf(int cell, bool yes) { m_words[cell >> 6] |= std::uint64_t(yes) << (cell & 63); }
    void erase(int cell) { m_words[cell >> 6] &= ~(std::uint64_t(1) << (cell & 63)); }
    bool empty() const { return (m_words[0] | m_words[1]) == 0; }
    // The lowest cell; -1 for an empty set.
    int first() const
    {
        if (m_words[0])
            return std::countr_zero(m_words[0]);
        return m_words[1] ? 64 + std::countr_zero(m_words[1]) : -1;
    }
    // Calls f with each cell, ascending.
    template <typename F> void forEach(F f) const
    {
        for (int w = 0; w < 2; ++w)
            for (std::uint64_t m = m_words[w]; m != 0; m &= m - 1)
                f(64 * w + std::countr_zero(m));
    }

private:
    std::array<std::uint64_t, 2> m_words {};
};

// placeAndPropagate, adding to changed the cell and every peer that lost the digit.
bool placeAndPropagate(State &state, int cell, int digit, CellSet &changed);

// A naked single: an empty cell with exactly one candidate.
inline bool isNakedSingle(const State &state, int cell)
{
    const Mask mask = state.candidates[cell];
    // One bit set, tested without popcount (a library call on this target).
    return state.values[cell] == 0 && mask != 0 && (mask & (mask - 1)) == 0;
}

// A placement found by a single: cell -1 when there is none.
struct Single
{
    int cell = -1;
    int digit = 0;
};

// The first hidden single of a unit, lowest digit first: a digit that exactly one empty cell of
// the unit allows, that cell allowing at least one other digit (else it is a naked single).
Single hiddenSingleIn(const State &state, const Unit &unit);

// places[d - 1][u]: the positions of digit d in unit u of Board::units(), as a mask whose bit i
// stands for the unit's i-th cell when that cell is empty and allows d.
using PlaceTable = std::array<std::array<Mask, 27>, 9>;
PlaceTable placeTable(const State &state);

// A selection of items that together hold exactly as many bits as it has members.
struct LockedSet
{
    std::array<int, 3> members {}; // indices into the items, ascending
    int size = 0;
    Mask memberMask = 0; // bit i for item i
    Mask cover = 0; // the union of the members' masks

    bool contains(int item) const { return (memberMask >> item) & 1; }
};

// Searches nine items (masks over nine positions) for the first selection of size items, among
// those holding 2 to size bits, in lexicographic order of positions in that kept list, whose union
// holds exactly size bits and meets an item outside the selection (so that locking removes
// something). False when there is none or size is neither 2 nor 3.
bool findLockedSet(const std::array<Mask, 9> &items, int size, LockedSet &found);

// The bits of the cover in first-appearance order: the first member's bits ascending, then the
// bits the next member adds, and so on. Returns how many were written.
int coverOrder(const std::array<Mask, 9> &items, const LockedSet &set, std::array<int, 9> &order);

// A step about one digit: the pattern cells, each marked with the digit, then the affected cells,
// each losing the digit. Without explain only the technique and the cells are filled.
Step digitStep(Technique technique, std::string nudge, std::string text, std::span<const int> unit,
    std::span<const int> pattern, std::span<const int> affected, int digit, bool explain);

} // namespace engine::Grader::support
