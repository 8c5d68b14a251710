/*
 * Drives a play session through selection, digits, notes, undo, hints, pause and clock, on a base
 * grid with a few cells opened. The fixture supplies a clock that moves when a test calls wait(),
 * and records haptic events and saved copies, so a test can set the scene, clear both records with
 * forget() and then check exactly what the next calls caused. Starting a second session destroys
 * the first, and references to it end there. Which cells are open decides whether a digit merely
 * lands, completes a unit, finishes its digit or solves the grid.
 */
#include "session_fixture.h"

#include <QSignalSpy>

using namespace game;
using namespace testing_game;

namespace {

const engine::Grid base = engine::Generator::baseGrid();

int wrongDigit(int cell)
{
    // The next digit up, with 9 going round to 1: 1 % 9 + 1 = 2 and 9 % 9 + 1 = 1. The result
    // stays within 1 to 9 and differs from the right digit.
    return base[cell] % 9 + 1;
}

} // namespace

// Selection

struct MoveCase
{
    const char *name;
    std::optional<int> from;
    int rows;
    int cols;
    int to;
    friend void PrintTo(const MoveCase &c, std::ostream *out) { *out << c.name; }
};

class SessionMoves : public SessionTest, public testing::WithParamInterface<MoveCase>
{
};

TEST_P(SessionMoves, WrapAroundTheEdges)
{
    const MoveCase &c = GetParam();
    GameSession &session = startWithout({ 0, 4, 8, 40, 41, 76 });
    session.select(c.from);
    forget();
    session.moveSelection(c.rows, c.cols);
    // Row and column wrap separately: right of cell 8 is cell 0, not 9, and up from cell 4 is 8 *
    // 9 + 4 = 76. With nothing selected the move starts at the centre, 40 + 1 = 41.
    EXPECT_EQ(session.selected(), c.to);
    EXPECT_EQ(haptics, std::vector { HapticEvent::tick });
    EXPECT_TRUE(saves.empty()); // the selection travels with the next save
}

INSTANTIATE_TEST_SUITE_P(Session, SessionMoves,
    testing::Values(MoveCase { "RightFromNothingLeavesTheCentre", std::nullopt, 0, 1, 41 },
        MoveCase { "RightOffTheRowEnd", 8, 0, 1, 0 },
        MoveCase { "LeftOffTheRowStart", 0, 0, -1, 8 }, MoveCase { "UpOffTheTop", 4, -1, 0, 76 },
        MoveCase { "DownOffTheBottom", 76, 1, 0, 4 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, EmptyCellSearchWrapsAndLooksAtTheSelectionLast)
{
    GameSession &session = startWithout({ 5, 30, 80 });
    session.select(std::nullopt);
    EXPECT_EQ(session.emptyCell(true), 5);
    EXPECT_EQ(session.emptyCell(false), 80);
    session.select(80);
    EXPECT_EQ(session.emptyCell(true), 5); // wraps to cell 0 first
    session.select(30);
    EXPECT_EQ(session.emptyCell(false), 5);
    session.selectEmptyCell(true);
    EXPECT_EQ(session.selected(), 80);

    // This destroys the session above, so its reference must not be used again. The one open cell
    // is the selection itself, and the search still finds it after going round the grid.
    GameSession &lone = startWithout({ 12 });
    lone.select(12);
    EXPECT_EQ(lone.emptyCell(true), 12);
    EXPECT_EQ(lone.emptyCell(false), 12);
}

TEST_F(SessionTest, FullGridHasNoEmptyCellToSelect)
{
    SavedGame game(PuzzleKind::practice(1), basePuzzleWithout({ 3 }));
    game.values[3] = wrongDigit(3); // full, not solved
    GameSession &session = start(game);
    EXPECT_EQ(session.emptyCell(true), std::nullopt);
    forget();
    session.selectEmptyCell(false);
    EXPECT_EQ(haptics, std::vector { HapticEvent::deny });
}

// Placing digits

TEST_F(SessionTest, SolvingDigitRipplesEverythingAndStopsTheClock)
{
    // Cell 40 is open, so the new game already has it selected and enter() needs no select()
    // before it.
    GameSession &session = startWithout({ 40 });
    QSignalSpy solved(&session, &GameSession::solvedChanged);
    wait(30);
    session.enter(base[40]);

    EXPECT_TRUE(session.isSolved());
    EXPECT_TRUE(session.game().completed);
    EXPECT_EQ(session.selected(), std::nullopt);
    EXPECT_FALSE(session.isClockRunning());
    EXPECT_EQ(session.game().elapsed, 30);
    EXPECT_EQ(solved.count(), 1);
    EXPECT_EQ(session.pulse().id, 1);
    EXPECT_EQ(session.pulse().strength, 0.45);
    ASSERT_EQ(session.pulse().delays.size(), 81u);
    // The corner cells come last: cell 0 is four rows and four columns away, sqrt(32) * 0.045,
    // about 0.25 seconds.
    for (const auto &[cell, delay] : session.pulse().delays)
        EXPECT_DOUBLE_EQ(delay, rippleDelay(40, cell, 0.045)) << cell;
    EXPECT_EQ(session.cellEntry()[40], 0); // the ripple replaces the pop
    EXPECT_EQ(session.cellPulse()[0], 1);
    EXPECT_EQ(lastHaptic(), HapticEvent::solved);
    // Once when the clock stops, once at the end of the placement.
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_TRUE(saves.back().completed);
    EXPECT_EQ(saves.back().elapsed, 30);
}

TEST_F(SessionTest, CheckedWrongDigitShakesAndKeepsThePeersNotes)
{
    GameSession &session = startWithout({ 0, 1, 27 });
    session.select(1);
    // wrongDigit(0) is 2, the digit entered in cell 0 below, so a placement that cleaned its peers
    // would remove this note.
    session.note(wrongDigit(0));
    session.select(0);
    forget();
    session.enter(wrongDigit(0));

    EXPECT_EQ(session.game().mistakes, 1);
    EXPECT_EQ(session.shake(), (Shake { 0, 1 }));
    EXPECT_EQ(session.cellShake()[0], 1);
    EXPECT_EQ(session.cellEntry()[0], 1);
    EXPECT_EQ(session.game().notes[1], engine::Board::bit(wrongDigit(0)));
    EXPECT_EQ(session.game().history.back().cells.size(), 1u);
    EXPECT_EQ(haptics, std::vector { HapticEvent::mistake });
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(SessionTest, UncheckedWrongDigitCountsAndCleansButDoesNotShake)
{
    prefs.setCheckMistakes(false);
    GameSession &session = startWithout({ 0, 1, 27 });
    session.select(1);
    session.note(wrongDigit(0));
    session.select(0);
    forget();
    session.enter(wrongDigit(0));

    EXPECT_EQ(session.game().mistakes, 1);
    EXPECT_EQ(session.shake(), Shake {});
    // With checking off the wrong digit still cleans like a right one: the note goes, and the move
    // holds both cell 0 and cell 1. Cell 27 had no note and is not recorded.
    EXPECT_EQ(session.game().notes[1], 0);
    EXPECT_EQ(session.game().history.back().cells.size(), 2u);
    EXPECT_EQ(haptics, std::vector { HapticEvent::place });
}

// A placed digit leaves the notes of the cells that see it when either the tidy-notes preference
// or automatic notes is on; with both off the notes stay as written.
struct CleaningCase
{
    const char *name;
    bool autoClean;
    bool autoNotes;
    bool cleans;
    friend void PrintTo(const CleaningCase &c, std::ostream *out) { *out << c.name; }
};

class SessionCleaning : public SessionTest, public testing::WithParamInterface<CleaningCase>
{
};

TEST_P(SessionCleaning, PlacedDigitLeavesThePeersNotes)
{
    const CleaningCase &c = GetParam();
    prefs.setAutoCleanNotes(c.autoClean);
    // Cells 1 and 27 see cell 0; cell 80 does not.
    GameSession &session = startWithout({ 0, 1, 27, 80 });
    const int digit = base[0];
    const engine::Mask bit = engine::Board::bit(digit);
    // Written by hand before automatic notes come on, so they stay in the notes beside them.
    for (int cell : { 1, 27, 80 }) {
        session.select(cell);
        session.note(digit);
    }
    session.setAutoNotes(c.autoNotes);
    session.select(0);
    session.enter(digit);

    ASSERT_EQ(session.game().values[0], digit);
    for (int peer : { 1, 27 }) {
        // Both the stored mask and the displayed one are checked, because automatic candidates are
        // shown beside the stored notes and could put a cleaned digit back on show.
        EXPECT_EQ(session.game().notes[peer] & bit, c.cleans ? 0 : bit) << peer;
        EXPECT_EQ(session.game().displayedNotes(peer) & bit, c.cleans ? 0 : bit) << peer;
    }
    EXPECT_EQ(session.game().notes[80], bit) << "a cell that does not see the digit keeps it";
    EXPECT_EQ(session.game().history.back().cells.size(), c.cleans ? 3u : 1u);

    session.undo(); // the digit and the notes it cleaned come back as one step
    for (int cell : { 1, 27, 80 })
        EXPECT_EQ(session.game().notes[cell], bit) << cell;
}

INSTANTIATE_TEST_SUITE_P(Session, SessionCleaning,
    testing::Values(CleaningCase { "tidyOnly", true, false, true },
        CleaningCase { "autoNotesOnly", false, true, true },
        CleaningCase { "both", true, true, true }, CleaningCase { "neither", false, false, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, FullButWrongGridIsNotQuite)
{
    prefs.setCheckMistakes(false);
    GameSession &session = startWithout({ 0, 80 });
    session.select(0);
    session.enter(wrongDigit(0));
    session.select(80);
    forget();
    session.enter(base[80]);

    EXPECT_FALSE(session.isSolved());
    // The last open cell gets its right digit, yet the grid is full with a wrong digit in cell 0.
    // The session reports that through notQuite() and a mistake haptic instead of a shake, and the
    // digit still pops in.
    EXPECT_EQ(session.notQuite(), 1);
    EXPECT_EQ(session.shake().id, 0);
    EXPECT_EQ(session.cellEntry()[80], 1);
    EXPECT_EQ(haptics, std::vector { HapticEvent::mistake });
}

TEST_F(SessionTest, SameDigitAgainChangesNothing)
{
    GameSession &session = startWithout({ 0, 1 });
    session.select(0);
    session.enter(base[0]);
    forget();
    const SavedGame before = session.game();
    session.enter(base[0]);
    EXPECT_EQ(session.game(), before);
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(saves.empty());
}

// A ripple case gives the placed cell, the cells that light up and their timing. For a case with
// no ripple, pace and strength are not looked at.
struct CelebrationCase
{
    const char *name;
    std::vector<int> open; // the placed cell first
    std::vector<int> rippled; // cells of the ripple, ascending; empty for none
    double pace;
    double strength;
    HapticEvent haptic;
    friend void PrintTo(const CelebrationCase &c, std::ostream *out) { *out << c.name; }
};

class SessionCelebrations : public SessionTest, public testing::WithParamInterface<CelebrationCase>
{
};

TEST_P(SessionCelebrations, RippleFromThePlacedCell)
{
    const CelebrationCase &c = GetParam();
    SavedGame game(PuzzleKind::practice(1), basePuzzleWithout({}));
    // The cells are opened after the game is built from a full puzzle, so nothing is selected yet
    // and the test selects the placed cell itself.
    for (int cell : c.open)
        game.givens[cell] = 0;
    GameSession &session = start(game);
    const int cell = c.open.front();
    session.select(cell);
    forget();
    session.enter(base[cell]);

    EXPECT_EQ(lastHaptic(), c.haptic);
    // A ripple replaces the pop of the placed cell, so cellEntry() is 1 without a ripple and 0
    // with one.
    if (c.rippled.empty()) {
        EXPECT_EQ(session.pulse().id, 0);
        EXPECT_EQ(session.cellEntry()[cell], 1);
        return;
    }
    EXPECT_EQ(session.pulse().id, 1);
    EXPECT_EQ(session.pulse().strength, c.strength);
    std::vector<int> rippled;
    for (const auto &[other, delay] : session.pulse().delays) {
        rippled.push_back(other);
        EXPECT_DOUBLE_EQ(delay, rippleDelay(cell, other, c.pace)) << other;
        EXPECT_EQ(session.cellPulse()[other], 1) << other;
    }
    EXPECT_EQ(rippled, c.rippled);
    EXPECT_EQ(session.cellEntry()[cell], 0);
}

// RowAndBox lights 9 + 9 - 3 = 15 cells. It also places the ninth 1, but the completed units take
// priority over the finished digit. FinishedDigit leaves cell 1 open in the row and box and cell 9
// in the column and box, so the nine 1s ripple alone, at a faster pace. Plain opens cell 15 as
// well, which holds another 1, so there are eight and nothing completes.
INSTANTIATE_TEST_SUITE_P(Session, SessionCelebrations,
    testing::Values(
        // Column 0 stays open at cell 27: the row and the box complete, once each per cell.
        CelebrationCase { "RowAndBox", { 0, 27 },
            { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20 }, 0.045, 0.3,
            HapticEvent::unitComplete },
        // Every house of cell 0 keeps an open cell; the last 1 finishes the digit.
        CelebrationCase { "FinishedDigit", { 0, 1, 9 }, { 0, 15, 21, 35, 41, 47, 61, 67, 73 }, 0.03,
            0.24, HapticEvent::digitComplete },
        CelebrationCase { "Plain", { 0, 1, 9, 15 }, {}, 0, 0, HapticEvent::place }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, FinishedDigitsNeedNineCopiesWithoutClashes)
{
    SavedGame game(PuzzleKind::practice(1), basePuzzleWithout({ 0, 1 }));
    GameSession &session = start(game);
    std::set<int> all { 1, 2, 3, 4, 5, 6, 7, 8, 9 };
    all.erase(1);
    all.erase(2);
    // Cells 0 and 1 hold 1 and 2 in the solution, so those two digits start with eight copies.
    EXPECT_EQ(session.finishedDigits(), all);
    prefs.setCheckMistakes(false);
    session.select(0);
    session.enter(2); // nine 2s, two of them in row 0
    // The 2 in cell 0 makes nine, but column 0 already has a 2 at cell 27, so the count is not
    // enough.
    EXPECT_FALSE(session.finishedDigits().contains(2));
    EXPECT_EQ(session.focusDigit(), 2);
}

// Notes and erasing

TEST_F(SessionTest, NotesToggleManualMarksAndAutomaticCandidates)
{
    // Cell 0 has the candidates 1 and 2; 5 is no candidate there.
    GameSession &session = startWithout({ 0, 1, 27 });
    session.select(0);
    session.note(5);
    EXPECT_EQ(session.game().notes[0], engine::Board::bit(5));
    EXPECT_TRUE(session.game().usedNotes);
    session.note(5);
    EXPECT_EQ(session.game().notes[0], 0);

    session.setAutoNotes(true);
    const engine::Mask pair = engine::Board::bit(1) | engine::Board::bit(2);
    EXPECT_EQ(session.game().displayedNotes(0), pair);
    forget();
    session.note(1); // switches the automatic 1 off
    EXPECT_EQ(session.game().displayedNotes(0), engine::Board::bit(2));
    // The digit is hidden, not deleted: the candidates stay {1, 2} and the hidden mask takes 1
    // out. The undo snapshot holds the mask from before the change, which is 0.
    EXPECT_EQ(session.game().autoNotesHidden->at(0), engine::Board::bit(1));
    EXPECT_EQ(session.game().history.back().cells.front().autoHidden, 0);
    session.note(1); // and back on
    EXPECT_EQ(session.game().displayedNotes(0), pair);
    // Once the last hidden digit returns, the array is dropped instead of staying behind as 81
    // zeros.
    EXPECT_FALSE(session.game().autoNotesHidden);
    session.note(5); // not a candidate: a manual note beside them
    EXPECT_EQ(session.game().displayedNotes(0), pair | engine::Board::bit(5));
    EXPECT_EQ(haptics, std::vector(3, HapticEvent::note));
    EXPECT_EQ(saves.size(), 3u);

    session.toggleMode();
    session.enter(5); // pencil mode toggles too
    EXPECT_EQ(session.game().notes[0], 0);
}

TEST_F(SessionTest, NotesAreRefusedOnFilledCells)
{
    GameSession &session = startWithout({ 0, 1 });
    session.select(0);
    session.enter(base[0]);
    session.toggleMode();
    forget();
    // In pencil mode enter() acts as note(), so the first two calls take different roads to the
    // same refusal. The select() after them adds no haptic, which leaves exactly three.
    session.enter(3);
    session.note(3);
    session.select(5); // a given
    session.note(3);
    EXPECT_EQ(haptics, std::vector(3, HapticEvent::deny));
    EXPECT_TRUE(saves.empty());
}

TEST_F(SessionTest, ErasingAutomaticNotesHidesThemAsOneStep)
{
    GameSession &session = startWithout({ 0, 1, 27 });
    session.setAutoNotes(true);
    session.select(0);
    const size_t moves = session.game().history.size();
    forget();
    session.erase();
    EXPECT_EQ(session.game().displayedNotes(0), 0);
    EXPECT_EQ(session.game().history.size(), moves + 1);
    EXPECT_EQ(haptics, std::vector { HapticEvent::erase });
    // Nothing is left on show now, so a second erase has nothing to do and is denied.
    session.erase();
    EXPECT_EQ(lastHaptic(), HapticEvent::deny);
    session.undo();
    EXPECT_EQ(session.game().displayedNotes(0), engine::Board::bit(1) | engine::Board::bit(2));
}

TEST_F(SessionTest, ErasingADigitEmptiesTheCell)
{
    GameSession &session = startWithout({ 0, 1 });
    session.select(0);
    session.enter(wrongDigit(0));
    session.erase();
    EXPECT_EQ(session.game().values[0], 0);
    EXPECT_EQ(session.game().mistakes, 1); // a mistake stays counted
    session.select(3);
    session.erase();
    EXPECT_EQ(lastHaptic(), HapticEvent::deny);
}

// Undo and redo

TEST_F(SessionTest, UndoRestoresTheDigitAndTheCleanedNotesTogether)
{
    GameSession &session = startWithout({ 0, 1, 2, 9, 27 });
    const int one = engine::Board::bit(1);
    // The three cells see cell 0 in different ways: cell 1 by row and box, cell 9 by column and
    // box, cell 27 by column alone.
    for (int cell : { 1, 9, 27 }) {
        session.select(cell);
        session.note(1);
    }
    session.select(0);
    session.enter(1);
    for (int cell : { 1, 9, 27 })
        EXPECT_EQ(session.game().notes[cell], 0) << cell;

    // Moves the selection away, so that undo() has to bring it back to the cell of the move.
    session.select(2);
    forget();
    session.undo();
    EXPECT_EQ(session.game().values[0], 0);
    for (int cell : { 1, 9, 27 })
        EXPECT_EQ(session.game().notes[cell], one) << cell;
    EXPECT_EQ(session.selected(), 0);
    EXPECT_TRUE(session.canRedo());
    EXPECT_EQ(haptics, std::vector { HapticEvent::undo });
    EXPECT_EQ(saves.size(), 1u);

    session.redo();
    EXPECT_EQ(session.game().values[0], 1);
    for (int cell : { 1, 9, 27 })
        EXPECT_EQ(session.game().notes[cell], 0) << cell;
    session.undo();
    session.select(2);
    session.note(4); // a new edit forgets what was undone
    EXPECT_FALSE(session.canRedo());
    forget();
    session.redo();
    EXPECT_EQ(haptics, std::vector { HapticEvent::deny });
}

TEST_F(SessionTest, HistoryKeepsTheLast400Moves)
{
    GameSession &session = startWithout({ 0, 1, 27 });
    session.select(0);
    // Toggle 1 turns 5 on, toggle 2 off, and so on; the odd toggle 401 leaves it on. The limit
    // drops the oldest move, so 400 undos go back to the state after toggle 1 and not to the empty
    // cell.
    for (int i = 0; i < 401; ++i)
        session.note(5);
    EXPECT_EQ(session.game().history.size(), 400u);
    for (int i = 0; i < 400; ++i)
        session.undo();
    EXPECT_FALSE(session.canUndo());
    EXPECT_EQ(session.game().notes[0], engine::Board::bit(5)); // the first toggle is gone for good
    forget();
    session.undo();
    EXPECT_EQ(haptics, std::vector { HapticEvent::deny });
}

TEST_F(SessionTest, RedoThatCompletesTheGridSolves)
{
    // A game stored with its last digit in place but not yet marked solved.
    SavedGame game(PuzzleKind::practice(1), basePuzzleWithout({ 10 }));
    // The board is right and full, but the completed flag is still false, and the session goes by
    // the flag: otherwise the undo below would be denied, as it is for a solved game.
    game.values[10] = base[10];
    game.history = { Move { { CellSnapshot { 10, 0, 0, 0 } } } };
    GameSession &session = start(game);
    session.undo();
    EXPECT_EQ(session.game().values[10], 0);
    EXPECT_FALSE(session.isSolved());
    forget();
    session.redo();
    EXPECT_TRUE(session.isSolved());
    EXPECT_EQ(session.selected(), std::nullopt);
    EXPECT_EQ(haptics, std::vector { HapticEvent::solved });
    EXPECT_EQ(session.pulse().strength, 0.45);
    EXPECT_EQ(session.pulse().delays.at(10), 0);
    EXPECT_TRUE(saves.back().completed);
}

// Automatic notes, restart, pause and the clock

TEST_F(SessionTest, TurningAutoNotesOffClearsTheMixedNotesOfALegacyGame)
{
    SavedGame legacy(PuzzleKind::practice(1), basePuzzleWithout({ 0, 1, 27 }));
    // An absent overlay flag is what makes setAutoNotes(false) clear the stored notes. Both noted
    // cells go into one move, so a single undo() brings them back, and the flag becomes true.
    legacy.autoNotesOverlay.reset();
    legacy.autoNotes = true;
    legacy.notes[0] = 0b11;
    legacy.notes[27] = 0b10;
    GameSession &session = start(legacy);
    session.setAutoNotes(false);
    EXPECT_EQ(session.game().notes[0], 0);
    EXPECT_EQ(session.game().notes[27], 0);
    EXPECT_EQ(session.game().autoNotesOverlay, true);
    ASSERT_EQ(session.game().history.size(), 1u);
    EXPECT_EQ(session.game().history.back().cells.size(), 2u);
    session.undo();
    EXPECT_EQ(session.game().notes[0], 0b11);

    SavedGame kept = legacy;
    // The same game with the flag set keeps its notes, and with nothing changed there is no move
    // to undo. start() takes the game by value, so legacy still has its notes here.
    kept.autoNotesOverlay = true;
    GameSession &current = start(kept);
    current.setAutoNotes(false);
    EXPECT_EQ(current.game().notes[0], 0b11);
    EXPECT_FALSE(current.canUndo());
    EXPECT_EQ(lastHaptic(), HapticEvent::toggle);
}

TEST_F(SessionTest, RestartKeepsTimeAndCountsButNothingElse)
{
    GameSession &session = startWithout({ 0, 1, 40 });
    session.select(0);
    session.enter(wrongDigit(0));
    session.note(3);
    session.setAutoNotes(true);
    // Leaves a move to redo, so that the canRedo() check shows restart() dropping it.
    session.undo();
    session.toggleMode();
    wait(12);
    // Pausing books the 12 seconds; restart() has to lift the pause again and start the clock.
    session.togglePause();
    forget();
    session.restart();

    const SavedGame &game = session.game();
    EXPECT_EQ(game.elapsed, 12);
    EXPECT_EQ(game.mistakes, 1);
    EXPECT_TRUE(game.usedNotes);
    EXPECT_EQ(game.values, engine::Grid(81, 0));
    EXPECT_FALSE(game.autoNotes);
    EXPECT_TRUE(game.history.empty());
    EXPECT_EQ(game.selected, 40);
    EXPECT_FALSE(session.canRedo());
    EXPECT_FALSE(session.isPaused());
    EXPECT_TRUE(session.isClockRunning());
    EXPECT_EQ(session.mode(), InputMode::pen);
    EXPECT_EQ(haptics, std::vector { HapticEvent::undo });
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(SessionTest, ClockRunsOnlyWhilePlayingAndSavesWhenItStops)
{
    GameSession &session = startWithout({ 0, 1 });
    EXPECT_TRUE(session.isClockRunning());
    EXPECT_TRUE(saves.empty());
    wait(10);
    // snapshot() includes the stretch still running, without stopping the clock or saving.
    EXPECT_EQ(session.snapshot().elapsed, 10);
    session.syncClock(); // already running: keeps the first start
    wait(5);
    session.pause();
    EXPECT_EQ(session.game().elapsed, 15);
    EXPECT_EQ(saves.size(), 1u);
    EXPECT_TRUE(haptics.empty());
    session.syncClock();
    session.pause();
    EXPECT_EQ(saves.size(), 1u);

    wait(100); // paused time does not count
    session.togglePause();
    wait(2);
    // Losing activity stops and saves like a pause: 15 + 2 = 17, and after the 50 seconds away,
    // one more second makes 18.
    session.setActive(false);
    EXPECT_EQ(session.game().elapsed, 17);
    EXPECT_EQ(saves.size(), 2u);
    wait(50);
    session.setActive(true);
    wait(1);
    EXPECT_EQ(session.elapsed(now), 18);
}

TEST_F(SessionTest, PausedSessionIgnoresInputAndDeniesUndo)
{
    GameSession &session = startWithout({ 0, 1 });
    session.select(0);
    session.enter(base[0]);
    session.requestHint();
    ASSERT_TRUE(session.hint());
    session.togglePause();
    EXPECT_FALSE(session.hint()); // pausing closes the hint
    forget();
    const SavedGame before = session.game();
    session.select(1);
    session.enter(2);
    session.erase();
    session.setAutoNotes(true);
    session.requestHint();
    session.undo();
    session.toggleMode();
    EXPECT_EQ(session.game(), before);
    // Of the calls above, undo() is denied aloud and toggleMode() still works; the others pass
    // without haptics or changes.
    EXPECT_EQ(haptics, (std::vector { HapticEvent::deny, HapticEvent::toggle }));
    session.togglePause();
    EXPECT_FALSE(session.hint()); // resuming does not bring it back
}

TEST_F(SessionTest, CompletedGameOpensSolvedWithTheClockStopped)
{
    SavedGame game(PuzzleKind::practice(1), basePuzzleWithout({ 0 }));
    game.values[0] = base[0];
    game.completed = true;
    game.elapsed = 90;
    // A move is present, so the denied undo() below is due to the solved state and not to an empty
    // history.
    game.history = { Move { { CellSnapshot { 0, 0, 0, 0 } } } };
    GameSession &session = start(game);
    EXPECT_TRUE(session.isSolved());
    EXPECT_FALSE(session.isClockRunning());
    wait(60);
    EXPECT_EQ(session.elapsed(now), 90);
    session.select(0);
    session.erase();
    session.togglePause();
    session.restart();
    session.undo();
    session.redo();
    session.toggleMode();
    EXPECT_EQ(session.game(), game);
    EXPECT_EQ(session.mode(), InputMode::pencil);
    EXPECT_FALSE(session.isPaused());
    // erase(), togglePause() and restart() do nothing and stay silent, undo() and redo() are
    // denied, and the mode still toggles.
    EXPECT_EQ(haptics, (std::vector { HapticEvent::deny, HapticEvent::deny, HapticEvent::toggle }));
    EXPECT_TRUE(saves.empty());
}

// Signals and actions

TEST_F(SessionTest, SignalsFollowRealChangesOnly)
{
    // Cells 0, 1 and 28 stay open so that the digit in cell 27 completes neither its row, column
    // or box nor its digit. It therefore pops, which is what the cellEntryChanged count needs.
    GameSession &session = startWithout({ 0, 1, 27, 28 });
    QSignalSpy game(&session, &GameSession::gameChanged);
    QSignalSpy selection(&session, &GameSession::selectionChanged);
    QSignalSpy cells(&session, &GameSession::cellsChanged);
    QSignalSpy undoRedo(&session, &GameSession::undoRedoChanged);
    QSignalSpy mode(&session, &GameSession::modeChanged);
    QSignalSpy entry(&session, &GameSession::cellEntryChanged);

    session.select(session.selected()); // the same cell
    session.moveSelection(0, 0);
    EXPECT_EQ(game.count() + selection.count(), 0);
    session.select(27);
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(game.count(), 1);
    EXPECT_EQ(cells.count(), 0);
    session.enter(base[27]);
    EXPECT_EQ(game.count(), 2);
    EXPECT_EQ(cells.count(), 1);
    EXPECT_EQ(entry.count(), 1);
    EXPECT_EQ(undoRedo.count(), 1); // canUndo became true
    session.select(28);
    session.enter(base[28]);
    // The signal reports a changed answer, not a new move, so the second digit adds none.
    EXPECT_EQ(undoRedo.count(), 1); // still true
    EXPECT_EQ(mode.count(), 0);
    session.toggleMode();
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(mode.takeFirst().at(0).value<InputMode>(), InputMode::pencil);
}

TEST_F(SessionTest, PerformRunsEachActionAndReportsUnusedHintKeys)
{
    GameSession &session = startWithout({ 0, 1, 27, 40 });
    // False tells the caller the key was not used, as no hint is open; dismissHint returns true
    // further down once one is.
    EXPECT_FALSE(session.perform(PlayAction::of(PlayAction::Kind::advanceHint)));
    EXPECT_FALSE(session.perform(PlayAction::of(PlayAction::Kind::dismissHint)));
    EXPECT_TRUE(session.perform(PlayAction::move(0, -1)));
    // A move steps onto givens too, while the two searches after it stop at open cells: back from
    // 39 to 27, on from 27 to 40.
    EXPECT_EQ(session.selected(), 39);
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::previousEmpty)));
    EXPECT_EQ(session.selected(), 27);
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::nextEmpty)));
    EXPECT_EQ(session.selected(), 40);
    EXPECT_TRUE(session.perform(PlayAction::enter(base[40])));
    EXPECT_EQ(session.game().values[40], base[40]);
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::undo)));
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::redo)));
    EXPECT_EQ(session.game().values[40], base[40]);
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::erase)));
    EXPECT_EQ(session.game().values[40], 0);
    EXPECT_TRUE(session.perform(PlayAction::note(7)));
    EXPECT_EQ(session.game().notes[40], engine::Board::bit(7));
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::toggleNotesMode)));
    EXPECT_EQ(session.mode(), InputMode::pencil);
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::hint)));
    EXPECT_TRUE(session.hint());
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::dismissHint)));
    EXPECT_FALSE(session.hint());
    EXPECT_TRUE(session.perform(PlayAction::of(PlayAction::Kind::togglePause)));
    EXPECT_TRUE(session.isPaused());
}
