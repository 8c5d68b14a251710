/*
 * Undo and redo are two stacks of moves, m_game.history and m_redoStack. Undoing pops a move,
 * captures the present state of the same cells for the other stack, then writes the popped states
 * back; redoing does the same in the other direction. The capture has to come before the restore,
 * or the other stack would receive the state just written.
 */
#include "game/game_session.h"
#include "game/game_session_scope.h"

// Undo and redo: every edit records the cells it is about to change, as they are, before it
// changes them; replaying a move writes those states back.
namespace game {

CellSnapshot GameSession::cellState(int cell) const
{
    // With no hidden-candidate table the mask is 0, not absent, so restoring this snapshot clears
    // whatever was hidden since.
    const engine::Mask hidden = m_game.autoNotesHidden ? (*m_game.autoNotesHidden)[cell] : 0;
    return CellSnapshot { cell, m_game.values[cell], m_game.notes[cell], hidden };
}

Move GameSession::capture(const std::vector<int> &cells) const
{
    Move move;
    move.cells.reserve(cells.size());
    for (int cell : cells)
        move.cells.push_back(cellState(cell));
    return move;
}

void GameSession::pushHistory(Move move)
{
    m_game.history.push_back(std::move(move));
    // Drops the oldest moves: with a limit of 3 and 4 entries, end - 3 is the second entry, so
    // just the first goes.
    if (m_game.history.size() > size_t(historyLimit))
        m_game.history.erase(m_game.history.begin(), m_game.history.end() - historyLimit);
}

void GameSession::recordMove(const std::vector<int> &cells)
{
    pushHistory(capture(cells));
    // A fresh edit makes the undone moves stale, as they were captured from a board that no longer
    // exists.
    m_redoStack.clear();
}

void GameSession::restore(const Move &move)
{
    for (const CellSnapshot &snapshot : move.cells) {
        m_game.values[snapshot.index] = snapshot.value;
        m_game.notes[snapshot.index] = snapshot.notes;
        // Snapshots stored before hidden candidates were kept leave them alone.
        if (snapshot.autoHidden) {
            std::vector<engine::Mask> hidden = hiddenOrZeros();
            hidden[snapshot.index] = *snapshot.autoHidden;
            setHidden(std::move(hidden));
        }
    }
    // The selection jumps to the move's first cell, so the order of the recorded cells matters.
    if (!move.cells.empty())
        m_game.selected = move.cells.front().index;
    m_hint.reset();
}

namespace {

std::vector<int> indicesOf(const Move &move)
{
    std::vector<int> cells;
    cells.reserve(move.cells.size());
    for (const CellSnapshot &snapshot : move.cells)
        cells.push_back(snapshot.index);
    return cells;
}

} // namespace

void GameSession::undo()
{
    if (isGuarded() || m_game.history.empty()) {
        deny();
        return;
    }
    ChangeScope scope(*this);
    const Move move = std::move(m_game.history.back());
    m_game.history.pop_back();
    m_redoStack.push_back(capture(indicesOf(move)));
    restore(move);
    feedback(HapticEvent::undo);
    save();
}

void GameSession::redo()
{
    if (isGuarded() || m_redoStack.empty()) {
        deny();
        return;
    }
    ChangeScope scope(*this);
    const Move move = std::move(m_redoStack.back());
    m_redoStack.pop_back();
    // Uses pushHistory, since recordMove would clear the moves still waiting to be redone.
    pushHistory(capture(indicesOf(move)));
    restore(move);
    // Redoing can put back the digit that finishes the grid.
    if (!move.cells.empty() && m_game.isSolved())
        completeSolve(move.cells.front().index);
    else
        feedback(HapticEvent::undo);
    save();
}

} // namespace game
