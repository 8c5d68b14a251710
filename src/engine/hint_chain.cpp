// Hint chains: solve forward with every technique until the first placement, then keep only the
// steps that placement needs. A step is tested by replaying the chain without it from the start;
// each replayed step must still be a valid deduction and still remove something, and is rebuilt
// to show only what it removes at that point.
#include "engine/hint_chain.h"

#include <algorithm>
#include <bit>

namespace engine::Grader {

namespace {

// Every chain may grow to at least this many steps before it is given up.
constexpr int chainFloor = 64;

// Guards the 81-entry arrays, since the cells tested here come from step records and from the
// caller's preferred cell.
bool inRange(int cell)
{
    return cell >= 0 && cell < 81;
}

// The bit of a digit, 0 for anything outside 1 to 9.
Mask digitBit(int digit)
{
    return digit >= 1 && digit <= 9 ? Board::bit(digit) : Mask(0);
}

// A cell's candidates, 0 when it is filled or not a cell.
Mask openMask(const State &state, int cell)
{
    return inRange(cell) && state.values[cell] == 0 ? state.candidates[cell] : Mask(0);
}

bool isEmptyCell(const State &state, int cell)
{
    return inRange(cell) && state.values[cell] == 0;
}

// An elimination applies while its cell is empty and still holds the digit. An invalid cell or
// digit yields mask 0 and so counts as not applying.
bool applies(const Step::Elimination &elimination, const State &state)
{
    return openMask(state, elimination.cell) & digitBit(elimination.digit);
}

bool anyApplies(const Step &step, const State &state)
{
    return std::any_of(step.eliminations.begin(), step.eliminations.end(),
        [&](const Step::Elimination &e) { return applies(e, state); });
}

Mask maskOfDigits(const std::vector<int> &digits)
{
    Mask mask = 0;
    for (int digit : digits)
        mask |= digitBit(digit);
    return mask;
}

// A linear search is enough, as patterns are a handful of cells.
bool inPattern(const Step &step, int cell)
{
    return std::find(step.patternCells.begin(), step.patternCells.end(), cell)
        != step.patternCells.end();
}

// Whether an empty cell of the step's unit outside its pattern holds one of digits.
bool unitOutsideHolds(const Step &step, const State &state, Mask digits)
{
    return std::any_of(step.unit.begin(), step.unit.end(), [&](int cell) {
        return !inPattern(step, cell) && (openMask(state, cell) & digits);
    });
}

// A locked set needs as many cells as digits, and a unit in which it is locked.
bool hasShape(const Step &step, std::size_t size)
{
    return step.patternCells.size() == size && !step.unit.empty() && step.digits.size() == size;
}

// The mask must equal the digit's bit exactly, so a second candidate in the cell makes the step
// invalid. The digit is checked for range first, because a mask of 0 would otherwise match an
// invalid digit's 0.
bool nakedSingleHolds(const Step &step, const State &state)
{
    const auto &p = step.placement;
    return p && isEmptyCell(state, p->cell) && digitBit(p->digit) != 0
        && state.candidates[p->cell] == digitBit(p->digit);
}

// The cell may hold other candidates; what counts is that no other empty cell of the unit holds
// the digit.
bool hiddenSingleHolds(const Step &step, const State &state)
{
    const auto &p = step.placement;
    if (!p || step.unit.empty())
        return false;
    const Mask b = digitBit(p->digit);
    if (!(openMask(state, p->cell) & b))
        return false;
    return std::none_of(step.unit.begin(), step.unit.end(),
        [&](int cell) { return cell != p->cell && (openMask(state, cell) & b); });
}

// Every pattern cell must hold 2 to size candidates, all among the step's digits, and together
// they must use each digit. For the pair {4, 7}, two cells holding 4 and 7 pass; if one has shrunk
// to 4 alone the step fails, as that cell is now a naked single.
bool nakedSubsetHolds(const Step &step, const State &state, int size)
{
    if (!hasShape(step, std::size_t(size)))
        return false;
    const Mask digits = maskOfDigits(step.digits);
    Mask together = 0;
    for (int cell : step.patternCells) {
        const Mask mask = openMask(state, cell);
        const int count = std::popcount(mask);
        if (!isEmptyCell(state, cell) || count < 2 || count > size || (mask & ~digits))
            return false;
        together |= mask;
    }
    // Equality also rejects a set that has lost one of its digits, for which the step's wording
    // would no longer be true.
    return together == digits && anyApplies(step, state);
}

// The reverse of the naked test: pattern cells may hold extra candidates, but the digits may not
// appear elsewhere in the unit. As many digits as cells then fill the pattern, and the extras can
// go.
bool hiddenSubsetHolds(const Step &step, const State &state, int size)
{
    if (!hasShape(step, std::size_t(size)))
        return false;
    if (unitOutsideHolds(step, state, maskOfDigits(step.digits)))
        return false;
    for (int digit : step.digits) {
        const auto holders = std::count_if(step.patternCells.begin(), step.patternCells.end(),
            [&](int cell) { return openMask(state, cell) & digitBit(digit); });
        // A digit left in a single pattern cell would be a hidden single, and one left in none
        // could not be placed.
        if (holders < 2 || holders > size)
            return false;
    }
    return anyApplies(step, state);
}

// Serves pointing and claiming alike, because both say that a digit of the step's unit is confined
// to the pattern cells. Only the first digit is read, and each pattern cell must still hold it.
bool intersectionHolds(const Step &step, const State &state)
{
    if (step.digits.empty() || step.unit.empty() || step.patternCells.size() < 2)
        return false;
    const Mask b = digitBit(step.digits.front());
    const bool patternHolds = std::all_of(step.patternCells.begin(), step.patternCells.end(),
        [&](int cell) { return openMask(state, cell) & b; });
    if (!patternHolds || unitOutsideHolds(step, state, b))
        return false;
    return std::any_of(step.eliminations.begin(), step.eliminations.end(),
        [&](const Step::Elimination &e) { return openMask(state, e.cell) & b; });
}

// Each line of lines (a bit per line) holds the digit only in 2 to size pattern cells.
bool fishLinesHold(const Step &step, const State &state, unsigned lines,
    const std::array<Unit, 9> &table, Mask b, int size)
{
    for (int line = 0; line < 9; ++line) {
        if (!(lines & (1u << line)))
            continue;
        // Reads the whole line, not just the pattern, so a place outside the pattern is noticed
        // and breaks the fish.
        const std::vector<int> open = openCells(table[line], state, b);
        const int count = int(open.size());
        if (count < 2 || count > size
            || !std::all_of(open.begin(), open.end(), [&](int cell) { return inPattern(step, cell); }))
            return false;
    }
    return true;
}

bool fishHolds(const Step &step, const State &state, int size)
{
    if (step.digits.empty() || step.patternCells.empty())
        return false;
    // The fish must span exactly size rows and size columns. Pattern cells 2, 6, 38 and 42 give
    // rows 0 and 4 and columns 2 and 6, an X-Wing.
    unsigned rows = 0, cols = 0;
    for (int cell : step.patternCells) {
        if (!inRange(cell))
            return false;
        rows |= 1u << Board::row(cell);
        cols |= 1u << Board::col(cell);
    }
    if (std::popcount(rows) != size || std::popcount(cols) != size)
        return false;
    // Tests a condition on every elimination, told whether its cell lies in one of the pattern's
    // rows and in one of its columns.
    const auto all = [&](auto predicate) {
        return std::all_of(step.eliminations.begin(), step.eliminations.end(),
            [&](const Step::Elimination &e) {
                return inRange(e.cell)
                    && predicate(bool(rows & (1u << Board::row(e.cell))),
                        bool(cols & (1u << Board::col(e.cell))));
            });
    };
    const Mask b = digitBit(step.digits.front());
    bool linesHold = false;
    // The step does not say whether rows or columns are its base, so this is read from the
    // eliminations: they lie outside the base lines but on the covering ones. An empty list passes
    // this first test, but anyApplies then rejects the step.
    if (all([](bool inRows, bool inCols) { return !inRows && inCols; }))
        linesHold = fishLinesHold(step, state, rows, Board::rows(), b, size);
    else if (all([](bool inRows, bool inCols) { return inRows && !inCols; }))
        linesHold = fishLinesHold(step, state, cols, Board::cols(), b, size);
    return linesHold && anyApplies(step, state);
}

// The recorded marks must equal the candidates of all three cells exactly. The deduction rests on
// which two digits each cell holds, so any change there, even a lost candidate, invalidates the
// step.
bool yWingHolds(const Step &step, const State &state)
{
    if (step.patternCells.size() != 3)
        return false;
    for (int cell : step.patternCells) {
        const auto mark = step.patternMarks.find(cell);
        if (!isEmptyCell(state, cell) || mark == step.patternMarks.end()
            || mark->second != state.candidates[cell])
            return false;
    }
    return anyApplies(step, state);
}

// Removes the step's eliminations that still apply, appending them to applied when given.
// False when none applies or a cell loses its last candidate.
bool removeCandidates(const Step &step, State &state, std::vector<Step::Elimination> *applied)
{
    bool any = false;
    for (const Step::Elimination &e : step.eliminations) {
        // Eliminations that no longer apply are skipped rather than failing the step, which stays
        // useful as long as one of them still removes something.
        if (!applies(e, state))
            continue;
        Mask &mask = state.candidates[e.cell];
        mask &= Mask(~Board::bit(e.digit));
        // The state is left partly changed here, which does no harm in replay, as it works on its
        // own copy.
        if (mask == 0)
            return false;
        any = true;
        if (applied)
            applied->push_back(e);
    }
    return any;
}

// The step as it reads after removing only the eliminations that applied (state is after them).
Step rebuilt(const Step &step, std::vector<Step::Elimination> applied, const State &state)
{
    Step result = step;
    result.eliminations = std::move(applied);
    // Pattern cells come first, then the affected cells that remain.
    result.cells = step.patternCells;
    for (int cell : result.affectedCells())
        result.cells.push_back(cell);
    // Y-Wing marks are kept because yWingHolds has just matched them with the candidates. For the
    // others, the marks are cut to the step's digits still present, so a triple's cell holding two
    // of its three digits shows two.
    if (step.technique != Technique::yWing) {
        const Mask digits = maskOfDigits(step.digits);
        result.patternMarks.clear();
        for (int cell : step.patternCells)
            if (const Mask marks = openMask(state, cell) & digits)
                result.patternMarks[cell] = marks;
    }
    return result;
}

// Replays the steps of chain whose flag in use is set. When out is given, the rebuilt steps are
// appended to it; without it nothing is allocated beyond the state copy.
bool replay(const std::vector<Step> &chain, const std::vector<bool> &use, State state,
    std::vector<Step> *out)
{
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (!use[i])
            continue;
        const Step &step = chain[i];
        // Each step is judged against the state left by the steps kept before it, so dropping one
        // can invalidate a later one.
        if (!stillHolds(step, state))
            return false;
        // A placement is checked but not written to the state: a chain from stepsToNextPlacement
        // ends with its first placement, so no later step would read the result.
        if (step.placement) {
            if (out)
                out->push_back(step);
            continue;
        }
        std::vector<Step::Elimination> applied;
        if (!removeCandidates(step, state, out ? &applied : nullptr))
            return false;
        if (out)
            out->push_back(rebuilt(step, std::move(applied), state));
    }
    return true;
}

} // namespace

// A single in the preferred cell wins over any chain, even when easier steps exist elsewhere.
// Otherwise the chain leads to whichever placement the solver reaches first. The list is empty for
// a bad grid, when no placement is reached, or when the pruned chain is longer than limit.
std::vector<Step> hintSteps(const Grid &grid, std::optional<int> preferredCell, int limit)
{
    const auto state = makeState(grid);
    if (!state)
        return {};
    if (preferredCell && isEmptyCell(*state, *preferredCell)) {
        if (auto single = preferredSingle(*preferredCell, *state))
            return { std::move(*single) };
    }
    // The search may run past limit because pruning can shorten the chain: with limit 5, a chain
    // of 12 steps that prunes to 4 is still shown.
    const std::vector<Step> chain = stepsToNextPlacement(grid, std::max(limit, chainFloor));
    if (chain.empty())
        return {};
    std::vector<Step> pruned = pruneChain(chain, *state);
    if (int(pruned.size()) > limit)
        return {};
    return pruned;
}

// Looks for a naked single first, then for a hidden single in the cell's box, row and column, in
// that order. The caller's state is never changed.
std::optional<Step> preferredSingle(int cell, const State &state)
{
    if (!isEmptyCell(state, cell))
        return std::nullopt;
    const Mask mask = state.candidates[cell];
    if (std::popcount(mask) == 1) {
        const int digit = Board::digitOfSingle(mask);
        State copy = state;
        // The placement is tried on a copy so that one which empties a peer is not offered. The
        // step itself is built from the state before it, as the player sees the board.
        if (!placeAndPropagate(copy, cell, digit))
            return std::nullopt;
        return nakedSingleStep(cell, digit, state, true);
    }
    const Unit *units[] = { &Board::boxes()[Board::box(cell)], &Board::rows()[Board::row(cell)],
        &Board::cols()[Board::col(cell)] };
    for (const Unit *unit : units) {
        Mask elsewhere = 0;
        for (int other : *unit)
            if (other != cell)
                elsewhere |= openMask(state, other);
        // What remains are the cell's digits that no other empty cell of the unit holds. With 2, 5
        // and 8 here and 2 and 8 elsewhere, only bit 4 is left, which is digit 5.
        for (Mask lone = mask & Mask(~elsewhere); lone != 0; lone &= Mask(lone - 1)) {
            const int digit = std::countr_zero(lone) + 1;
            State copy = state;
            if (placeAndPropagate(copy, cell, digit))
                return hiddenSingleStep(cell, digit, *unit, state, true);
        }
    }
    return std::nullopt;
}

// Expects the placement as the last step, and returns a chain without one, or with a single step,
// as it is.
std::vector<Step> pruneChain(const std::vector<Step> &chain, const State &before)
{
    if (chain.size() < 2 || !chain.back().placement)
        return chain;
    std::vector<bool> use(chain.size(), true);
    // Starts at the step before the placement, which is itself never dropped. Going backwards lets
    // a late step go first, so that earlier steps which only served it can then go too.
    for (std::size_t i = chain.size() - 1; i-- > 0;) {
        use[i] = false;
        // If the remaining steps no longer reach the placement, the step is needed and goes back
        // in.
        if (!replay(chain, use, before, nullptr))
            use[i] = true;
    }
    // The trial runs only answer yes or no; this last run collects the kept steps in their rebuilt
    // form.
    std::vector<Step> replayed;
    if (!replay(chain, use, before, &replayed))
        return chain;
    return replayed;
}

// Keeps every step or fails: the result is absent as soon as one step no longer holds or removes
// nothing.
std::optional<std::vector<Step>> replayChain(const std::vector<Step> &chain, const State &before)
{
    std::vector<Step> replayed;
    replayed.reserve(chain.size());
    if (!replay(chain, std::vector<bool>(chain.size(), true), before, &replayed))
        return std::nullopt;
    return replayed;
}

// Checks the step's own pattern against the state instead of running the finder again, which might
// return a different step. The state is only read.
bool stillHolds(const Step &step, const State &state)
{
    switch (step.technique) {
    case Technique::nakedSingle:
        return nakedSingleHolds(step, state);
    case Technique::hiddenSingle:
        return hiddenSingleHolds(step, state);
    case Technique::nakedPair:
        return nakedSubsetHolds(step, state, 2);
    case Technique::nakedTriple:
        return nakedSubsetHolds(step, state, 3);
    case Technique::hiddenPair:
        return hiddenSubsetHolds(step, state, 2);
    case Technique::hiddenTriple:
        return hiddenSubsetHolds(step, state, 3);
    case Technique::pointing:
    case Technique::claiming:
        return intersectionHolds(step, state);
    case Technique::xWing:
        return fishHolds(step, state, 2);
    case Technique::swordfish:
        return fishHolds(step, state, 3);
    case Technique::yWing:
        return yWingHolds(step, state);
    }
    return false;
}

// Keeps the order of line, and a cell counts when it holds at least one digit of mask. Filled
// cells drop out because openMask gives 0 for them.
std::vector<int> openCells(std::span<const int> line, const State &state, Mask mask)
{
    std::vector<int> cells;
    for (int cell : line)
        if (openMask(state, cell) & mask)
            cells.push_back(cell);
    return cells;
}

} // namespace engine::Grader
