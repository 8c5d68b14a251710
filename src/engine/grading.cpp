// Grading: the first-step loop without explanations, at generation speed. It takes the same
// steps as firstStep in the same order, and for the two singles, which make most of the steps,
// it keeps an index instead of searching the board again: the empty cells with one candidate,
// and each unit's first hidden single. A placement changes only the placed cell and the peers
// that lose the digit, so only those cells and their units are looked at again. Any other step
// rebuilds the index. No step allocates.
#include "engine/finder_support.h"
#include "engine/grader.h"

namespace engine::Grader {

using namespace support;

namespace {

constexpr int stepBound = 320;

// Bit u for each unit u of Board::units() that holds the cell.
constexpr std::uint32_t unitsOf(int cell)
{
    return 1u << Board::row(cell) | 1u << (9 + Board::col(cell)) | 1u << (18 + Board::box(cell));
}

class SingleIndex
{
public:
    explicit SingleIndex(const State &state) { rebuild(state); }

    void rebuild(const State &state)
    {
        m_naked = {};
        for (int cell = 0; cell < 81; ++cell)
            if (isNakedSingle(state, cell))
                m_naked.insert(cell);
        m_stale = (1u << 27) - 1;
    }

    // Takes in the cells whose values or candidates changed.
    void update(const State &state, const CellSet &changed)
    {
        changed.forEach([&](int cell) {
            if (isNakedSingle(state, cell))
                m_naked.insert(cell);
            else
                m_naked.erase(cell);
            m_stale |= unitsOf(cell);
        });
    }

    // The naked single finder's find: the first cell in cell order.
    int firstNakedSingle() const { return m_naked.first(); }

    // The hidden single finder's find: the first unit in Board::units() order that has one.
    // Units are looked at again only up to that one; later ones stay stale until asked for.
    Single firstHiddenSingle(const State &state)
    {
        for (std::uint32_t units = m_stale | m_found; units != 0; units &= units - 1) {
            const int unit = std::countr_zero(units);
            const std::uint32_t bit = 1u << unit;
            if (m_stale & bit) {
                m_stale &= ~bit;
                m_hidden[unit] = hiddenSingleIn(state, Board::units()[unit]);
                m_found = m_hidden[unit].cell >= 0 ? m_found | bit : m_found & ~bit;
            }
            if (m_found & bit)
                return m_hidden[unit];
        }
        return {};
    }

private:
    CellSet m_naked; // empty cells with one candidate
    std::uint32_t m_stale = 0; // units whose hidden single must be looked up again
    std::uint32_t m_found = 0; // units that have one
    std::array<Single, 27> m_hidden {};
};

// A grading run: the state, its index and the number of empty cells.
class Grading
{
public:
    explicit Grading(const State &state)
        : m_state(state)
        , m_index(state)
    {
        for (std::uint8_t value : state.values)
            m_open += value == 0 ? 1 : 0;
    }

    bool isComplete() const { return m_open == 0; }
    const State &state() const { return m_state; }

    // Applies the first step of the techniques up to upTo, as firstStep does; its technique, or
    // absent when none applies.
    std::optional<Technique> step(Technique upTo)
    {
        const int naked = m_index.firstNakedSingle();
        if (naked >= 0 && place({ naked, Board::digitOfSingle(m_state.candidates[naked]) }))
            return Technique::nakedSingle;
        if (upTo >= Technique::hiddenSingle && place(m_index.firstHiddenSingle(m_state)))
            return Technique::hiddenSingle;
        // A finder that finds nothing leaves the state as it was, so one copy serves to undo
        // whichever ends in a contradiction.
        std::optional<State> before;
        for (Technique technique : Technique::allCases()) {
            if (technique <= Technique::hiddenSingle)
                continue;
            if (technique > upTo)
                break;
            if (!before)
                before = m_state;
            const Outcome::Kind kind = runFinder(technique, m_state, Explain::none()).kind;
            if (kind == Outcome::Kind::step) {
                m_index.rebuild(m_state);
                return technique;
            }
            if (kind == Outcome::Kind::contradiction)
                m_state = *before;
        }
        return std::nullopt;
    }

private:
    // A single's placement; false, nothing changed, when there is none or it ends in a
    // contradiction (the finder then reports one and the next technique is tried).
    bool place(Single single)
    {
        if (single.cell < 0)
            return false;
        const Mask before = m_state.candidates[single.cell];
        CellSet changed;
        if (!placeAndPropagate(m_state, single.cell, single.digit, changed)) {
            if (changed.empty())
                return false;
            // The placement wrote only the cell and took the digit from the peers it recorded.
            changed.forEach(
                [&](int cell) { m_state.candidates[cell] |= Board::bit(single.digit); });
            m_state.values[single.cell] = 0;
            m_state.candidates[single.cell] = before;
            return false;
        }
        m_index.update(m_state, changed);
        --m_open;
        return true;
    }

    State m_state;
    SingleIndex m_index;
    int m_open = 0;
};

} // namespace

Grade grade(const Grid &grid, Technique upTo)
{
    const auto state = makeState(grid);
    if (!state)
        return {};
    Grading grading(*state);
    std::optional<Technique> hardest;
    for (int applied = 0; applied < stepBound; ++applied) {
        if (grading.isComplete()) {
            const auto &values = grading.state().values;
            const Difficulty difficulty
                = hardest ? hardest->difficulty() : Difficulty(Difficulty::easy);
            return { true, difficulty, hardest, Grid(values.begin(), values.end()) };
        }
        const auto technique = grading.step(upTo);
        if (!technique)
            return { false, std::nullopt, hardest, std::nullopt };
        if (!hardest || *technique > *hardest)
            hardest = technique;
    }
    return {};
}

} // namespace engine::Grader
