#pragma once

#include "game/hint.h"
#include "game/play_action.h"
#include "game/pulse.h"
#include "game/saved_game.h"

#include "core/haptics.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace game {

class SudokuPreferences;

using HapticEvent = core::Haptics::Event;

// What a digit does: place it (pen) or toggle its pencil mark (pencil).
enum class InputMode { pen, pencil };

// The live state of the game being played and the only place where input changes it. Main
// thread only. Refused input plays HapticEvent::deny and changes nothing; input while paused or
// solved is ignored. Every edit records the cells it touches as one undoable move, and every
// change worth keeping hands a copy of the game to persist; the session writes no file.
//
// Each signal is emitted once, after the operation that changed its value, and only on a real
// change. The counters and the pulse and shake records are animation triggers: a view plays its
// animation when a value it watches changes.
class GameSession : public QObject
{
    Q_OBJECT

public:
    using Feedback = std::function<void(HapticEvent)>;
    using Persist = std::function<void(const SavedGame &)>;
    using Clock = std::function<QDateTime()>;

    // The most moves undo can take back.
    static constexpr int historyLimit = 400;

    // prefs outlives the session and is read at each decision. A game that is not completed
    // starts its clock at once; nothing is saved here. clock gives the current time (UTC now by
    // default; tests pass their own).
    GameSession(SavedGame game, const SudokuPreferences &prefs, Feedback feedback, Persist persist,
        Clock clock = {}, QObject *parent = nullptr);

    const SavedGame &game() const { return m_game; }
    InputMode mode() const { return m_mode; }
    const Pulse &pulse() const { return m_pulse; }
    const Shake &shake() const { return m_shake; }
    // Per cell, raised once for each entry pop, ripple and shake the cell should play.
    const std::vector<int> &cellEntry() const { return m_cellEntry; }
    const std::vector<int> &cellPulse() const { return m_cellPulse; }
    const std::vector<int> &cellShake() const { return m_cellShake; }
    // Raised each time the grid becomes full but not solved.
    int notQuite() const { return m_notQuite; }
    const std::optional<Hint> &hint() const { return m_hint; }
    bool isPaused() const { return m_paused; }
    bool isSolved() const { return m_solved; }
    bool isActive() const { return m_active; }

    std::optional<int> selected() const { return m_game.selected; }
    // The digit shown in the selected cell; absent without a selection or for an empty cell.
    std::optional<int> focusDigit() const;
    // Digits shown nine times without any two seeing each other (not checked against the solution).
    std::set<int> finishedDigits() const;
    bool isClockRunning() const { return m_resumedAt.has_value(); }
    bool canUndo() const { return !m_game.history.empty(); }
    bool canRedo() const { return !m_redoStack.empty(); }
    bool isPractice() const { return !m_game.kind.isDaily(); }
    // A copy of the game carrying the time played up to now.
    SavedGame snapshot() const;
    // Seconds played up to the moment.
    double elapsed(const QDateTime &at) const;

    // Selection. Cells are 0-80 and digits 1-9; anything else is ignored.
    void select(std::optional<int> cell, bool haptic = false);
    // By rows and columns (-1, 0 or 1), wrapping to the opposite edge; from the centre when
    // nothing is selected.
    void moveSelection(int rows, int cols);
    // The next (or previous) cell with no digit after the selection, the selected cell itself
    // looked at last; absent when the grid is full.
    std::optional<int> emptyCell(bool forward) const;
    void selectEmptyCell(bool forward);
    // Works in every state.
    void toggleMode();

    // Entry at the selected cell.
    void enter(int digit);
    void note(int digit);
    void erase();

    void undo();
    void redo();
    void setAutoNotes(bool on);
    // Fresh board of the same puzzle, keeping time, mistakes, hints and the notes flag. Also
    // while paused; not once solved.
    void restart();

    void togglePause();
    void pause();
    // The play screen's foreground state; the clock stands while inactive.
    void setActive(bool active);
    // Starts or stops the clock to match the state; stopping it saves.
    void syncClock();

    // Hints in stages: the wrong digits, else a short chain of explained steps, else one cell's
    // value. Asking while a hint shows closes it.
    void requestHint();
    void advanceHint();
    void retreatHint();
    void dismissHint();
    // Whether applying the step's eliminations would change the notes on show.
    bool hintAffectsNotes(const engine::Step &step) const;

    // Runs one action. False only for advanceHint and dismissHint with no hint on show: the key
    // press is then not consumed.
    bool perform(const PlayAction &action);

Q_SIGNALS:
    // Any change of the game, including the clock's time when it stops.
    void gameChanged();
    void selectionChanged();
    // Placed digits or the notes on show (manual notes, hidden candidates, automatic notes).
    void cellsChanged();
    void autoNotesChanged(bool on);
    void mistakesChanged(int mistakes);
    void hintsUsedChanged(int hintsUsed);
    // canUndo() or canRedo().
    void undoRedoChanged();
    void modeChanged(game::InputMode mode);
    void pulseChanged();
    void shakeChanged();
    void cellEntryChanged();
    void cellPulseChanged();
    void cellShakeChanged();
    void notQuiteChanged();
    void hintChanged();
    void pausedChanged(bool paused);
    void solvedChanged(bool solved);
    void clockRunningChanged(bool running);

private:
    struct Observed;
    class ChangeScope;
    friend class ChangeScope;

    bool isGuarded() const { return m_paused || m_solved; }
    QDateTime now() const { return m_clock(); }
    void feedback(HapticEvent event) const;
    void deny() const { feedback(HapticEvent::deny); }
    void save() const;
    Observed observe() const;
    void announce(const Observed &before);

    void place(int digit, int cell, bool fromHint);
    void toggleNote(int digit, int cell);
    void completeSolve(int cell);
    void celebrateUnits(int cell, int digit);
    void ripple(std::map<int, double> delays, double strength);
    void setHidden(std::vector<engine::Mask> hidden);
    std::vector<engine::Mask> hiddenOrZeros() const;

    CellSnapshot cellState(int cell) const;
    Move capture(const std::vector<int> &cells) const;
    void pushHistory(Move move);
    void recordMove(const std::vector<int> &cells);
    void restore(const Move &move);

    std::optional<Hint> findHint() const;
    void advanceSteps(const Hint::Steps &steps);
    void applyEliminations(const std::vector<engine::Step::Elimination> &eliminations);

    SavedGame m_game;
    InputMode m_mode = InputMode::pen;
    Pulse m_pulse;
    Shake m_shake;
    std::vector<int> m_cellEntry = std::vector<int>(81, 0);
    std::vector<int> m_cellPulse = std::vector<int>(81, 0);
    std::vector<int> m_cellShake = std::vector<int>(81, 0);
    int m_notQuite = 0;
    std::optional<Hint> m_hint;
    bool m_paused = false;
    bool m_solved = false;
    const SudokuPreferences &m_prefs;
    Feedback m_feedback;
    Persist m_persist;
    Clock m_clock;
    std::optional<QDateTime> m_resumedAt; // when the running clock last started
    std::vector<Move> m_redoStack; // most recent last
    bool m_active = true;
    int m_changeDepth = 0; // open ChangeScopes; signals go out when the outermost closes
};

} // namespace game
