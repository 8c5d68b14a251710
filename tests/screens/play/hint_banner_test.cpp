/*
 * Puts a hint banner in a themed window and checks its texts, its button layout and what its
 * buttons do to the play session. The tests open a few cells, get a hint from requestHint() or
 * build one by hand, and pass it to show(), which sets the banner pointer they use afterwards.
 * From then on the banner has to keep up with the session by itself: clicks change the game or the
 * hint, and a new note changes the button's text.
 */
#include "screens/play/hint_banner.h"

#include "screens/play/hint_text.h"

#include "play_fixture.h"

#include "ui/kit/press_button.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace screens::play;
using game::Hint;

class HintBannerTest : public testing_play::PlayTest
{
protected:
    HintBanner &show(const Hint &hint)
    {
        banner = new HintBanner(hint, session(), nullptr);
        scope.setContent(banner);
        scope.resize(520, 140);
        scope.show();
        return *banner;
    }

    // Being a member of the derived class, the scope is destroyed before the PlayTest base that
    // supplies session().
    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::dark, core::Tint::ocean) };
    HintBanner *banner = nullptr;
};

TEST_F(HintBannerTest, AMistakeNamesTheCellAndClearsIt)
{
    startWithout({ 36, 37, 38 });
    session().select(36);
    session().enter(testing_play::PlayTest::wrongDigit(36));
    session().requestHint();
    ASSERT_TRUE(session().hint());
    show(*session().hint());
    EXPECT_EQ(banner->title(), QStringLiteral("Something’s off"));
    EXPECT_EQ(banner->sentence(), QStringLiteral("The digit in row 5, column 1 doesn’t belong."));
    EXPECT_EQ(banner->primaryText(), QStringLiteral("Clear it"));
    EXPECT_FALSE(banner->showsBackButton());
    EXPECT_TRUE(banner->progress()->isHidden());

    QTest::mouseClick(banner->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(session().game().values[36], 0);
}

// In the side column's 320 points the sentence would wrap beside the buttons every few words: the
// buttons go under it there, and stay beside it in a banner with room.
TEST_F(HintBannerTest, ANarrowBannerPutsItsButtonsUnderTheSentence)
{
    startWithout({ 36, 37, 38 });
    session().select(36);
    session().enter(testing_play::PlayTest::wrongDigit(36));
    session().requestHint();
    show(*session().hint());
    const int wide = banner->heightForWidth(520);
    // The flag reflects the width last passed to heightForWidth(), even before any resize, so each
    // check must directly follow its own measurement.
    EXPECT_FALSE(banner->isButtonRowUnderText());
    const int narrow = banner->heightForWidth(320);
    EXPECT_TRUE(banner->isButtonRowUnderText());
    scope.resize(320, narrow);
    // Lets the pending layout run; the geometries read below would otherwise still be those of the
    // wide banner.
    QApplication::processEvents();
    QRect sentence;
    for (const QLabel *label : banner->findChildren<QLabel *>())
        if (label->text() == banner->sentence())
            sentence = label->geometry();
    ASSERT_FALSE(sentence.isNull());
    const QRect button = banner->primaryButton()->geometry();
    EXPECT_GE(button.top(), sentence.bottom());
    // QRect::right() is the last column inside the rectangle, so at a width of 320 the button ends
    // at 305 and columns 306 to 319 leave a margin of 14.
    EXPECT_EQ(button.right(), banner->width() - 15);
    EXPECT_GT(narrow, wide);
}

// Builds a step that removes one digit from one cell and places nothing. The first text is what
// the banner shows at the nudge stage.
engine::Step eliminationStep(int cell, int digit)
{
    return engine::Step(engine::Technique::pointing, "Look at box 5.", "A pointing pair.", {}, {},
        {}, {}, { digit }, { { cell, digit } }, std::nullopt);
}

TEST_F(HintBannerTest, StepsShowProgressBackButtonAndFollowTheNotes)
{
    startWithout({ 36, 37, 38 });
    // The result stays within 1 to 9 and always differs from the solution: 4 gives 5, and 9 wraps
    // to 1.
    const int digit = session().game().solution[36] % 9 + 1; // not the solution: safe to remove
    // Index 1 is the middle step of three, hence the back button and the 2/3 counter. This hint
    // goes straight to the banner and is never requested from the session.
    const Hint hint { Hint::Steps { { eliminationStep(36, digit), eliminationStep(36, digit),
                                        eliminationStep(37, digit) },
        1, Hint::Stage::nudge } };
    show(hint);
    EXPECT_EQ(banner->title(), QStringLiteral("Pointing"));
    EXPECT_EQ(banner->sentence(), QStringLiteral("Look at box 5."));
    EXPECT_EQ(banner->summary(), QStringLiteral("Removes ") + QString::number(digit)
            + QStringLiteral(" from 1 cell"));
    EXPECT_TRUE(banner->showsBackButton());
    EXPECT_EQ(banner->progress()->dots(), 3);
    EXPECT_EQ(banner->progress()->counter(), QStringLiteral("2/3"));
    // Cell 36 shows no note of the digit yet, so the step has nothing to remove and the button
    // only moves on.
    EXPECT_EQ(banner->primaryText(), QStringLiteral("Next"));

    // A note of the eliminated digit appears: the step now changes what shows.
    session().select(36);
    session().note(digit);
    EXPECT_EQ(banner->primaryText(), QStringLiteral("Apply & next"));
}

TEST_F(HintBannerTest, ARevealFollowsTheSessionAndTheCloseButtonEndsIt)
{
    startWithout({ 80 });
    session().requestHint();
    ASSERT_TRUE(session().hint());
    show(*session().hint());
    const QString first = banner->primaryText();
    // Either opening label will do; what matters is that one click leads to the offer to place the
    // digit.
    EXPECT_TRUE(first == QStringLiteral("Reveal") || first == QStringLiteral("Show cell"));
    QTest::mouseClick(banner->primaryButton(), Qt::LeftButton);
    EXPECT_EQ(banner->primaryText(),
        QStringLiteral("Place ") + QString::number(session().game().solution[80]));
    EXPECT_EQ(banner->closeButton()->accessibleName(), QStringLiteral("Close hint"));
    QTest::mouseClick(banner->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(session().hint());
}

TEST(HintBannerShape, PixelCardsAreNearlySquare)
{
    EXPECT_EQ(HintBanner::cornerRadius(core::BoardStyle::pixel), 3);
    EXPECT_EQ(HintBanner::cornerRadius(core::BoardStyle::book), 18);
}

} // namespace
