// The pad's controls act on a press and a release on the same control, as buttons do: a press
// that slides off before the release does nothing, neither to the control pressed nor to the one
// (or the board cell) where the pointer comes up.

#include "play_actions_fixture.h"

#include <QWindow>

#include <functional>

namespace {

using testing_play::PlayActions;

// Places are named rather than held as widget pointers, because the table of cases is built before
// a test has a view.
enum class Spot { key1, key5, key9, erase, notes, hint, undo, autoNotes, boardCell0 };

struct SlideCase
{
    const char *name;
    Spot pressed;
    Spot released;
    // What the press and release did; none for a slide, which must change nothing.
    std::function<bool(const game::GameSession &)> outcome;
    // GoogleTest finds this by argument lookup and prints the case's name; otherwise it would fall
    // back to dumping the bytes of the struct.
    friend void PrintTo(const SlideCase &c, std::ostream *out) { *out << c.name; }
};

class PadSlide : public PlayActions, public testing::WithParamInterface<SlideCase>
{
protected:
    // Gives the middle of a spot in the coordinates of the scope, whose window receives the mouse
    // events. It reads the current layout, so the view must be shown and sized first.
    QPoint at(Spot spot) const
    {
        const screens::play::PadView *pad = view->pad();
        // Stays null for the board cell alone, and that case returns before the pointer is used.
        const QWidget *control = nullptr;
        switch (spot) {
        case Spot::key1:
            control = pad->key(1);
            break;
        case Spot::key5:
            control = pad->key(5);
            break;
        case Spot::key9:
            control = pad->key(9);
            break;
        case Spot::erase:
            control = pad->eraseKey();
            break;
        case Spot::notes:
            control = pad->notesTool();
            break;
        case Spot::hint:
            control = pad->hintTool();
            break;
        case Spot::undo:
            control = pad->undoTool();
            break;
        case Spot::autoNotes:
            control = pad->autoNotesButton();
            break;
        case Spot::boardCell0: {
            const QWidget *board = view->board();
            // The board is a centred square inside its widget. A cell is side ÷ 9 wide, so its
            // middle is side ÷ 18 in: a widget of 900 by 700 has its square start at x = 100, and
            // cell 0's middle is near (139, 39).
            const double side = std::min(board->width(), board->height());
            const QPointF origin((board->width() - side) / 2, (board->height() - side) / 2);
            return board->mapTo(scope.get(), (origin + QPointF(side / 18, side / 18)).toPoint());
        }
        }
        return control->mapTo(scope.get(), control->rect().center());
    }
};

// Cell 40 is selected and holds the digit 1 (wrong); cell 0 is open; one move can be undone.
TEST_P(PadSlide, ActsOnlyWhenReleasedOnTheControlPressed)
{
    const SlideCase &c = GetParam();
    playPractice();
    showFocused();
    // A wrong digit in the selected cell gives erase, undo and the digit keys something to change,
    // so a control that acts on a slide leaves a trace.
    session->select(40);
    session->enter(1);
    ASSERT_EQ(session->game().values[40], 1);
    const std::size_t moves = session->game().history.size();

    QWindow *window = scope->windowHandle();
    // The events go to the window, not to a widget, so Qt itself decides which control receives
    // the press, the move and the release, as it does with a real pointer.
    QTest::mousePress(window, Qt::LeftButton, {}, at(c.pressed));
    QTest::mouseMove(window, at(c.released));
    QTest::mouseRelease(window, Qt::LeftButton, {}, at(c.released));
    QApplication::processEvents();

    // An empty function converts to false, which sends the slides to the checks that nothing
    // changed.
    if (c.outcome) {
        EXPECT_TRUE(c.outcome(*session));
    } else {
        EXPECT_EQ(session->game().values[40], 1);
        EXPECT_EQ(session->game().notes[40], 0);
        EXPECT_EQ(session->selected(), 40);
        EXPECT_EQ(session->mode(), game::InputMode::pen);
        EXPECT_FALSE(session->game().autoNotes);
        EXPECT_FALSE(session->hint());
        // The length of the history also reveals a move that happens to leave the cell's value as
        // it was.
        EXPECT_EQ(session->game().history.size(), moves);
        EXPECT_EQ(stored().values, session->game().values);
    }
}

// Three rows press and release the same control, which shows that the positions do hit their
// targets; without them the slides could pass by missing everything. The nullptr rows become empty
// functions.
INSTANTIATE_TEST_SUITE_P(PlayActions, PadSlide,
    testing::Values(SlideCase { "key_9_pressed_and_released", Spot::key9, Spot::key9,
                        [](const auto &s) { return s.game().values[40] == 9; } },
        SlideCase { "key_1_released_on_key_9", Spot::key1, Spot::key9, nullptr },
        SlideCase { "key_9_released_on_key_5", Spot::key9, Spot::key5, nullptr },
        SlideCase { "erase_pressed_and_released", Spot::erase, Spot::erase,
            [](const auto &s) { return s.game().values[40] == 0; } },
        SlideCase { "erase_released_on_key_5", Spot::erase, Spot::key5, nullptr },
        SlideCase { "key_5_released_over_the_board", Spot::key5, Spot::boardCell0, nullptr },
        SlideCase { "notes_released_on_hint", Spot::notes, Spot::hint, nullptr },
        SlideCase { "undo_released_on_notes", Spot::undo, Spot::notes, nullptr },
        SlideCase { "auto_notes_pressed_and_released", Spot::autoNotes, Spot::autoNotes,
            [](const auto &s) { return s.game().autoNotes; } },
        SlideCase { "auto_notes_released_on_erase", Spot::autoNotes, Spot::erase, nullptr }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
