/*
 * Clicks the real pad widget over a live game and checks both the session and what the controls
 * show. The fixture's show starts a game with the centre row open, builds the pad on the session
 * and the preferences, and places it in a themed scope; a test must call it first, since the pad
 * pointer is null until then. Changes then come from clicks, from session calls or from
 * preferences, and the same pad has to follow all three.
 */
#include "screens/play/pad_view.h"

#include "screens/play/pad_controls.h"

#include "play_fixture.h"

#include "ui/theme_scope.h"

#include <QApplication>
#include <QEnterEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using game::KeyCount;

// A pad over a game of the base solution with the centre row open (cell 40 selected).
class PadViewTest : public testing_play::PlayTest
{
protected:
    PadView &show()
    {
        startWithout({ 36, 37, 38, 39, 40, 41, 42, 43, 44 });
        pad = new PadView(session(), prefs);
        scope.setContent(pad);
        scope.resize(352, 240);
        scope.show();
        return *pad;
    }
    void click(QAbstractButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean) };
    PadView *pad = nullptr;
};

TEST_F(PadViewTest, EachControlIsOneSessionCall)
{
    show();
    // The right digit is read from the solution, so the test does not depend on what the base grid
    // holds in cell 40.
    const int digit = session().game().solution[40];
    click(pad->key(digit));
    EXPECT_EQ(session().game().values[40], digit);
    EXPECT_TRUE(pad->undoTool()->face().enabled);

    click(pad->undoTool());
    EXPECT_EQ(session().game().values[40], 0);

    click(pad->notesTool());
    EXPECT_EQ(session().mode(), game::InputMode::pencil);
    EXPECT_EQ(pad->notesTool()->face().title, QStringLiteral("Notes on"));
    EXPECT_TRUE(pad->notesTool()->isChecked());
    click(pad->key(3));
    // Notes are a bit mask with one bit for each digit, so equality also shows that no other mark
    // was set.
    EXPECT_EQ(session().game().notes[40], engine::Board::bit(3));
    // The cell has no digit after the undo, so erase has the pencil mark to remove.
    click(pad->eraseKey());
    EXPECT_EQ(session().game().notes[40], 0);

    click(pad->autoNotesButton());
    EXPECT_TRUE(session().game().autoNotes);
    EXPECT_TRUE(pad->autoNotesButton()->isOn());
    EXPECT_EQ(pad->autoNotesButton()->accessibleDescription(), QStringLiteral("On"));

    click(pad->hintTool());
    EXPECT_TRUE(session().hint());
    EXPECT_EQ(pad->hintTool()->face().symbol, QStringLiteral("lightbulb.fill"));
    click(pad->hintTool()); // asking again closes it
    EXPECT_FALSE(session().hint());
}

TEST_F(PadViewTest, AnUndoWithNothingToUndoIsDrawnFadedAndOnlyDenied)
{
    show();
    EXPECT_FALSE(pad->undoTool()->face().enabled);
    // Forgets the events recorded so far, so the comparison below sees what the click alone
    // caused.
    haptics.clear();
    // The face is drawn as disabled, but the button still takes the click: that is how the denial
    // can be felt.
    click(pad->undoTool());
    EXPECT_EQ(haptics, std::vector { game::HapticEvent::deny });
}

TEST_F(PadViewTest, KeysCountWhatThePreferenceAsks)
{
    show();
    // Digit 5 shows 8 times (its cell in the open row is empty); a wrong 5 counts too.
    const int wrongCell = session().game().solution[36] == 5 ? 37 : 36;
    // A row holds 5 once, so if cell 36 is its place, 37 is not. The eight 5s on the board and
    // this wrong one make nine, while 1 still has eight.
    session().select(wrongCell);
    session().enter(5);
    EXPECT_EQ(pad->key(5)->countText(), std::nullopt); // 9 placed, none left
    EXPECT_EQ(pad->key(5)->accessibleDescription(), QStringLiteral("0 left"));
    EXPECT_EQ(pad->key(1)->countText(), QStringLiteral("1"));

    // The pad is not rebuilt: a changed preference has to reach the keys that already exist.
    prefs.setKeyCount(KeyCount::placed);
    EXPECT_EQ(pad->key(5)->countText(), QStringLiteral("9"));
    EXPECT_EQ(pad->key(1)->accessibleDescription(), QStringLiteral("8 placed"));

    prefs.setKeyCount(KeyCount::off);
    EXPECT_EQ(pad->key(1)->countText(), std::nullopt);
    EXPECT_EQ(pad->key(1)->accessibleDescription(), QString());

    // Counting is turned on again first, so the missing count below is due to the pencil and not
    // to the off setting.
    prefs.setKeyCount(KeyCount::remaining);
    session().toggleMode();
    EXPECT_EQ(pad->key(1)->countText(), std::nullopt);
    EXPECT_EQ(pad->key(1)->accessibleDescription(), QStringLiteral("Toggles a pencil mark"));
}

TEST_F(PadViewTest, FocusAndFinishedDigitsMarkTheirKeys)
{
    show();
    session().select(0); // a given 1
    EXPECT_TRUE(pad->key(1)->face().isFocus);
    EXPECT_FALSE(pad->key(2)->face().isFocus);
    // The focus follows the digit in the selected cell, so an empty cell leaves no key marked.
    session().select(40); // empty
    for (int digit = 1; digit <= 9; ++digit)
        EXPECT_FALSE(pad->key(digit)->face().isFocus) << digit;

    const int digit = session().game().solution[40];
    // With just the centre row open, each digit lacks one cell, so this entry is the ninth and
    // finishes the digit.
    session().enter(digit);
    EXPECT_TRUE(pad->key(digit)->face().isFinished);
    EXPECT_DOUBLE_EQ(pad->key(digit)->opacity(), 0.28);
    prefs.setDimFinishedDigits(false);
    EXPECT_FALSE(pad->key(digit)->face().isFinished);
    EXPECT_DOUBLE_EQ(pad->key(digit)->opacity(), 1);
}

TEST_F(PadViewTest, ADisabledPadIgnoresInputAndShowsNoWash)
{
    show();
    // The enter event is made by hand, so the hover does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(pad->key(2), &enter);
    EXPECT_TRUE(pad->key(2)->isHovering());

    // Qt disables the children along with the pad. Key 2 was hovered just before, so a wash of
    // zero comes from the disabling and not from a missing hover.
    pad->setEnabled(false);
    EXPECT_EQ(pad->key(2)->washAmount(), 0);
    click(pad->key(session().game().solution[40]));
    click(pad->notesTool());
    EXPECT_EQ(session().game().values[40], 0);
    EXPECT_EQ(session().mode(), game::InputMode::pen);
}

} // namespace
