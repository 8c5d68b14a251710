/*
 * Works out what to draw for a hint from the alternative its variant holds. Most queries go
 * through step(), which is null for mistakes, reveals and an index outside the chain, and then
 * answer with an empty set, 0 or nothing. stage() decides how much is given away, a nudge holding
 * back the digit and sometimes the cells.
 */
#include "game/hint.h"

namespace game {

namespace {

template <typename Cells> std::set<int> setOf(const Cells &cells)
{
    return std::set<int>(cells.begin(), cells.end());
}

bool isPlacement(const engine::Step &step)
{
    return step.placement.has_value();
}

} // namespace

// The pointer leads into this hint's own vector, so it must not outlive the hint or a change to
// its steps.
const engine::Step *Hint::step() const
{
    const auto *steps = std::get_if<Steps>(&kind);
    // With 3 steps, indexes 0 to 2 pass; -1 and 3 give null, as does index 0 of an empty chain.
    if (!steps || steps->index < 0 || steps->index >= int(steps->steps.size()))
        return nullptr;
    return &steps->steps[steps->index];
}

Hint::Stage Hint::stage() const
{
    if (const auto *steps = std::get_if<Steps>(&kind))
        return steps->stage;
    if (const auto *reveal = std::get_if<Reveal>(&kind))
        return reveal->stage;
    return Stage::detail;
}

bool Hint::canGoBack() const
{
    const auto *steps = std::get_if<Steps>(&kind);
    return steps && steps->index > 0;
}

std::set<int> Hint::unitCells() const
{
    const engine::Step *shown = step();
    return shown ? setOf(shown->unit) : std::set<int>();
}

std::set<int> Hint::mistakeCells() const
{
    const auto *mistake = std::get_if<Mistake>(&kind);
    return mistake ? setOf(mistake->cells) : std::set<int>();
}

std::optional<int> Hint::targetCell() const
{
    // A reveal names its cell even as a nudge; its digit waits for the detail stage in
    // previewDigit().
    if (const auto *reveal = std::get_if<Reveal>(&kind))
        return reveal->cell;
    const engine::Step *shown = step();
    if (!shown || !isPlacement(*shown))
        return std::nullopt;
    if (stage() == Stage::nudge && shown->technique == engine::Technique::hiddenSingle)
        return std::nullopt;
    return shown->placement->cell;
}

std::optional<engine::Step::Placement> Hint::previewDigit() const
{
    // A mistake hint passes this test but has no step, so it still ends with nothing.
    if (stage() != Stage::detail)
        return std::nullopt;
    if (const auto *reveal = std::get_if<Reveal>(&kind))
        return engine::Step::Placement { reveal->cell, reveal->digit };
    const engine::Step *shown = step();
    // An elimination step has an empty placement, so it needs no test of its own here.
    return shown ? shown->placement : std::nullopt;
}

std::set<int> Hint::patternCells() const
{
    const engine::Step *shown = step();
    // A nudged placement keeps its pattern back, while an elimination shows it at both stages.
    if (!shown || (isPlacement(*shown) && stage() == Stage::nudge))
        return {};
    return setOf(shown->patternCells);
}

std::set<int> Hint::affectedCells() const
{
    const engine::Step *shown = step();
    return shown ? setOf(shown->affectedCells()) : std::set<int>();
}

engine::Mask Hint::patternMask(int cell) const
{
    const engine::Step *shown = step();
    if (!shown || isPlacement(*shown))
        return 0;
    const auto found = shown->patternMarks.find(cell);
    // A cell outside the pattern has no entry and reads as no candidates.
    return found == shown->patternMarks.end() ? engine::Mask(0) : found->second;
}

engine::Mask Hint::eliminatedMask(int cell) const
{
    const engine::Step *shown = step();
    if (!shown || isPlacement(*shown))
        return 0;
    return shown->eliminatedMask(cell);
}

} // namespace game
