// The play screen's actions done the player's way (a click where the control is drawn, a key, a
// More menu entry chosen where the menu draws it), each checked by what the game, the store and
// the screen hold afterwards, from a state in which the likely wrong action would differ.

#include "play_actions_fixture.h"

#include "screens/play/play_view_parts.h"

#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/sheet.h"

#include <QCoroTimer>
#include <QLabel>
#include <QTimer>
#include <QWindow>

#include <QSignalSpy>
#include <chrono>

namespace {

using testing_play::PlayActions;
using Kind = game::PlayAction::Kind;

constexpr QSize wide { 1200, 800 };
constexpr QSize stacked { 880, 1000 };

// ---- Board cells by the pointer

struct CellPress
{
    const char *name;
    QSize size;
    int cell;
    QPointF offset; // from the cell's middle, in cells
    friend void PrintTo(const CellPress &c, std::ostream *out) { *out << c.name; }
};

class BoardPress : public PlayActions, public testing::WithParamInterface<CellPress>
{
};

// A press selects the cell drawn under the pointer, and the digit typed next goes there; a given
// cell is selected but keeps its digit.
TEST_P(BoardPress, SelectsTheCellUnderThePointerForTheNextDigit)
{
    const CellPress &c = GetParam();
    playWithout({ 0, 8, 40, 72, 80 });
    showFocused(c.size);
    session->select(c.cell == 40 ? 0 : 40);
    const QWidget *board = view->board();
    const double side = std::min(board->width(), board->height());
    const double cell = side / 9;
    const QPointF origin((board->width() - side) / 2, (board->height() - side) / 2);
    const QPointF at = origin
        + QPointF(
            (c.cell % 9 + 0.5 + c.offset.x()) * cell, (c.cell / 9 + 0.5 + c.offset.y()) * cell);
    pressAt(board, at.toPoint());
    EXPECT_EQ(session->selected(), c.cell);
    EXPECT_TRUE(view->board()->isAccessibleItemSelected(c.cell));

    const bool given = session->game().isGiven(c.cell);
    const int digit = given ? wrongDigit(c.cell) : solution()[c.cell];
    type(digitKey(digit));
    EXPECT_EQ(session->game().values[c.cell], given ? 0 : digit);
    EXPECT_EQ(stored().values[c.cell], given ? 0 : digit);
    EXPECT_EQ(session->game().mistakes, 0);
    EXPECT_TRUE(shown(c.cell).startsWith(QStringLiteral("Row %1, column %2, %3")
                                             .arg(c.cell / 9 + 1)
                                             .arg(c.cell % 9 + 1)
                                             .arg(solution()[c.cell])))
        << shown(c.cell).toStdString();
}

INSTANTIATE_TEST_SUITE_P(PlayActions, BoardPress,
    testing::Values(CellPress { "wide_top_left", wide, 0, {} },
        CellPress { "wide_top_right", wide, 8, {} }, CellPress { "wide_centre", wide, 40, {} },
        CellPress { "wide_bottom_left", wide, 72, {} },
        CellPress { "wide_last_cell_far_corner", wide, 80, { 0.45, 0.45 } },
        CellPress { "wide_first_cell_near_corner", wide, 0, { -0.45, -0.45 } },
        CellPress { "wide_given", wide, 44, {} }, CellPress { "stacked_top_right", stacked, 8, {} },
        CellPress { "stacked_bottom_left_near_corner", stacked, 72, { -0.45, 0.45 } },
        CellPress { "stacked_given", stacked, 4, {} }),
    [](const auto &info) { return std::string(info.param.name); });

// A drag across the board selects each cell it enters; leaving the board past its right edge
// selects nothing there, and the digit typed next goes to the last cell the drag selected.
TEST_F(PlayActions, ADragSelectsEachCellItEntersAndStopsAtTheEdge)
{
    playWithout({ 6, 7, 8, 40 });
    showFocused();
    QWindow *window = scope->windowHandle();
    const QWidget *board = view->board();
    const double cell = board->width() / 9.0;
    const auto at = [&](double column, double row) {
        return board->mapTo(scope.get(), QPointF(column * cell, row * cell).toPoint());
    };
    QTest::mousePress(window, Qt::LeftButton, {}, at(6.5, 0.5));
    EXPECT_EQ(session->selected(), 6);
    QTest::mouseMove(window, at(7.5, 0.5));
    EXPECT_EQ(session->selected(), 7);
    QTest::mouseMove(window, at(8.5, 0.5));
    EXPECT_EQ(session->selected(), 8);
    QTest::mouseMove(window, at(9.3, 0.5)); // past the board, over the gap beside it
    EXPECT_EQ(session->selected(), 8);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(9.3, 0.5));
    EXPECT_EQ(view->board()->dragCell(), std::nullopt);
    type(digitKey(solution()[8]));
    EXPECT_EQ(session->game().values[8], solution()[8]);
    EXPECT_EQ(session->game().values[7], 0);
}

// ---- The selection by the arrow keys

struct ArrowCase
{
    const char *name;
    std::optional<int> from;
    int key;
    Qt::KeyboardModifiers modifiers;
    int to;
    friend void PrintTo(const ArrowCase &c, std::ostream *out) { *out << c.name; }
};

class ArrowKeys : public PlayActions, public testing::WithParamInterface<ArrowCase>
{
};

// Each arrow moves one cell its way and wraps round at the board's edge, into the same row or
// column: an edge cell tells a wrap from a stop and the row from the next one.
TEST_P(ArrowKeys, MoveTheSelectionAndWrapAtTheEdges)
{
    const ArrowCase &c = GetParam();
    playPractice();
    showFocused();
    session->select(c.from);
    type(c.key, c.modifiers);
    EXPECT_EQ(session->selected(), c.to);
    EXPECT_TRUE(view->board()->isAccessibleItemSelected(c.to));
    EXPECT_EQ(stored().values, session->game().values); // a move edits nothing
}

INSTANTIATE_TEST_SUITE_P(PlayActions, ArrowKeys,
    testing::Values(ArrowCase { "left", 40, Qt::Key_Left, {}, 39 },
        ArrowCase { "right", 40, Qt::Key_Right, {}, 41 },
        ArrowCase { "up", 40, Qt::Key_Up, {}, 31 }, ArrowCase { "down", 40, Qt::Key_Down, {}, 49 },
        ArrowCase { "left_at_the_left_edge", 36, Qt::Key_Left, {}, 44 },
        ArrowCase { "right_at_the_right_edge", 44, Qt::Key_Right, {}, 36 },
        ArrowCase { "up_at_the_top_edge", 4, Qt::Key_Up, {}, 76 },
        ArrowCase { "down_at_the_bottom_edge", 76, Qt::Key_Down, {}, 4 },
        ArrowCase { "right_at_the_last_cell", 80, Qt::Key_Right, {}, 72 },
        ArrowCase { "shift_still_moves", 40, Qt::Key_Up, Qt::ShiftModifier, 31 },
        ArrowCase { "right_with_nothing_selected", std::nullopt, Qt::Key_Right, {}, 41 }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Digits by the pad and the keyboard, in both modes

enum class DigitWay { padKey, digitKey, shiftDigitKey };

struct DigitCase
{
    const char *name;
    DigitWay way;
    game::InputMode mode;
    bool writesNotes;
    friend void PrintTo(const DigitCase &c, std::ostream *out) { *out << c.name; }
};

class DigitEntry : public PlayActions, public testing::WithParamInterface<DigitCase>
{
};

// Every digit from 1 to 9 in turn into the same cell: each press writes its own digit (a key
// wired to its neighbour would show), as the digit or as a pencil mark by the mode.
TEST_P(DigitEntry, EachDigitWritesItselfIntoTheSelectedCell)
{
    const DigitCase &c = GetParam();
    prefs.setCheckMistakes(false);
    playPractice();
    showFocused();
    if (c.mode == game::InputMode::pencil)
        session->toggleMode();
    session->select(40);
    engine::Mask notes = 0;
    QStringList marks;
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        switch (c.way) {
        case DigitWay::padKey:
            press(view->pad()->key(digit));
            break;
        case DigitWay::digitKey:
            type(digitKey(digit));
            break;
        case DigitWay::shiftDigitKey:
            type(digitKey(digit), Qt::ShiftModifier);
            break;
        }
        if (c.writesNotes) {
            notes |= engine::Board::bit(digit);
            marks << QString::number(digit);
            EXPECT_EQ(session->game().values[40], 0);
            EXPECT_EQ(session->game().notes[40], notes);
            EXPECT_EQ(stored().notes[40], notes);
            EXPECT_EQ(shown(40), QStringLiteral("Row 5, column 5, notes ") + marks.join(u' '));
        } else {
            EXPECT_EQ(session->game().values[40], digit);
            EXPECT_EQ(stored().values[40], digit);
            EXPECT_EQ(shown(40), QStringLiteral("Row 5, column 5, %1").arg(digit));
        }
    }
    EXPECT_EQ(session->game().history.size(), 9u); // one undoable move each
}

INSTANTIATE_TEST_SUITE_P(PlayActions, DigitEntry,
    testing::Values(DigitCase { "pad_pen", DigitWay::padKey, game::InputMode::pen, false },
        DigitCase { "pad_pencil", DigitWay::padKey, game::InputMode::pencil, true },
        DigitCase { "keys_pen", DigitWay::digitKey, game::InputMode::pen, false },
        DigitCase { "keys_pencil", DigitWay::digitKey, game::InputMode::pencil, true },
        DigitCase { "shift_keys_pen", DigitWay::shiftDigitKey, game::InputMode::pen, true }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- What a digit key counts, at the last copy and past it

struct CountCase
{
    const char *name;
    game::KeyCount keyCount;
    game::InputMode mode;
    int presses; // 1: the digit's ninth copy; 2: then a tenth, wrong, elsewhere
    std::optional<QString> before;
    std::optional<QString> after;
    QString afterHint;
    friend void PrintTo(const CountCase &c, std::ostream *out) { *out << c.name; }
};

class KeyCounts : public PlayActions, public testing::WithParamInterface<CountCase>
{
};

// The key of a digit on the board eight times is pressed into its last open cell (and then
// into a cell where it is wrong): the key's count follows the press by the preference.
TEST_P(KeyCounts, FollowThePressAtTheLastCopy)
{
    const CountCase &c = GetParam();
    prefs.setKeyCount(c.keyCount);
    playPractice();
    showFocused();
    if (c.mode == game::InputMode::pencil)
        session->toggleMode();
    const int digit = solution()[40];
    const int wrongCell = solution()[0] == digit ? 1 : 0;
    screens::play::NumberKey *key = view->pad()->key(digit);
    EXPECT_EQ(key->countText(), c.before);
    pressCell(40);
    press(key);
    if (c.presses > 1) {
        pressCell(wrongCell);
        press(key);
    }
    const bool pen = c.mode == game::InputMode::pen;
    EXPECT_EQ(session->game().values[40], pen ? digit : 0);
    EXPECT_EQ(session->game().digitCounts()[digit], pen ? 8 + c.presses : 8);
    EXPECT_EQ(key->countText(), c.after);
    EXPECT_EQ(key->accessibleDescription(), c.afterHint);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, KeyCounts,
    testing::Values(
        CountCase { "remaining_last_copy", game::KeyCount::remaining, game::InputMode::pen, 1,
            QStringLiteral("1"), std::nullopt, QStringLiteral("0 left") },
        CountCase { "remaining_past_nine", game::KeyCount::remaining, game::InputMode::pen, 2,
            QStringLiteral("1"), std::nullopt, QStringLiteral("0 left") },
        CountCase { "placed_last_copy", game::KeyCount::placed, game::InputMode::pen, 1,
            QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("9 placed") },
        CountCase { "placed_past_nine", game::KeyCount::placed, game::InputMode::pen, 2,
            QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("10 placed") },
        CountCase { "off", game::KeyCount::off, game::InputMode::pen, 1, std::nullopt, std::nullopt,
            QString() },
        CountCase { "pencil_counts_nothing", game::KeyCount::remaining, game::InputMode::pencil, 1,
            std::nullopt, std::nullopt, QStringLiteral("Toggles a pencil mark") }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Wrong digits and the mistakes line

struct MistakeCase
{
    const char *name;
    bool checkMistakes;
    std::vector<int> wrongCells; // in the order pressed; a cell twice is the same digit again
    int mistakes;
    QString header;
    friend void PrintTo(const MistakeCase &c, std::ostream *out) { *out << c.name; }
};

class WrongDigits : public PlayActions, public testing::WithParamInterface<MistakeCase>
{
};

// Wrong digits from the pad count whether or not mistakes are checked; the check decides only
// what the header and the cell tell. The same wrong digit again is no new mistake.
TEST_P(WrongDigits, CountAndShowByTheCheck)
{
    const MistakeCase &c = GetParam();
    prefs.setCheckMistakes(c.checkMistakes);
    playPractice();
    showFocused();
    for (int cell : c.wrongCells) {
        pressCell(cell);
        press(view->pad()->key(wrongDigit(cell)));
    }
    EXPECT_EQ(session->game().mistakes, c.mistakes);
    EXPECT_EQ(stored().mistakes, c.mistakes);
    EXPECT_EQ(view->titleBlock()->headerText(), c.header);
    EXPECT_EQ(shown(c.wrongCells.front()).endsWith(QStringLiteral(", wrong")), c.checkMistakes);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, WrongDigits,
    testing::Values(
        MistakeCase { "checked_one", true, { 0 }, 1, QStringLiteral("Practice #1  ·  1 mistake") },
        MistakeCase {
            "checked_two", true, { 0, 1 }, 2, QStringLiteral("Practice #1  ·  2 mistakes") },
        MistakeCase { "checked_same_digit_again", true, { 0, 0 }, 1,
            QStringLiteral("Practice #1  ·  1 mistake") },
        MistakeCase { "unchecked", false, { 0, 1 }, 2, QStringLiteral("Practice #1") }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Erasing

enum class EraseWay { backspace, deleteKey, padKey };

struct EraseCase
{
    const char *name;
    EraseWay way;
    bool notes; // the cell holds pencil marks rather than a digit
    friend void PrintTo(const EraseCase &c, std::ostream *out) { *out << c.name; }
};

class Erasing : public PlayActions, public testing::WithParamInterface<EraseCase>
{
};

// The erased cell is the selected one, not the last edited (which an undo would take back), and
// the erase is itself one undoable move.
TEST_P(Erasing, EmptiesTheSelectedCellNotTheLastEdit)
{
    const EraseCase &c = GetParam();
    playPractice();
    showFocused();
    session->select(0);
    if (c.notes) {
        session->note(3);
        session->note(7);
    } else {
        session->enter(solution()[0]);
    }
    session->select(40);
    session->enter(solution()[40]); // the latest edit
    const auto before = session->game();
    pressCell(0);
    switch (c.way) {
    case EraseWay::backspace:
        type(Qt::Key_Backspace);
        break;
    case EraseWay::deleteKey:
        type(Qt::Key_Delete);
        break;
    case EraseWay::padKey:
        press(view->pad()->eraseKey());
        break;
    }
    EXPECT_EQ(session->game().values[0], 0);
    EXPECT_EQ(session->game().notes[0], 0);
    EXPECT_EQ(session->game().values[40], solution()[40]);
    EXPECT_EQ(stored().values[0], 0);
    EXPECT_EQ(stored().notes[0], 0);
    EXPECT_EQ(shown(0), QStringLiteral("Row 1, column 1, empty"));
    EXPECT_EQ(session->game().history.size(), before.history.size() + 1);

    type(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(session->game().values[0], before.values[0]);
    EXPECT_EQ(session->game().notes[0], before.notes[0]);
    EXPECT_EQ(session->game().values[40], solution()[40]);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, Erasing,
    testing::Values(EraseCase { "backspace_digit", EraseWay::backspace, false },
        EraseCase { "backspace_notes", EraseWay::backspace, true },
        EraseCase { "delete_digit", EraseWay::deleteKey, false },
        EraseCase { "delete_notes", EraseWay::deleteKey, true },
        EraseCase { "pad_key_digit", EraseWay::padKey, false },
        EraseCase { "pad_key_notes", EraseWay::padKey, true }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Undo and redo

enum class HistoryWay { undoTool, ctrlZ, uKey, zKey, ctrlShiftZ };

struct HistoryCase
{
    const char *name;
    HistoryWay way;
    bool undoes; // else redoes
    friend void PrintTo(const HistoryCase &c, std::ostream *out) { *out << c.name; }
};

class UndoRedo : public PlayActions, public testing::WithParamInterface<HistoryCase>
{
};

// From a game with one move to undo (a digit in cell 0) and one to redo (a digit in cell 40,
// taken back): an undo empties cell 0, a redo fills cell 40 again, and each selects its cell.
TEST_P(UndoRedo, TakeBackOrPutBackTheRightMove)
{
    const HistoryCase &c = GetParam();
    playPractice();
    showFocused();
    const int first = solution()[0], second = solution()[40];
    session->select(0);
    session->enter(first);
    session->select(40);
    session->enter(second);
    session->undo();
    ASSERT_TRUE(session->canUndo() && session->canRedo());
    switch (c.way) {
    case HistoryWay::undoTool:
        press(view->pad()->undoTool());
        break;
    case HistoryWay::ctrlZ:
        type(Qt::Key_Z, Qt::ControlModifier);
        break;
    case HistoryWay::uKey:
        type(Qt::Key_U);
        break;
    case HistoryWay::zKey:
        type(Qt::Key_Z);
        break;
    case HistoryWay::ctrlShiftZ:
        type(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    }
    const int at0 = c.undoes ? 0 : first;
    const int at40 = c.undoes ? 0 : second;
    EXPECT_EQ(session->game().values[0], at0);
    EXPECT_EQ(session->game().values[40], at40);
    EXPECT_EQ(stored().values[0], at0);
    EXPECT_EQ(stored().values[40], at40);
    EXPECT_EQ(session->selected(), c.undoes ? 0 : 40);
    EXPECT_EQ(session->canUndo(), !c.undoes);
    EXPECT_EQ(session->canRedo(), c.undoes);
    EXPECT_EQ(view->pad()->undoTool()->face().enabled, !c.undoes);
    EXPECT_EQ(view->menuState().canRedo, c.undoes);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, UndoRedo,
    testing::Values(HistoryCase { "undo_tool", HistoryWay::undoTool, true },
        HistoryCase { "ctrl_z", HistoryWay::ctrlZ, true },
        HistoryCase { "u_key", HistoryWay::uKey, true },
        HistoryCase { "z_key", HistoryWay::zKey, true },
        HistoryCase { "ctrl_shift_z_redoes", HistoryWay::ctrlShiftZ, false }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The notes mode

enum class NotesWay { tool, nKey, shiftNKey };

struct NotesCase
{
    const char *name;
    NotesWay way;
    game::InputMode from;
    friend void PrintTo(const NotesCase &c, std::ostream *out) { *out << c.name; }
};

class NotesMode : public PlayActions, public testing::WithParamInterface<NotesCase>
{
};

// The Notes tool and its keys switch the mode either way; the digit pressed next shows which.
TEST_P(NotesMode, SwitchesEitherWayAndTheNextDigitFollows)
{
    const NotesCase &c = GetParam();
    playPractice();
    showFocused();
    if (c.from == game::InputMode::pencil)
        session->toggleMode();
    session->select(40);
    switch (c.way) {
    case NotesWay::tool:
        press(view->pad()->notesTool());
        break;
    case NotesWay::nKey:
        type(Qt::Key_N);
        break;
    case NotesWay::shiftNKey:
        type(Qt::Key_N, Qt::ShiftModifier);
        break;
    }
    const bool pencil = c.from == game::InputMode::pen;
    EXPECT_EQ(session->mode(), pencil ? game::InputMode::pencil : game::InputMode::pen);
    EXPECT_EQ(view->pad()->notesTool()->face().title,
        pencil ? QStringLiteral("Notes on") : QStringLiteral("Notes"));
    EXPECT_EQ(
        view->pad()->key(5)->accessibleDescription() == QStringLiteral("Toggles a pencil mark"),
        pencil);
    EXPECT_EQ(view->menuState().notesMode, pencil);

    const int digit = solution()[40];
    press(view->pad()->key(digit));
    EXPECT_EQ(session->game().values[40], pencil ? 0 : digit);
    EXPECT_EQ(session->game().notes[40], pencil ? engine::Board::bit(digit) : 0);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, NotesMode,
    testing::Values(NotesCase { "tool_on", NotesWay::tool, game::InputMode::pen },
        NotesCase { "tool_off", NotesWay::tool, game::InputMode::pencil },
        NotesCase { "n_on", NotesWay::nKey, game::InputMode::pen },
        NotesCase { "n_off", NotesWay::nKey, game::InputMode::pencil },
        NotesCase { "shift_n_on", NotesWay::shiftNKey, game::InputMode::pen }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Automatic notes

struct AutoNotesCase
{
    const char *name;
    bool byMenu; // else the pad's switch
    bool from;
    friend void PrintTo(const AutoNotesCase &c, std::ostream *out) { *out << c.name; }
};

class AutoNotes : public PlayActions, public testing::WithParamInterface<AutoNotesCase>
{
};

// The pad's switch and the More menu's entry turn automatic notes either way: the open cells
// show their candidates or nothing, and the switch and the menu's check mark follow.
TEST_P(AutoNotes, SwitchEitherWayAndTheCandidatesFollow)
{
    const AutoNotesCase &c = GetParam();
    // Row 5 and column 5 open: the centre cell has several candidates.
    playWithout({ 36, 37, 38, 39, 40, 41, 42, 43, 44, 4, 13, 22, 31, 49, 58, 67, 76 });
    showFocused();
    if (c.from)
        session->setAutoNotes(true);
    ASSERT_EQ(shown(40).contains(QStringLiteral("notes")), c.from);
    if (c.byMenu)
        choose(QStringLiteral("Auto notes"));
    else
        press(view->pad()->autoNotesButton());
    const bool on = !c.from;
    EXPECT_EQ(session->game().autoNotes, on);
    EXPECT_EQ(stored().autoNotes, on);
    EXPECT_EQ(session->game().displayedNotes(40) != 0, on);
    EXPECT_EQ(shown(40).contains(QStringLiteral("notes")), on) << shown(40).toStdString();
    EXPECT_EQ(view->pad()->autoNotesButton()->isOn(), on);
    EXPECT_EQ(view->pad()->autoNotesButton()->accessibleDescription(),
        on ? QStringLiteral("On") : QStringLiteral("Off"));
    QMenu *menu = view->moreMenu();
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->actions().front()->isChecked(), on);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, AutoNotes,
    testing::Values(AutoNotesCase { "switch_on", false, false },
        AutoNotesCase { "switch_off", false, true }, AutoNotesCase { "menu_on", true, false },
        AutoNotesCase { "menu_off", true, true }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Pause and resume

enum class PauseWay { button, space, card, minimise };

struct PauseCase
{
    const char *name;
    PauseWay pause;
    PauseWay resume;
    friend void PrintTo(const PauseCase &c, std::ostream *out) { *out << c.name; }
};

class PauseResume : public PlayActions, public testing::WithParamInterface<PauseCase>
{
protected:
    void by(PauseWay way)
    {
        switch (way) {
        case PauseWay::button:
            press(view->pauseButton());
            break;
        case PauseWay::space:
            type(Qt::Key_Space);
            break;
        case PauseWay::card:
            press(view->pausedCard());
            break;
        case PauseWay::minimise:
            // The window goes to the background and comes back.
            scope->setWindowState(Qt::WindowMinimized);
            QApplication::processEvents();
            scope->setWindowState(Qt::WindowNoState);
            scope->show();
            showFocused(wide);
            break;
        }
    }
};

// Paused, the board hides, the pad and the keys rest and the clock stands; resumed, the same
// game comes back as it was (not a fresh board, not a new deal), with no hint on show.
TEST_P(PauseResume, HidesTheGameAndBringsTheSameOneBack)
{
    const PauseCase &c = GetParam();
    playPractice();
    showFocused();
    session->select(0);
    session->enter(solution()[0]);
    session->select(40);
    session->note(3);
    session->select(1);
    session->requestHint();
    ASSERT_TRUE(session->hint());
    const game::SavedGame before = session->game();
    ASSERT_TRUE(session->isClockRunning());

    by(c.pause);
    ASSERT_TRUE(session->isPaused());
    EXPECT_FALSE(session->isClockRunning());
    EXPECT_FALSE(session->hint());
    EXPECT_TRUE(view->pausedCard()->isVisible());
    EXPECT_TRUE(view->board()->isBoardHidden());
    EXPECT_FALSE(view->pad()->isEnabled());
    EXPECT_EQ(view->pauseButton()->accessibleName(), QStringLiteral("Resume"));
    EXPECT_TRUE(view->menuState().isPaused);
    // Nothing reaches the hidden game meanwhile.
    type(digitKey(solution()[1]));
    press(view->pad()->key(solution()[1]));
    EXPECT_EQ(session->game().values[1], 0);

    by(c.resume);
    ASSERT_FALSE(session->isPaused());
    EXPECT_TRUE(session->isClockRunning());
    EXPECT_FALSE(session->hint());
    EXPECT_FALSE(view->board()->isBoardHidden());
    EXPECT_TRUE(view->pad()->isEnabled());
    EXPECT_EQ(view->pauseButton()->accessibleName(), QStringLiteral("Pause"));
    const game::SavedGame &after = session->game();
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.givens, before.givens);
    EXPECT_EQ(after.values, before.values);
    EXPECT_EQ(after.notes, before.notes);
    EXPECT_EQ(after.history, before.history);
    EXPECT_EQ(after.hintsUsed, before.hintsUsed);
    EXPECT_EQ(stored().values, before.values);
    EXPECT_EQ(shown(0), QStringLiteral("Row 1, column 1, %1").arg(solution()[0]));
    EXPECT_EQ(shown(40), QStringLiteral("Row 5, column 5, notes 3"));
}

INSTANTIATE_TEST_SUITE_P(PlayActions, PauseResume,
    testing::Values(PauseCase { "button_then_button", PauseWay::button, PauseWay::button },
        PauseCase { "button_then_space", PauseWay::button, PauseWay::space },
        PauseCase { "button_then_card", PauseWay::button, PauseWay::card },
        PauseCase { "space_then_space", PauseWay::space, PauseWay::space },
        PauseCase { "space_then_card", PauseWay::space, PauseWay::card },
        PauseCase { "space_then_button", PauseWay::space, PauseWay::button },
        PauseCase { "minimised_then_card", PauseWay::minimise, PauseWay::card },
        PauseCase { "minimised_then_space", PauseWay::minimise, PauseWay::space }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Restart and its question

enum class Answer { cancelButton, escape, restartButton };

struct RestartCase
{
    const char *name;
    bool paused;
    Answer answer;
    friend void PrintTo(const RestartCase &c, std::ostream *out) { *out << c.name; }
};

class Restarting : public PlayActions, public testing::WithParamInterface<RestartCase>
{
};

// "Restart" from the More menu asks first. Only its own button clears the digits and notes (and
// unpauses, in pen mode); the time, mistakes and hints stay. Either answer gives the keys back.
TEST_P(Restarting, ClearsTheBoardOnlyWhenConfirmed)
{
    const RestartCase &c = GetParam();
    playPractice();
    showFocused();
    session->select(0);
    session->enter(wrongDigit(0));
    session->requestHint();
    session->dismissHint();
    session->toggleMode();
    session->select(40);
    session->enter(3); // a pencil mark
    if (c.paused)
        session->togglePause();
    const game::SavedGame before = session->snapshot();
    ASSERT_EQ(before.mistakes, 1);
    ASSERT_EQ(before.hintsUsed, 1);

    choose(QStringLiteral("Restart"));
    ASSERT_TRUE(view->isConfirmingRestart());
    ui::ConfirmationDialog *dialog = view->restartConfirmation();
    ASSERT_NE(dialog, nullptr);
    // The game beneath takes no digits while the question is up.
    type(digitKey(5));
    EXPECT_EQ(session->game().values, before.values);
    EXPECT_EQ(session->game().notes, before.notes);
    addControlElsewhere();
    switch (c.answer) {
    case Answer::cancelButton:
        press(dialog->cancelButton());
        break;
    case Answer::escape:
        type(Qt::Key_Escape);
        break;
    case Answer::restartButton:
        press(dialog->destructiveButton());
        break;
    }
    ASSERT_EVENTUALLY(!view->isConfirmingRestart());
    const game::SavedGame &after = session->game();
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.givens, before.givens);
    EXPECT_EQ(after.mistakes, 1);
    EXPECT_EQ(after.hintsUsed, 1);
    EXPECT_GE(session->elapsed(QDateTime::currentDateTimeUtc()), before.elapsed);
    if (c.answer == Answer::restartButton) {
        EXPECT_EQ(after.values, engine::Grid(81, 0));
        EXPECT_EQ(after.notes[40], 0);
        EXPECT_TRUE(after.history.empty());
        EXPECT_FALSE(session->canRedo());
        EXPECT_EQ(session->mode(), game::InputMode::pen);
        EXPECT_FALSE(session->isPaused());
        EXPECT_EQ(stored().values, engine::Grid(81, 0));
        EXPECT_EQ(stored().mistakes, 1);
        EXPECT_EQ(shown(0), QStringLiteral("Row 1, column 1, empty"));
    } else {
        EXPECT_EQ(after.values, before.values);
        EXPECT_EQ(after.notes, before.notes);
        EXPECT_EQ(after.history, before.history);
        EXPECT_EQ(session->mode(), game::InputMode::pencil);
        EXPECT_EQ(session->isPaused(), c.paused);
        EXPECT_EQ(stored().values, before.values);
    }
    EXPECT_TRUE(view->hasFocus());
    // The keyboard is the board's again: Space pauses or resumes.
    const bool paused = session->isPaused();
    type(Qt::Key_Space);
    EXPECT_NE(session->isPaused(), paused);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, Restarting,
    testing::Values(RestartCase { "cancel_button", false, Answer::cancelButton },
        RestartCase { "escape", false, Answer::escape },
        RestartCase { "restart", false, Answer::restartButton },
        RestartCase { "paused_cancel_button", true, Answer::cancelButton },
        RestartCase { "paused_restart", true, Answer::restartButton }),
    [](const auto &info) { return std::string(info.param.name); });

// ---- The More menu's other entries

class NewPuzzle : public PlayActions, public testing::WithParamInterface<bool>
{
};

// "New puzzle" of a practice game the player has written in puts the next practice puzzle in its
// place and keeps the one left to be continued; an untouched one is itself the next puzzle, so
// the screen stays on it and no number is spent.
TEST_P(NewPuzzle, ReplacesATouchedPracticeGameWithTheNextOne)
{
    const bool touched = GetParam();
    play(QCoro::waitFor(store->practice(engine::Difficulty::easy, false)));
    showFocused();
    const QString first = session->game().id;
    router.setPath({ shell::PlayRoute { first } });
    if (touched) {
        const int cell = *session->emptyCell(true);
        pressCell(cell);
        press(view->pad()->key(session->game().solution[cell]));
        ASSERT_EQ(stored().values[cell], session->game().solution[cell]);
    }
    QSignalSpy replaced(&router, &shell::SudokuRouter::pathChanged);
    choose(QStringLiteral("New puzzle"));
    ASSERT_EVENTUALLY(replaced.count() == 1);
    ASSERT_EQ(router.path().size(), 1);
    const QString next = router.path().front().id;
    EXPECT_EQ(next != first, touched);
    EXPECT_TRUE(next.startsWith(QStringLiteral("practice:easy:")));
    EXPECT_TRUE(store->games().contains(next));
    EXPECT_TRUE(store->games().contains(first));
    EXPECT_EQ(store->practiceNumber(engine::Difficulty::easy), touched ? 3 : 2);
}

INSTANTIATE_TEST_SUITE_P(PlayActions, NewPuzzle, testing::Values(true, false),
    [](const auto &info) { return std::string(info.param ? "touched" : "untouched"); });

TEST_F(PlayActions, ADailysMoreMenuOffersNoNewPuzzle)
{
    play(game::SavedGame(
        game::PuzzleKind::daily({ 2026, 1, 15 }), testing_play::basePuzzleWithout(open), now));
    showFocused();
    EXPECT_EQ(moreTitles(),
        QStringList({ QStringLiteral("Auto notes"), QStringLiteral("Restart"), QString(),
            QStringLiteral("Settings") }));
}

TEST_F(PlayActions, SettingsOpensTheSheetAndEscapeGivesTheKeysBack)
{
    playPractice();
    int made = 0;
    view->setSettingsFactory([&made] {
        ++made;
        return new QLabel(QStringLiteral("settings"));
    });
    showFocused();
    choose(QStringLiteral("Settings"));
    ASSERT_TRUE(view->isShowingSettings());
    EXPECT_EQ(made, 1);
    auto *sheet = scope->findChild<ui::Sheet *>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The game beneath takes no keys while the sheet is up.
    session->select(40);
    type(digitKey(solution()[40]));
    type(Qt::Key_Space);
    EXPECT_EQ(session->game().values[40], 0);
    EXPECT_FALSE(session->isPaused());
    addControlElsewhere();
    type(Qt::Key_Escape);
    ASSERT_EVENTUALLY(!view->isShowingSettings());
    EXPECT_TRUE(view->hasFocus());
    session->select(40);
    type(digitKey(solution()[40]));
    EXPECT_EQ(session->game().values[40], solution()[40]);
}

// Once solved, and before the solved card comes over them, the toolbar's buttons are off:
// pressing them neither pauses nor opens the menu, and Space no longer pauses.
TEST_F(PlayActions, AfterTheSolvePauseAndMoreDoNothing)
{
    playPractice();
    QTimer hold; // the reveal waits until the test lets it go
    hold.setSingleShot(true);
    hold.start(std::chrono::hours(1));
    view->setWait([&hold](double) -> QCoro::Task<> {
        if (hold.isActive())
            co_await hold;
    });
    showFocused();
    for (int cell : open) {
        pressCell(cell);
        press(view->pad()->key(solution()[cell]));
    }
    ASSERT_TRUE(session->isSolved());
    ASSERT_EQ(view->solvedView(), nullptr);
    press(view->pauseButton());
    EXPECT_FALSE(session->isPaused());
    press(view->moreButton());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    type(Qt::Key_Space);
    EXPECT_FALSE(session->isPaused());
    EXPECT_EQ(view->solvedView(), nullptr);
    hold.start(0);
    ASSERT_EVENTUALLY(view->solvedView() != nullptr);
}

} // namespace
