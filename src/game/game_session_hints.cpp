/*
 * Chooses a hint, shows it and carries it out on the game. findHint only reads the state;
 * requestHint counts the result, moves the selection to suit it and keeps it in m_hint. Each
 * advanceHint then either shows the next stage or step or applies the current one through
 * recordMove, place or applyEliminations, so hints share undo and saving with the player's own
 * edits. m_hint is shared with the rest of the session: a digit placed or erased by the player
 * clears it, since the hint was worked out for the earlier grid.
 */
#include "game/game_session.h"
#include "game/game_session_scope.h"

#include "engine/hint_chain.h"

#include <algorithm>

// Hints in stages: the player's wrong digits first, else a short chain of explained steps from
// the engine, else the plain value of one cell. Each advances from where to look to what follows
// and applies itself at its end as undoable moves.
namespace game {

namespace {

// Longest chain of steps a hint explains; longer ones give way to a reveal.
constexpr int chainLimit = 12;

// Absent for a step that only eliminates; callers assign the result to the selection, which that
// clears.
std::optional<int> placementCell(const engine::Step &step)
{
    if (!step.placement)
        return std::nullopt;
    return step.placement->cell;
}

} // namespace

std::optional<Hint> GameSession::findHint() const
{
    std::vector<int> wrong;
    for (int cell = 0; cell < 81; ++cell)
        if (m_game.isWrong(cell))
            wrong.push_back(cell);
    if (!wrong.empty()) {
        // Without a selection, -1 matches no cell. A wrong selected cell moves to the front, where
        // requestHint and advanceHint take their selection from: 3, 17, 60 with 60 selected
        // becomes 60, 17, 3.
        const auto selected = std::find(wrong.begin(), wrong.end(), m_game.selected.value_or(-1));
        if (selected != wrong.end())
            std::iter_swap(wrong.begin(), selected);
        return Hint { Hint::Mistake { std::move(wrong) } };
    }

    std::vector<engine::Step> steps
        = engine::Grader::hintSteps(m_game.board(), m_game.selected, chainLimit);
    if (!steps.empty()) {
        // Only a step that places a digit has a nudge stage; an elimination is explained at once.
        const Hint::Stage stage
            = steps.front().placement ? Hint::Stage::nudge : Hint::Stage::detail;
        return Hint { Hint::Steps { std::move(steps), 0, stage } };
    }

    // The selected cell is preferred if empty, otherwise the first empty one from the top left.
    std::optional<int> cell;
    if (m_game.selected && m_game.digit(*m_game.selected) == 0)
        cell = m_game.selected;
    else
        for (int other = 0; other < 81 && !cell; ++other)
            if (m_game.digit(other) == 0)
                cell = other;
    if (!cell)
        return std::nullopt;
    return Hint { Hint::Reveal { *cell, m_game.solution[*cell], Hint::Stage::nudge } };
}

void GameSession::requestHint()
{
    if (isGuarded())
        return;
    ChangeScope scope(*this);
    // Closing a hint this way returns before the count, so it costs nothing.
    if (m_hint) {
        m_hint.reset();
        return;
    }
    // A full grid that is not marked solved has no hint to give; nothing is counted then.
    std::optional<Hint> found = findHint();
    if (!found)
        return;
    ++m_game.hintsUsed;
    feedback(HapticEvent::press);
    if (const auto *mistake = std::get_if<Hint::Mistake>(&found->kind)) {
        m_game.selected = mistake->cells.front();
    } else if (const auto *reveal = std::get_if<Hint::Reveal>(&found->kind)) {
        m_game.selected = reveal->cell;
    } else {
        // A hidden single is found through its house, so the cell is not given away yet.
        const engine::Step &first = *found->step();
        const bool showCell = first.placement && first.technique != engine::Technique::hiddenSingle;
        m_game.selected = showCell ? placementCell(first) : std::nullopt;
    }
    // Moved only now, because mistake, reveal and first point into found.
    m_hint = std::move(found);
    save();
}

void GameSession::advanceHint()
{
    if (isGuarded() || !m_hint)
        return;
    ChangeScope scope(*this);
    // A copy, because resetting or replacing m_hint below would destroy the data that the pointers
    // and the steps reference refer to.
    const Hint hint = *m_hint;
    if (const auto *mistake = std::get_if<Hint::Mistake>(&hint.kind)) {
        m_hint.reset();
        m_game.selected
            = mistake->cells.empty() ? std::nullopt : std::optional(mistake->cells.front());
        // The wrong cells go into one move, recorded before they are cleared, so a single undo
        // brings them all back.
        recordMove(mistake->cells);
        for (int cell : mistake->cells)
            m_game.values[cell] = 0;
        feedback(HapticEvent::erase);
        save();
    } else if (const auto *reveal = std::get_if<Hint::Reveal>(&hint.kind)) {
        m_game.selected = reveal->cell;
        if (reveal->stage == Hint::Stage::nudge) {
            m_hint = Hint { Hint::Reveal { reveal->cell, reveal->digit, Hint::Stage::detail } };
            feedback(HapticEvent::tick);
        } else {
            // Cleared here because place keeps m_hint when told the digit comes from a hint.
            m_hint.reset();
            place(reveal->digit, reveal->cell, true);
        }
    } else {
        advanceSteps(std::get<Hint::Steps>(hint.kind));
    }
}

void GameSession::advanceSteps(const Hint::Steps &steps)
{
    const engine::Step &step = steps.steps[steps.index];
    // A placement needs two advances from the nudge, one to explain and one to place. Placing ends
    // the hint even if steps remain after it.
    if (step.placement) {
        const auto [cell, digit] = *step.placement;
        m_game.selected = cell;
        if (steps.stage == Hint::Stage::nudge) {
            m_hint = Hint { Hint::Steps { steps.steps, steps.index, Hint::Stage::detail } };
            feedback(HapticEvent::tick);
        } else {
            m_hint.reset();
            place(digit, cell, true);
        }
        return;
    }
    applyEliminations(step.eliminations);
    // With three steps the index goes 0, 1, 2; after the last one next is 3 and the hint closes.
    // Later steps start at detail, without a nudge.
    const int next = steps.index + 1;
    if (next >= int(steps.steps.size())) {
        m_hint.reset();
        return;
    }
    m_hint = Hint { Hint::Steps { steps.steps, next, Hint::Stage::detail } };
    m_game.selected = placementCell(steps.steps[next]);
    feedback(HapticEvent::tick);
}

// Goes back in the explanation only. Eliminations already applied stay applied until undone.
void GameSession::retreatHint()
{
    if (isGuarded() || !m_hint)
        return;
    const auto *steps = std::get_if<Hint::Steps>(&m_hint->kind);
    if (!steps || steps->index <= 0)
        return;
    ChangeScope scope(*this);
    const int previous = steps->index - 1;
    // Built in full before m_hint is replaced, since steps points into m_hint.
    Hint hint { Hint::Steps { steps->steps, previous, Hint::Stage::detail } };
    m_game.selected = placementCell(*hint.step());
    m_hint = std::move(hint);
    feedback(HapticEvent::tick);
}

void GameSession::dismissHint()
{
    ChangeScope scope(*this);
    // Not guarded, and nothing is saved: the hint is not part of m_game, and hintsUsed keeps its
    // count.
    m_hint.reset();
}

bool GameSession::hintAffectsNotes(const engine::Step &step) const
{
    return std::any_of(step.eliminations.begin(), step.eliminations.end(),
        [&](const engine::Step::Elimination &e) {
            return (m_game.displayedNotes(e.cell) & engine::Board::bit(e.digit)) != 0;
        });
}

void GameSession::applyEliminations(const std::vector<engine::Step::Elimination> &eliminations)
{
    // Lists each cell once even when it loses several digits, and only cells where a note on show
    // will vanish.
    std::vector<int> touched;
    for (const auto &e : eliminations)
        if ((m_game.displayedNotes(e.cell) & engine::Board::bit(e.digit))
            && std::find(touched.begin(), touched.end(), e.cell) == touched.end())
            touched.push_back(e.cell);
    // With nothing on show to remove, no empty undo step is recorded and nothing is saved.
    if (touched.empty())
        return;
    recordMove(touched);
    std::vector<engine::Mask> hidden = hiddenOrZeros();
    for (const auto &e : eliminations) {
        const engine::Mask mask = engine::Board::bit(e.digit);
        m_game.notes[e.cell] &= engine::Mask(~mask);
        // Clearing the manual note is not enough while automatic notes are on: the candidate would
        // still show, so it is hidden as well. Unlike toggleNote, this leaves usedNotes as it was.
        if (m_game.autoNotes && (m_game.autoCandidates(e.cell) & mask))
            hidden[e.cell] |= mask;
    }
    setHidden(std::move(hidden));
    save();
}

} // namespace game
