#include "play_view_fixture.h"

#include "screens/play/board_geometry.h"
#include "screens/play/board_view.h"
#include "screens/play/hint_banner.h"
#include "screens/play/pad_view.h"

#include "engine/hint_chain.h"
#include "game/puzzle_kind.h"
#include "ui/kit/press_button.h"

#include <QLabel>
#include <QTest>

#include <optional>

namespace {

using screens::play::HintBanner;
using testing_play::PlayViewTest;
using testing_play::SizedLook;

// The first hard practice game once its singles have run out, every digit written as its hint
// placed it: the next hint is a chain of a Naked pair, a Pointing and then a Y-Wing whose sentence
// needs more lines than the steps before it.
game::SavedGame hardPracticeAtItsFirstChain(const QDateTime &now)
{
    const auto kind = game::PuzzleKind::practice(1);
    const std::optional<engine::Puzzle> puzzle = engine::Generator::generate(
        game::PuzzleSeed::seed(kind, engine::Difficulty::hard).toStdString(),
        engine::Difficulty::hard);
    EXPECT_TRUE(puzzle);
    game::SavedGame game(kind, puzzle.value_or(engine::Puzzle {}), now);
    for (;;) {
        const auto steps = engine::Grader::hintSteps(game.board(), game.selected, 12);
        if (steps.size() != 1 || !steps.front().placement)
            return game;
        const engine::Step::Placement placed = *steps.front().placement;
        game.values[placed.cell] = placed.digit;
        game.selected = placed.cell;
    }
}

const QLabel *sentenceOf(const HintBanner *banner)
{
    for (const QLabel *label : banner->findChildren<QLabel *>())
        if (label->text() == banner->sentence())
            return label;
    return nullptr;
}

// Lines the sentence takes at its label's width.
int linesOf(const QLabel *label)
{
    const QFontMetrics metrics = label->fontMetrics();
    const QRect needed = metrics.boundingRect(
        QRect(0, 0, label->contentsRect().width(), 1 << 20), Qt::TextWordWrap, label->text());
    return needed.height() / metrics.lineSpacing();
}

class HintLayout : public PlayViewTest, public testing::WithParamInterface<SizedLook>
{
protected:
    void SetUp() override
    {
        PlayViewTest::SetUp();
        play(hardPracticeAtItsFirstChain(now));
        scope->setTheme(ui::Theme(GetParam().style, GetParam().tone, core::Tint::tangerine));
        show(GetParam().size);
    }

    void press(Qt::Key key) { QTest::keyClick(view, key); }

    // Once the banner has come to rest: its sentence reads whole, the banner lies in the window
    // clear of the pad, and the sentence's line count is returned.
    int settledLines(const char *when)
    {
        SCOPED_TRACE(when);
        const HintBanner *banner = view->hintBanner();
        const QLabel *sentence = banner ? sentenceOf(banner) : nullptr;
        if (!sentence) {
            ADD_FAILURE() << "no banner with a sentence";
            return 0;
        }
        // Whatever measures anew after the step has had its turn by then.
        EXPECT_EVENTUALLY(
            tavo_test::atRest(scope.get()) && tavo_test::textWhole(sentence, scope.get()));
        EXPECT_TRUE(tavo_test::textWhole(sentence, scope.get()));
        EXPECT_TRUE(tavo_test::inside(banner, scope.get(), "the banner"));
        EXPECT_FALSE(banner->geometry().intersects(view->pad()->geometry()));
        return linesOf(sentence);
    }
};

TEST_P(HintLayout, EveryStepOfAChainReadsWholeForwardBackAndAfterAResize)
{
    press(Qt::Key_H);
    ASSERT_TRUE(view->hintBanner());
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Naked pair"));
    settledLines("the first step");
    press(Qt::Key_Return);
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Pointing"));
    const int pointing = settledLines("the second step");
    press(Qt::Key_Return);
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Y-Wing"));
    EXPECT_EQ(view->hintBanner()->sentence(),
        QStringLiteral("A Y-Wing pivoted at row 7, column 8 removes 3 from cells that see both "
                       "wings."));
    const int wing = settledLines("the Y-Wing");
    // The case this looks at: a step that needs more lines than the one before it.
    EXPECT_GT(wing, pointing);

    QTest::mouseClick(view->hintBanner()->backButton(), Qt::LeftButton);
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Pointing"));
    settledLines("back a step");
    press(Qt::Key_Return);
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Y-Wing"));
    settledLines("forward again");

    // The other size of the window, with the banner up.
    const QSize other = GetParam().size.width() > 1000 ? QSize(880, 639) : QSize(1180, 840);
    scope->resize(other);
    settledLines("after a resize");
    scope->resize(GetParam().size);
    settledLines("resized back");

    // Closed and asked for again: a new hint starts at its first step and steps on as before.
    press(Qt::Key_Escape);
    ASSERT_EVENTUALLY(!view->hintBanner() && tavo_test::atRest(scope.get()));
    press(Qt::Key_H);
    settledLines("a new hint");
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    EXPECT_EQ(view->hintBanner()->title(), QStringLiteral("Y-Wing"));
    settledLines("the new hint's Y-Wing");
}

INSTANTIATE_TEST_SUITE_P(Looks, HintLayout,
    testing::Values(
        SizedLook { "CleanLarge", core::BoardStyle::clean, ui::Tone::light, { 1180, 840 } },
        SizedLook { "CleanSmallest", core::BoardStyle::clean, ui::Tone::dark, { 880, 639 } },
        SizedLook { "PixelLarge", core::BoardStyle::pixel, ui::Tone::light, { 1180, 840 } },
        SizedLook { "PixelSmallest", core::BoardStyle::pixel, ui::Tone::dark, { 880, 639 } }),
    [](const testing::TestParamInfo<SizedLook> &info) { return info.param.name; });

// In a narrow stacked screen the buttons sit beside the sentence. A note the player writes turns
// "Next" into "Apply & next": the wider button leaves the sentence less room, and it takes a
// line more rather than losing one.
TEST_F(PlayViewTest, AHintSentenceTakesTheLinesItNeedsWhenItsButtonGrows)
{
    play(hardPracticeAtItsFirstChain(now));
    show({ 480, 1100 });
    for (Qt::Key key : { Qt::Key_H, Qt::Key_Return, Qt::Key_Return })
        QTest::keyClick(view, key);
    HintBanner *banner = view->hintBanner();
    ASSERT_TRUE(banner);
    ASSERT_EQ(banner->title(), QStringLiteral("Y-Wing"));
    ASSERT_EQ(banner->primaryText(), QStringLiteral("Next"));
    EXPECT_EVENTUALLY(
        tavo_test::atRest(scope.get()) && tavo_test::textWhole(sentenceOf(banner), scope.get()));
    const int before = linesOf(sentenceOf(banner));

    // A 3 noted in a cell the Y-Wing clears.
    const engine::Step::Elimination cleared = session->hint()->step()->eliminations.front();
    const QRectF square = screens::play::boardSquare(QSizeF(view->board()->size()));
    const QPointF centre
        = square.topLeft() + screens::play::cellRect(cleared.cell, square.width() / 9).center();
    QTest::mouseClick(view->board(), Qt::LeftButton, {}, centre.toPoint());
    ASSERT_EQ(session->selected(), cleared.cell);
    QTest::keyClick(view, Qt::Key(Qt::Key_0 + cleared.digit), Qt::ShiftModifier);
    ASSERT_EQ(banner->primaryText(), QStringLiteral("Apply & next"));

    // The sentence wraps anew once the button has its new size, and the banner follows it.
    EXPECT_EVENTUALLY(linesOf(sentenceOf(banner)) > before
        && tavo_test::textWhole(sentenceOf(banner), scope.get()) && tavo_test::atRest(scope.get()));
    EXPECT_GT(linesOf(sentenceOf(banner)), before);
    EXPECT_TRUE(tavo_test::textWhole(sentenceOf(banner), scope.get()));
    EXPECT_FALSE(banner->geometry().intersects(view->pad()->geometry()));
}

} // namespace
