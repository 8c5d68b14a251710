// The menu bar's entries follow a change made outside the menus (the pad, the toolbar, a key the
// play screen takes) at once, not only when one of its menus next opens: a global menu bar and
// an open menu read the entries as they stand.

#include "menu_window_fixture.h"

#include "screens/play/pad_controls.h"
#include "screens/play/pad_view.h"

#include <QAction>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using app::MenuCommand;
using C = MenuCommand;
using testing_menus::MenuActions;

const game::PuzzleKind daily = game::PuzzleKind::daily({ 2026, 1, 15 });

class MenuFollowsElsewhere;

// One way the game changes outside the menu bar, from a state that shows the entry the other way.
struct ElsewhereCase
{
    const char *name;
    std::function<void(MenuFollowsElsewhere &)> before; // through the menu bar
    std::function<void(MenuFollowsElsewhere &)> change;
    MenuCommand command;
    bool checked;
    bool enabled;
};

void PrintTo(const ElsewhereCase &row, std::ostream *out)
{
    *out << row.name;
}

class MenuFollowsElsewhere : public MenuActions, public testing::WithParamInterface<ElsewhereCase>
{
public:
    // A click of the pointer in the middle of a control of the window, where it is drawn.
    void click(const QWidget *control)
    {
        ASSERT_TRUE(control && control->isVisible());
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
            control->mapTo(window.get(), control->rect().center()));
        QApplication::processEvents();
    }
    screens::play::PadView *pad() const { return playView()->pad(); }
};

TEST_P(MenuFollowsElsewhere, WithoutTheMenuOpening)
{
    const ElsewhereCase &row = GetParam();
    open(daily);
    if (row.before)
        row.before(*this);
    QApplication::processEvents();
    ASSERT_FALSE(QApplication::activePopupWidget());
    QAction *entry = action(row.command);
    const bool checkedBefore = entry->isChecked();
    const bool enabledBefore = entry->isEnabled();
    ASSERT_TRUE(checkedBefore != row.checked || enabledBefore != row.enabled)
        << "the start already shows the outcome";

    row.change(*this);
    EXPECT_FALSE(QApplication::activePopupWidget());
    EXPECT_EQ(entry->isChecked(), row.checked);
    EXPECT_EQ(entry->isEnabled(), row.enabled);
}

INSTANTIATE_TEST_SUITE_P(Window, MenuFollowsElsewhere,
    testing::Values(ElsewhereCase { "PadSwitchTurnsAutoNotesOn", nullptr,
                        [](MenuFollowsElsewhere &t) {
                            t.click(t.pad()->autoNotesButton());
                            ASSERT_TRUE(t.game().autoNotes);
                        },
                        C::autoNotes, true, true },
        ElsewhereCase { "PadSwitchTurnsAutoNotesOff",
            [](MenuFollowsElsewhere &t) { t.choose(C::autoNotes); },
            [](MenuFollowsElsewhere &t) {
                t.click(t.pad()->autoNotesButton());
                ASSERT_FALSE(t.game().autoNotes);
            },
            C::autoNotes, false, true },
        ElsewhereCase { "NKeyTurnsNotesModeOn", nullptr,
            [](MenuFollowsElsewhere &t) {
                t.key(QKeyCombination(Qt::Key_N));
                ASSERT_EQ(t.session().mode(), game::InputMode::pencil);
            },
            C::notesMode, true, true },
        ElsewhereCase { "NKeyTurnsNotesModeOff",
            [](MenuFollowsElsewhere &t) { t.choose(C::notesMode); },
            [](MenuFollowsElsewhere &t) {
                t.key(QKeyCombination(Qt::Key_N));
                ASSERT_EQ(t.session().mode(), game::InputMode::pen);
            },
            C::notesMode, false, true },
        ElsewhereCase { "PadNotesToolTurnsNotesModeOn", nullptr,
            [](MenuFollowsElsewhere &t) {
                t.click(t.pad()->notesTool());
                ASSERT_EQ(t.session().mode(), game::InputMode::pencil);
            },
            C::notesMode, true, true },
        // Paused from the toolbar: automatic notes stay on but cannot be switched.
        ElsewhereCase { "PauseButtonTurnsAutoNotesAway",
            [](MenuFollowsElsewhere &t) { t.choose(C::autoNotes); },
            [](MenuFollowsElsewhere &t) {
                t.click(t.playView()->pauseButton());
                ASSERT_TRUE(t.session().isPaused());
            },
            C::autoNotes, true, false },
        ElsewhereCase { "PadDigitOffersUndo", nullptr,
            [](MenuFollowsElsewhere &t) {
                t.session().select(40);
                const int digit = engine::Generator::baseGrid()[40];
                t.click(t.pad()->key(digit));
                ASSERT_EQ(t.game().values[40], digit);
            },
            C::undo, false, true },
        ElsewhereCase { "PadUndoOffersRedo", [](MenuFollowsElsewhere &t) { t.place(40); },
            [](MenuFollowsElsewhere &t) {
                t.click(t.pad()->undoTool());
                ASSERT_EQ(t.game().values[40], 0);
            },
            C::redo, false, true }),
    [](const testing::TestParamInfo<ElsewhereCase> &info) { return info.param.name; });

} // namespace
