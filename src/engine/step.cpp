/*
 * Builds an explained deduction and derives views of its eliminations. The constructor takes every
 * part by value and moves the bulky ones in; the const methods rescan the stored lists on each
 * call, so nothing is cached.
 */
#include "engine/step.h"

#include "engine/grader.h"

#include <algorithm>

namespace engine {

// Members initialise in declaration order, nudge before text, so the fallback copies the text
// parameter before it is moved from. Swapping those two declarations would leave an empty nudge
// with nothing reliable to copy.
Step::Step(Technique technique, std::string nudge, std::string text, std::vector<int> cells,
    std::vector<int> unit, std::vector<int> patternCells, std::map<int, Mask> patternMarks,
    std::vector<int> digits, std::vector<Elimination> eliminations,
    std::optional<Placement> placement)
    : technique(technique)
    , nudge(nudge.empty() ? text : std::move(nudge))
    , text(std::move(text))
    , cells(std::move(cells))
    , unit(std::move(unit))
    , patternCells(std::move(patternCells))
    , patternMarks(std::move(patternMarks))
    , digits(std::move(digits))
    , eliminations(std::move(eliminations))
    , placement(placement)
{
}

std::vector<int> Step::affectedCells() const
{
    std::vector<int> result;
    for (const Elimination &e : eliminations)
        if (std::find(result.begin(), result.end(), e.cell) == result.end())
            result.push_back(e.cell);
    return result;
}

Mask Step::eliminatedMask(int cell) const
{
    Mask mask = 0;
    for (const Elimination &e : eliminations)
        if (e.cell == cell)
            mask |= Board::bit(e.digit);
    return mask;
}

Mask Step::digitsMask() const
{
    Mask mask = 0;
    for (int d : digits)
        mask |= Board::bit(d);
    return mask;
}

std::optional<std::string> Step::eliminationSummary() const
{
    if (eliminations.empty())
        return std::nullopt;
    Mask removed = 0;
    for (const Elimination &e : eliminations)
        removed |= Board::bit(e.digit);
    // Counts distinct cells: removing 1 and 9 at one cell and 2 at another gives "2 cells", not 3.
    const std::size_t n = affectedCells().size();
    const std::string cellPhrase = n == 1 ? "1 cell" : std::to_string(n) + " cells";
    return "Removes " + Grader::listText(Board::digits(removed)) + " from " + cellPhrase;
}

} // namespace engine
