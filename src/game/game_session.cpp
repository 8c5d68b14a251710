/*
 * Applies the player's input to one running game, keeps its clock and announces what changed. A
 * digit goes from enter or note through the guards to place or toggleNote, which records the
 * touched cells before editing m_game, then plays feedback and hands a snapshot to m_persist.
 * Methods that change state open a ChangeScope first. Scopes nest, so observe and announce compare
 * the state around the outermost one, and a solve reached through place is announced together with
 * the entry. Time played is a stored total plus the stretch since m_resumedAt, so the methods here
 * that alter m_paused, m_solved or m_active call syncClock afterwards.
 */
#include "game/game_session.h"

#include "game/game_session_scope.h"
#include "game/sudoku_preferences.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Board::bit;

namespace {

bool isCell(int cell)
{
    return cell >= 0 && cell < 81;
}

bool isDigit(int digit)
{
    return digit >= 1 && digit <= 9;
}

// Euclidean distance in cell units; ripples spread from the placed cell by it.
double distance(int a, int b)
{
    // Cell 40 is row 4, column 4, so its distance to cell 0 is sqrt(16 + 16), about 5.66.
    const int rows = a / 9 - b / 9;
    const int cols = a % 9 - b % 9;
    return std::sqrt(double(rows * rows + cols * cols));
}

// Nine cells holding nine distinct digits.
bool isComplete(const SavedGame &game, const engine::Unit &unit)
{
    // A repeated digit sets a bit that is already set, so nine cells fill the mask only with nine
    // different digits. The solution is not consulted.
    engine::Mask seen = 0;
    for (int cell : unit)
        seen |= bit(game.digit(cell));
    return seen == engine::Board::all;
}

} // namespace

// m_solved reads m_game, not the moved-from parameter; this relies on m_game being declared before
// it. An empty clock is replaced by the current UTC time.
GameSession::GameSession(SavedGame game, const SudokuPreferences &prefs, Feedback feedback,
    Persist persist, Clock clock, QObject *parent)
    : QObject(parent)
    , m_game(std::move(game))
    , m_solved(m_game.completed)
    , m_prefs(prefs)
    , m_feedback(std::move(feedback))
    , m_persist(std::move(persist))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // m_active starts true and m_paused false, so the clock starts here unless the game is
    // completed. The starting branch does not save.
    syncClock();
}

std::optional<int> GameSession::focusDigit() const
{
    if (!m_game.selected)
        return std::nullopt;
    const int digit = m_game.digit(*m_game.selected);
    return digit == 0 ? std::nullopt : std::optional<int>(digit);
}

std::set<int> GameSession::finishedDigits() const
{
    const auto counts = m_game.digitCounts();
    std::set<int> finished;
    for (int digit = 1; digit <= 9; ++digit)
        if (counts[digit] == 9)
            finished.insert(digit);
    // Nine of a digit can still include two in one row. Each conflicting cell takes its digit out
    // again; erasing a digit that is not in the set does nothing.
    for (int cell = 0; cell < 81; ++cell)
        if (m_game.conflicts(cell))
            finished.erase(m_game.digit(cell));
    return finished;
}

SavedGame GameSession::snapshot() const
{
    // m_game.elapsed is brought up to date only when the clock stops, so the copy gets the live
    // total. Writing it to m_game here would count the running stretch twice.
    SavedGame copy = m_game;
    copy.elapsed = elapsed(now());
    return copy;
}

double GameSession::elapsed(const QDateTime &at) const
{
    if (!m_resumedAt)
        return m_game.elapsed;
    // A clock set back while playing adds nothing rather than taking time away.
    return m_game.elapsed + std::max<qint64>(0, m_resumedAt->msecsTo(at)) / 1000.0;
}

void GameSession::feedback(HapticEvent event) const
{
    // Calling an empty std::function throws, so this test is what allows a session without
    // feedback.
    if (m_feedback)
        m_feedback(event);
}

void GameSession::save() const
{
    if (m_persist)
        m_persist(snapshot());
}

// Selection

void GameSession::select(std::optional<int> cell, bool haptic)
{
    // Selecting the same cell again ends here without a tick. An absent cell passes the range
    // check and clears the selection.
    if (isGuarded() || (cell && !isCell(*cell)) || cell == m_game.selected)
        return;
    ChangeScope scope(*this);
    m_game.selected = cell;
    if (haptic)
        feedback(HapticEvent::tick);
}

void GameSession::moveSelection(int rows, int cols)
{
    // Without a selection the step starts at 40, so moving right selects 41, not the centre
    // itself. The remainder of a negative number is negative in C++, hence the added 9: up from
    // row 0 gives -1, then 8, the bottom row.
    const int from = m_game.selected.value_or(40);
    const int row = ((from / 9 + rows) % 9 + 9) % 9;
    const int col = ((from % 9 + cols) % 9 + 9) % 9;
    select(row * 9 + col, true);
}

std::optional<int> GameSession::emptyCell(bool forward) const
{
    const int start = m_game.selected.value_or(forward ? -1 : 81);
    for (int k = 1; k <= 81; ++k) {
        // Wraps both ways: forward from 80 gives 81 % 81 = 0, back from 0 gives -1 + 81 = 80. At k
        // = 81 the search is back at the selected cell.
        const int cell = ((forward ? start + k : start - k) % 81 + 81) % 81;
        if (m_game.digit(cell) == 0)
            return cell;
    }
    return std::nullopt;
}

void GameSession::selectEmptyCell(bool forward)
{
    // select checks the guard itself, but deny does not and would sound on a full grid while
    // paused or solved.
    if (isGuarded())
        return;
    if (const auto cell = emptyCell(forward))
        select(*cell, true);
    else
        deny();
}

void GameSession::toggleMode()
{
    ChangeScope scope(*this);
    // The mode belongs to the session, not to m_game, so nothing is saved.
    m_mode = m_mode == InputMode::pen ? InputMode::pencil : InputMode::pen;
    feedback(HapticEvent::toggle);
}

// Entry

void GameSession::enter(int digit)
{
    if (isGuarded() || !m_game.selected || !isDigit(digit))
        return;
    const int cell = *m_game.selected;
    if (m_game.isGiven(cell)) {
        deny();
        return;
    }
    // In pen mode, entering the digit already in the cell does nothing: no move, no mistake and no
    // deny.
    if (m_mode == InputMode::pencil)
        toggleNote(digit, cell);
    else if (m_game.values[cell] != digit)
        place(digit, cell, false);
}

// Pencils whatever m_mode says, so a note can be made in pen mode.
void GameSession::note(int digit)
{
    if (isGuarded() || !m_game.selected || !isDigit(digit))
        return;
    if (m_game.isGiven(*m_game.selected)) {
        deny();
        return;
    }
    toggleNote(digit, *m_game.selected);
}

// Callers have already checked the guard, the digit's range and that the cell is not a given; only
// a filled cell is refused here.
void GameSession::toggleNote(int digit, int cell)
{
    if (m_game.digit(cell) != 0) {
        deny();
        return;
    }
    ChangeScope scope(*this);
    // Must come before the edit, so that the move holds the cell as it was.
    recordMove({ cell });
    const engine::Mask mask = bit(digit);
    engine::Mask &notes = m_game.notes[cell];
    if (!m_game.autoNotes) {
        notes ^= mask;
    } else {
        // The note on show may be a manual note, an automatic candidate, or both.
        const engine::Mask automatic = m_game.autoCandidates(cell);
        const engine::Mask shown = m_game.displayedNotes(cell);
        std::vector<engine::Mask> hidden = hiddenOrZeros();
        // An automatic candidate cannot be deleted, only hidden, while a manual note is removed.
        // If digit 5 is both, one toggle hides the candidate and drops the note; the next only
        // unhides the candidate.
        if (shown & mask) {
            if (automatic & mask)
                hidden[cell] |= mask;
            notes &= engine::Mask(~mask);
        } else if (automatic & mask) {
            hidden[cell] &= engine::Mask(~mask);
        } else {
            notes |= mask;
        }
        setHidden(std::move(hidden));
    }
    // Set when a note is taken away as well.
    m_game.usedNotes = true;
    feedback(HapticEvent::note);
    save();
}

// Expects a valid digit and a cell that is not a given. With fromHint a wrong digit would not
// count as a mistake, and m_hint is left to the caller, which clears it first.
void GameSession::place(int digit, int cell, bool fromHint)
{
    ChangeScope scope(*this);
    const bool wrong = m_game.solution[cell] != digit;
    // Automatic notes force the cleaning even when the preference is off. A wrong digit leaves its
    // peers' notes alone only while mistakes are checked; with checking off it cleans like a right
    // one, so the notes do not give it away.
    const bool cleaning
        = (m_prefs.autoCleanNotes() || m_game.autoNotes) && !(wrong && m_prefs.checkMistakes());
    // The placed cell stays first, because the cleaning loop below starts at the second entry and
    // treats the rest as peers.
    std::vector<int> touched { cell };
    if (cleaning)
        for (int peer : engine::Board::peers()[cell])
            if (m_game.notes[peer] & bit(digit))
                touched.push_back(peer);
    // One move restores the cell and the notes cleaned around it together.
    recordMove(touched);

    m_game.values[cell] = digit;
    m_game.notes[cell] = 0;
    // Forgets which candidates were hidden in this cell, so erasing the digit later shows its
    // automatic candidates unhidden.
    if (m_game.autoNotesHidden) {
        std::vector<engine::Mask> hidden = *m_game.autoNotesHidden;
        hidden[cell] = 0;
        setHidden(std::move(hidden));
    }
    for (auto peer = touched.begin() + 1; peer != touched.end(); ++peer)
        m_game.notes[*peer] &= engine::Mask(~bit(digit));
    // Counted even when checkMistakes is off; that preference only decides whether the player is
    // told.
    if (wrong && !fromHint)
        ++m_game.mistakes;
    if (!fromHint)
        m_hint.reset();

    const int pulseBefore = m_pulse.id;
    // The order matters: a solved grid is also full, so it is tested first. With checking on, a
    // wrong last digit shakes its cell, and the not-quite outcome is left for a right last digit
    // with an error elsewhere.
    if (m_game.isSolved()) {
        completeSolve(cell);
    } else if (wrong && m_prefs.checkMistakes()) {
        // The new id makes a second shake of the same cell differ from the first, so announce
        // notices it.
        m_shake = Shake { cell, m_shake.id + 1 };
        ++m_cellShake[cell];
        feedback(HapticEvent::mistake);
    } else if (m_game.filledCount() == 81) {
        ++m_notQuite;
        feedback(HapticEvent::mistake);
    } else {
        celebrateUnits(cell, digit);
    }
    // A ripple that covers the cell replaces its pop.
    if (m_pulse.id == pulseBefore || !m_pulse.delays.contains(cell))
        ++m_cellEntry[cell];
    // Comes last so the snapshot holds the finished edit. A solve with the clock running has
    // already saved once through syncClock.
    save();
}

void GameSession::erase()
{
    if (isGuarded() || !m_game.selected)
        return;
    const int cell = *m_game.selected;
    // Given cells and cells with nothing on show are refused before a move is recorded, so they
    // add no empty undo step.
    if (m_game.isGiven(cell) || (m_game.values[cell] == 0 && m_game.displayedNotes(cell) == 0)) {
        deny();
        return;
    }
    ChangeScope scope(*this);
    recordMove({ cell });
    // Removing a digit does not bring back the notes that place cleared, in this cell or its
    // peers; undoing the placement does. The mistake count stays too.
    if (m_game.values[cell] != 0) {
        m_game.values[cell] = 0;
        m_hint.reset();
    } else {
        m_game.notes[cell] = 0;
        // Switch the cell's automatic candidates off too, so it shows no notes at all.
        if (m_game.autoNotes) {
            std::vector<engine::Mask> hidden = hiddenOrZeros();
            hidden[cell] |= m_game.autoCandidates(cell);
            setHidden(std::move(hidden));
        }
    }
    feedback(HapticEvent::erase);
    save();
}

// Outcomes

void GameSession::completeSolve(int cell)
{
    ChangeScope scope(*this);
    // Has to be set before syncClock below, which reads it to decide that the clock must stop.
    m_solved = true;
    m_hint.reset();
    m_game.completed = true;
    m_game.selected.reset();
    std::map<int, double> delays;
    // The delay grows with distance: the placed cell starts at 0, and from corner 0 the opposite
    // corner 80 waits 11.31 * 0.045, about 0.51.
    for (int other = 0; other < 81; ++other)
        delays[other] = distance(cell, other) * 0.045;
    ripple(std::move(delays), 0.45);
    feedback(HapticEvent::solved);
    syncClock();
}

// Plays exactly one of three events: a completed house wins over a completed digit, and a plain
// placement is the fallback. With checking off a wrong digit gets here too, and a house of nine
// distinct digits ripples even if some are wrong.
void GameSession::celebrateUnits(int cell, int digit)
{
    std::map<int, double> delays;
    const engine::Unit *houses[] = { &engine::Board::rows()[cell / 9],
        &engine::Board::cols()[cell % 9], &engine::Board::boxes()[engine::Board::box(cell)] };
    // Several houses can complete at once. They share one map, so a cell lying in two of them
    // appears once, with the same delay, and one ripple covers them all.
    for (const engine::Unit *house : houses)
        if (isComplete(m_game, *house))
            for (int other : *house)
                delays[other] = distance(cell, other) * 0.045;
    if (!delays.empty()) {
        ripple(std::move(delays), 0.3);
        feedback(HapticEvent::unitComplete);
        return;
    }
    if (finishedDigits().contains(digit)) {
        for (int other = 0; other < 81; ++other)
            if (m_game.digit(other) == digit)
                delays[other] = distance(cell, other) * 0.03;
        ripple(std::move(delays), 0.24);
        feedback(HapticEvent::digitComplete);
        return;
    }
    feedback(HapticEvent::place);
}

void GameSession::ripple(std::map<int, double> delays, double strength)
{
    // Runs before delays is moved into the pulse; afterwards the map could no longer be relied on.
    for (const auto &[cell, delay] : delays)
        ++m_cellPulse[cell];
    m_pulse = Pulse { m_pulse.id + 1, std::move(delays), strength };
}

// Automatic notes

void GameSession::setAutoNotes(bool on)
{
    if (isGuarded() || on == m_game.autoNotes)
        return;
    ChangeScope scope(*this);
    if (on) {
        m_game.autoNotes = true;
        m_game.autoNotesOverlay = true;
        m_game.usedNotes = true;
    } else {
        // Games stored before the overlay flag mixed automatic candidates into the notes:
        // clear those notes with the automatic ones, as one undoable step.
        if (m_game.autoNotesOverlay != true) {
            std::vector<int> cells;
            for (int cell = 0; cell < 81; ++cell)
                if (m_game.digit(cell) == 0 && m_game.notes[cell] != 0)
                    cells.push_back(cell);
            // Without this test, a grid with no such notes would gain an undo step that changes
            // nothing.
            if (!cells.empty()) {
                recordMove(cells);
                for (int cell : cells)
                    m_game.notes[cell] = 0;
            }
            m_game.autoNotesOverlay = true;
        }
        m_game.autoNotes = false;
    }
    // Dropped in both directions, so switching off and on again shows the candidates that had been
    // hidden.
    m_game.autoNotesHidden.reset();
    feedback(HapticEvent::toggle);
    save();
}

// Stores a list without any hidden candidate as absent. An all-zero list and a missing one would
// otherwise compare as different and make announce report a change nobody can see.
void GameSession::setHidden(std::vector<engine::Mask> hidden)
{
    if (std::all_of(hidden.begin(), hidden.end(), [](engine::Mask mask) { return mask == 0; }))
        m_game.autoNotesHidden.reset();
    else
        m_game.autoNotesHidden = std::move(hidden);
}

// Gives callers a full 81-entry copy to edit; nothing takes effect until it goes back through
// setHidden.
std::vector<engine::Mask> GameSession::hiddenOrZeros() const
{
    return m_game.autoNotesHidden.value_or(std::vector<engine::Mask>(81, 0));
}

// Restart, pause and clock

void GameSession::restart()
{
    if (m_solved)
        return;
    ChangeScope scope(*this);
    const QDateTime moment = now();
    engine::Puzzle puzzle { m_game.givens, m_game.solution, m_game.difficulty, std::nullopt, {} };
    SavedGame fresh(m_game.kind, puzzle, moment);
    // Read while m_game and m_resumedAt still describe the old run; the running stretch would be
    // lost after either is replaced.
    fresh.elapsed = elapsed(moment);
    fresh.mistakes = m_game.mistakes;
    fresh.hintsUsed = m_game.hintsUsed;
    fresh.usedNotes = m_game.usedNotes;
    m_game = std::move(fresh);
    // The carried time already includes the running stretch. With 100 s stored and 20 s running,
    // fresh starts at 120; keeping the old start would show 140. It also lets syncClock see a
    // stopped clock and start it anew.
    m_resumedAt.reset();
    m_paused = false;
    m_solved = false;
    m_hint.reset();
    m_mode = InputMode::pen;
    m_redoStack.clear();
    feedback(HapticEvent::undo);
    syncClock();
    save();
}

void GameSession::togglePause()
{
    if (m_solved)
        return;
    ChangeScope scope(*this);
    m_paused = !m_paused;
    m_hint.reset();
    feedback(HapticEvent::toggle);
    // Saves only when this stops a running clock; resuming does not save.
    syncClock();
}

void GameSession::pause()
{
    if (m_solved || m_paused)
        return;
    ChangeScope scope(*this);
    // Unlike togglePause this plays no feedback, and repeated calls leave the game paused.
    m_paused = true;
    m_hint.reset();
    syncClock();
}

void GameSession::setActive(bool active)
{
    ChangeScope scope(*this);
    // m_paused is left alone, so a game paused by the player stays paused when the screen becomes
    // active again.
    m_active = active;
    syncClock();
}

void GameSession::syncClock()
{
    const bool shouldRun = m_active && !m_paused && !m_solved;
    // Makes repeated calls harmless: a clock already in the right state is neither restarted nor
    // saved.
    if (shouldRun == m_resumedAt.has_value())
        return;
    ChangeScope scope(*this);
    const QDateTime moment = now();
    if (shouldRun) {
        m_resumedAt = moment;
        return;
    }
    // The order matters. The stretch is added while m_resumedAt is still set, or it would be lost,
    // and saving waits until it is cleared, or the snapshot would add the stretch again.
    m_game.elapsed = elapsed(moment);
    m_resumedAt.reset();
    save();
}

// Actions

bool GameSession::perform(const PlayAction &action)
{
    using Kind = PlayAction::Kind;
    // An action that its method refuses, such as a digit while paused, still returns true.
    switch (action.kind) {
    case Kind::enter:
        enter(action.digit);
        break;
    case Kind::note:
        note(action.digit);
        break;
    case Kind::move:
        moveSelection(action.rows, action.cols);
        break;
    case Kind::nextEmpty:
        selectEmptyCell(true);
        break;
    case Kind::previousEmpty:
        selectEmptyCell(false);
        break;
    case Kind::erase:
        erase();
        break;
    case Kind::undo:
        undo();
        break;
    case Kind::redo:
        redo();
        break;
    case Kind::togglePause:
        togglePause();
        break;
    case Kind::toggleNotesMode:
        toggleMode();
        break;
    case Kind::hint:
        requestHint();
        break;
    case Kind::advanceHint:
        if (!m_hint)
            return false;
        advanceHint();
        break;
    case Kind::dismissHint:
        if (!m_hint)
            return false;
        dismissHint();
        break;
    }
    return true;
}

// Change signals

GameSession::Observed GameSession::observe() const
{
    // The values are positional and must follow the order of Observed's members.
    return Observed { m_game, m_mode, m_pulse, m_shake, m_cellEntry, m_cellPulse, m_cellShake,
        m_notQuite, m_hint, m_paused, m_solved, isClockRunning(), canUndo(), canRedo() };
}

// Only the end state counts: a value changed and put back within one scope emits nothing. The
// running clock does not touch m_game, so passing time alone emits nothing either.
void GameSession::announce(const Observed &before)
{
    const SavedGame &was = before.game;
    if (m_game != was)
        Q_EMIT gameChanged();
    if (m_game.selected != was.selected)
        Q_EMIT selectionChanged();
    if (m_game.values != was.values || m_game.notes != was.notes
        || m_game.autoNotesHidden != was.autoNotesHidden || m_game.autoNotes != was.autoNotes)
        Q_EMIT cellsChanged();
    if (m_game.autoNotes != was.autoNotes)
        Q_EMIT autoNotesChanged(m_game.autoNotes);
    if (m_game.mistakes != was.mistakes)
        Q_EMIT mistakesChanged(m_game.mistakes);
    if (m_game.hintsUsed != was.hintsUsed)
        Q_EMIT hintsUsedChanged(m_game.hintsUsed);
    // Compares availability, not the number of moves: the first move emits this, a second one does
    // not.
    if (canUndo() != before.canUndo || canRedo() != before.canRedo)
        Q_EMIT undoRedoChanged();
    if (m_mode != before.mode)
        Q_EMIT modeChanged(m_mode);
    if (m_pulse != before.pulse)
        Q_EMIT pulseChanged();
    if (m_shake != before.shake)
        Q_EMIT shakeChanged();
    if (m_cellEntry != before.cellEntry)
        Q_EMIT cellEntryChanged();
    if (m_cellPulse != before.cellPulse)
        Q_EMIT cellPulseChanged();
    if (m_cellShake != before.cellShake)
        Q_EMIT cellShakeChanged();
    if (m_notQuite != before.notQuite)
        Q_EMIT notQuiteChanged();
    if (m_hint != before.hint)
        Q_EMIT hintChanged();
    if (m_paused != before.paused)
        Q_EMIT pausedChanged(m_paused);
    if (m_solved != before.solved)
        Q_EMIT solvedChanged(m_solved);
    if (isClockRunning() != before.clockRunning)
        Q_EMIT clockRunningChanged(isClockRunning());
}

} // namespace game
