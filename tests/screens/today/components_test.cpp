/*
 * Tests the small parts of the Today screen one by one, without the screen itself. Geometry, text
 * and colour come from plain functions and are checked by number; the widgets are driven with real
 * clicks, keys and accessibility actions. Where a part is animated, the test checks that the
 * change has begun but not finished and then waits for its end state. Tests that need puzzles or
 * saved games use the TodayTest fixture and its store, and the others build their widget directly.
 */
#include "today_fixture.h"

#include "screens/today/difficulty_dots.h"
#include "screens/today/difficulty_picker.h"
#include "screens/today/loading_veil.h"
#include "screens/today/mini_grid.h"
#include "screens/today/play_button.h"
#include "screens/today/practice_row.h"
#include "screens/today/progress_ring.h"
#include "screens/today/status_mark.h"
#include "screens/today/streak_badge.h"
#include "screens/today/today_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

using engine::Difficulty;
using game::PuzzleStatus;
using namespace testing_today;

// A puzzle's status and how the button should present it.
struct PlayTextCase
{
    const char *name;
    PuzzleStatus status;
    // UTF-8, because the text for a game under way holds a middle dot.
    const char *text;
    // True when the button is a plain label for a solved puzzle, false when it is a capsule to
    // press.
    bool label;
};

class PlayButtonText : public testing::TestWithParam<PlayTextCase>
{
};

TEST_P(PlayButtonText, ReadsItsStatus)
{
    today::PlayButton button(GetParam().status);
    EXPECT_EQ(button.text(), QString::fromUtf8(GetParam().text));
    EXPECT_EQ(button.isSolvedLabel(), GetParam().label);
    // The solved label takes no clicks; the capsule does.
    EXPECT_EQ(button.testAttribute(Qt::WA_TransparentForMouseEvents), GetParam().label);
}

// Part seconds are cut off and not rounded: 245.9 reads 4:05, not 4:06. 3725 is 3600 + 2 × 60 + 5,
// so hours appear as 1:02:05. How far the game has come, 0.4, isn't part of the text.
INSTANTIATE_TEST_SUITE_P(Today, PlayButtonText,
    testing::Values(PlayTextCase { "fresh", PuzzleStatus::fresh(), "Play", false },
        PlayTextCase { "playing", PuzzleStatus::playing(0.4, 245.9), "Resume · 4:05", false },
        PlayTextCase { "solved", PuzzleStatus::solved(245), "Solved in 4:05", true },
        PlayTextCase { "solvedOverAnHour", PuzzleStatus::solved(3725), "Solved in 1:02:05",
            true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TodayPlayButton, ClickRunsTheActionUntilSolved)
{
    today::PlayButton button(PuzzleStatus::fresh());
    // No layout sizes the button here, so it takes its own hint; the click lands in the middle of
    // that area.
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    button.setStatus(PuzzleStatus::solved(30));
    // Once solved there is nothing to press, so the keyboard's focus passes the button by too.
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

struct ArcCase
{
    const char *name;
    double progress;
    int span; // sixteenths of a degree, clockwise negative
};

class RingArcs : public testing::TestWithParam<ArcCase>
{
};

TEST_P(RingArcs, StartAtTheTopAndRunClockwise)
{
    const today::RingArc arc = today::ringArc(GetParam().progress);
    // Qt measures arcs in sixteenths of a degree, anticlockwise from three o'clock, so 90 × 16 is
    // the top.
    EXPECT_EQ(arc.start, 90 * 16);
    EXPECT_EQ(arc.span, GetParam().span);
}

// A full circle is 360 × 16 = 5760, and half is 2880. No progress still draws a stub of 115, about
// two percent of the circle. Negative values and NaN give the same stub, and anything above 1
// stops at the full circle.
INSTANTIATE_TEST_SUITE_P(Today, RingArcs,
    testing::Values(ArcCase { "zeroShowsAStub", 0, -115 }, ArcCase { "negative", -0.5, -115 },
        ArcCase { "notANumber", std::numeric_limits<double>::quiet_NaN(), -115 },
        ArcCase { "half", 0.5, -2880 }, ArcCase { "full", 1, -5760 },
        ArcCase { "overFullIsFull", 1.7, -5760 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TodayProgressRing, TintOrAccentAndATrackAtAFifthOfIt)
{
    // A fixed theme, so the accent the untinted ring takes over is known.
    ui::ThemeScope scope(ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean));
    auto *ring = new today::ProgressRing(0.25, 6);
    scope.setContent(ring);
    EXPECT_EQ(ring->ringColor(), scope.theme().palette.accent);
    // Made a child of the first ring, which puts it under the same scope and ties its lifetime to
    // that ring.
    auto *tinted = new today::ProgressRing(0.25, 6, QColor(Qt::red), ring);
    EXPECT_EQ(tinted->ringColor(), QColor(Qt::red));

    tinted->resize(60, 60);
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    // On a transparent image the alpha read back is that of the ring's own paint.
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the image
    // and hide the track's low alpha.
    tinted->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // The arc covers the top right quarter; the track alone shows at the bottom left.
    const QColor arc = image.pixelColor(image.width() * 3 / 4 + 8, image.height() / 2 - 18);
    // The pixel is (53, 12), about 29 from the centre at (30, 30). A stroke of 6 on a radius of 30
    // covers 27 to 33, so the point lies well inside the arc.
    EXPECT_GT(arc.alphaF(), 0.9);
    // Half the stroke lies outside the fitted circle, so the track's inner half spans x 0 to 3.
    const QColor track = image.pixelColor(1, image.height() / 2);
    // The tolerance leaves room for rounding and smoothing at the edge, but still tells the faint
    // track from both the solid arc and bare background.
    EXPECT_NEAR(track.alphaF(), 0.22, 0.06) << track.name(QColor::HexArgb).toStdString();
}

TEST(TodayMiniGrid, SquaresComeFromTheWidthAlone)
{
    // Two box gaps and nine cells fill the width: at 128 the gap is 4.48 and a cell (128 - 8.96) /
    // 9, about 13.23.
    const double width = 128, gap = 0.035 * width, cell = (width - 2 * gap) / 9;
    // 13 percent is left free on either side of a square, which is why its width is 0.74 of the
    // cell.
    const double inset = cell * 0.13;
    const QRectF first = today::miniGridSquare(width, 0);
    EXPECT_NEAR(first.left(), inset, 1e-9);
    EXPECT_NEAR(first.width(), 0.74 * cell, 1e-9);
    // Cell 30 is row 3, column 3: one box gap in each direction.
    const QRectF boxed = today::miniGridSquare(width, 30);
    // With the numbers above this is 4.48 + 39.68 + 1.72, about 45.88. The top is the same because
    // row and column are equal.
    EXPECT_NEAR(boxed.left(), gap + 3 * cell + inset, 1e-9);
    EXPECT_NEAR(boxed.top(), gap + 3 * cell + inset, 1e-9);
    const QRectF last = today::miniGridSquare(width, 80);
    // Two gaps and nine cells add up to the full width again, so the last square ends one inset
    // before the edge.
    EXPECT_NEAR(last.right(), width - inset, 1e-9);
    // A frame wider than tall still lays out from the width and overflows below.
    EXPECT_GT(today::miniGridSquare(200, 80).bottom(), 128);
}

TEST_F(TodayTest, MiniGridClassesGivensBeforeFilledBeforeEmpty)
{
    const engine::Grid givens = puzzle(Difficulty::easy).givens;
    // Cell 40 is the one the player has filled in, and cell 80 stays empty.
    SavedGame game = startGame(PuzzleKind::daily(firstDay), Difficulty::easy, { 40 });
    // Gives a digit from 1 to 9 that differs from the solution: 4 becomes 5, and 9 wraps round to
    // 1.
    game.values[0] = game.solution[0] % 9 + 1; // a wrong digit shows like a right one

    using today::MiniCell;
    // Cell 3 is printed in the puzzle and stays a given although the game is passed along as well.
    const auto started = today::miniGridCells(givens, &game, false);
    EXPECT_EQ(started[3], MiniCell::given);
    EXPECT_EQ(started[0], MiniCell::filled);
    EXPECT_EQ(started[40], MiniCell::filled);
    EXPECT_EQ(started[80], MiniCell::empty);

    // A solved puzzle needs no saved game: every cell that isn't a given counts as filled.
    const auto solved = today::miniGridCells(givens, nullptr, true);
    EXPECT_EQ(solved[3], MiniCell::given);
    EXPECT_EQ(solved[80], MiniCell::filled);

    // Without givens the solved flag decides for all 81 cells, empty or filled.
    const auto waiting = today::miniGridCells(std::nullopt, nullptr, false);
    EXPECT_EQ(std::count(waiting.begin(), waiting.end(), MiniCell::empty), 81);
    const auto waitingSolved = today::miniGridCells(std::nullopt, nullptr, true);
    EXPECT_EQ(std::count(waitingSolved.begin(), waitingSolved.end(), MiniCell::filled), 81);
}

TEST(TodayMiniGrid, FadesInWhenTheGivensArrive)
{
    today::MiniGrid grid;
    EXPECT_DOUBLE_EQ(grid.shownOpacity(), 0.3);
    grid.setContent(testing_play::basePuzzleWithout({ 0 }).givens, std::nullopt, false);
    EXPECT_TRUE(grid.hasGivens());
    // The event loop hasn't run since the givens came, so the fade can't be over yet.
    EXPECT_LT(grid.shownOpacity(), 1.0);
    ASSERT_EVENTUALLY(grid.shownOpacity() == 1.0);
}

TEST(TodayMiniGrid, AnotherPuzzleReplacesTheThumbnailAtItsOwnOpacity)
{
    today::MiniGrid grid;
    grid.setContent(testing_play::basePuzzleWithout({ 0 }).givens, std::nullopt, false);
    // The first fade must be finished, or the 0.3 expected below could be left over from it.
    ASSERT_EVENTUALLY(grid.shownOpacity() == 1.0);
    // A puzzle still to come is a new thumbnail: it starts at the waiting opacity at once and
    // grows in on its spring.
    grid.replace(std::nullopt, std::nullopt, false);
    EXPECT_DOUBLE_EQ(grid.shownOpacity(), 0.3);
    EXPECT_FALSE(grid.hasGivens());
    EXPECT_LT(grid.swapProgress(), 0.5);
    // The distance from 1 is compared with a small tolerance, because a spring closes in on its
    // end and may swing past it.
    ASSERT_EVENTUALLY(std::abs(grid.swapProgress() - 1) < 1e-6);
}

// A difficulty and the number of bars it lights.
struct DotsCase
{
    const char *name;
    Difficulty difficulty;
    int lit;
};

class DotBars : public testing::TestWithParam<DotsCase>
{
};

TEST_P(DotBars, LightOneBarPerLevelOnACommonMiddle)
{
    const auto bars = today::difficultyBars(GetParam().difficulty);
    int lit = 0;
    for (int i = 0; i < 3; ++i) {
        // The bars are 10, 14 and 18 tall.
        EXPECT_DOUBLE_EQ(bars[i].rect.height(), 4.0 * (i + 1) + 6);
        EXPECT_DOUBLE_EQ(bars[i].rect.width(), 5);
        EXPECT_DOUBLE_EQ(bars[i].rect.center().y(), bars[0].rect.center().y());
        // A bool adds 0 or 1, so this counts the lit bars.
        lit += bars[i].lit;
    }
    EXPECT_EQ(lit, GetParam().lit);
    EXPECT_TRUE(bars[0].lit); // lit bars come first
    // The tallest bar, 18 high, reaches from 2 to 20. With the shared middle at 11, the shorter
    // two end above the bottom of the frame.
    EXPECT_DOUBLE_EQ(bars[2].rect.bottom(), 20); // the row sits at the bottom of the frame
    EXPECT_DOUBLE_EQ(bars[1].rect.left() - bars[0].rect.right(), 3);
}

INSTANTIATE_TEST_SUITE_P(Today, DotBars,
    testing::Values(DotsCase { "easy", Difficulty::easy, 1 },
        DotsCase { "medium", Difficulty::medium, 2 }, DotsCase { "hard", Difficulty::hard, 3 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TodayStatusMark, NothingForFreshARingWhilePlayingACheckWhenSolved)
{
    // An empty size means that a fresh puzzle's mark takes no room.
    EXPECT_TRUE(today::statusMarkSize(PuzzleStatus::fresh()).isEmpty());
    EXPECT_EQ(today::statusMarkSize(PuzzleStatus::playing(0.3, 10)), QSizeF(12, 12));
    EXPECT_FALSE(today::statusMarkSize(PuzzleStatus::solved(10)).isEmpty());
    const ui::Theme theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::rose);
    // The flag alone picks between the ink used on the accent and the accent itself.
    EXPECT_EQ(today::statusMarkColor(theme, true), theme.palette.accentInk);
    EXPECT_EQ(today::statusMarkColor(theme, false), theme.palette.accent);
}

TEST(TodayDifficultyPicker, OnlyAnotherSegmentMovesTheThumb)
{
    today::DifficultyPicker picker([](Difficulty) { return PuzzleStatus::fresh(); });
    // The picker isn't shown, so it needs a size before its segments have places to click.
    picker.resize(360, 42);
    QSignalSpy changed(&picker, &today::DifficultyPicker::selectedChanged);

    // Easy is chosen from the start. Choosing it again must neither send a signal nor start the
    // thumb moving.
    picker.choose(Difficulty::easy);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(picker.isMoving());

    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(2).center().toPoint());
    ASSERT_EQ(changed.count(), 1);
    // The selection changes with the click itself; just the thumb takes time to follow.
    EXPECT_EQ(picker.selected(), Difficulty::hard);
    EXPECT_TRUE(picker.isMoving());
    // The thumb sets off from the left, so until it arrives its edge lies short of the third
    // segment.
    EXPECT_LT(picker.thumbRect().left(), picker.segmentRect(2).left());
    ASSERT_EVENTUALLY(!picker.isMoving());
    EXPECT_EQ(picker.thumbRect(), picker.segmentRect(2));

    // One step to the left from hard, not back to the segment chosen before.
    QTest::keyClick(&picker, Qt::Key_Left);
    EXPECT_EQ(picker.selected(), Difficulty::medium);
}

TEST(TodayDifficultyPicker, AssistiveTechnologiesSeeEachSegmentAndTheChosenOne)
{
    today::DifficultyPicker picker([](Difficulty) { return PuzzleStatus::fresh(); });
    picker.resize(360, 42);
    // Shown so that its segments have a place on the screen for the childAt() lookup.
    picker.show();
    QAccessibleInterface *whole = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->text(QAccessible::Name), QStringLiteral("Difficulty"));
    ASSERT_EQ(whole->childCount(), 3);
    QAccessibleInterface *hard = whole->child(2);
    EXPECT_EQ(hard->text(QAccessible::Name), QStringLiteral("Hard"));
    EXPECT_TRUE(whole->child(0)->state().selected);
    EXPECT_FALSE(hard->state().selected);
    // childAt() takes screen coordinates, while segmentRect() is in the picker's own.
    const QPoint centre = picker.mapToGlobal(picker.segmentRect(2).center().toPoint());
    EXPECT_EQ(whole->childAt(centre.x(), centre.y()), hard);

    // Pressing through the accessibility interface must have the effect of a click. The states are
    // read again afterwards from the same interfaces, so they have to follow the picker and not
    // keep what they first reported.
    hard->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker.selected(), Difficulty::hard);
    EXPECT_TRUE(hard->state().selected);
    EXPECT_FALSE(whole->child(0)->state().selected);
}

TEST(TodayDifficultyPicker, SegmentsShareTheWidth)
{
    today::DifficultyPicker picker([](Difficulty) { return PuzzleStatus::fresh(); });
    picker.resize(366, 42);
    EXPECT_DOUBLE_EQ(picker.segmentRect(0).width(), picker.segmentRect(2).width());
    // Of the height of 42, six are padding, which leaves 36 for the segments.
    EXPECT_DOUBLE_EQ(picker.segmentRect(0).height(), 36);
    EXPECT_EQ(picker.segmentAt(picker.segmentRect(1).center()), Difficulty::medium);
}

TEST(TodayStreakBadge, FlameFollowsTheDayAndTheLabelTheCount)
{
    today::StreakBadge badge(0, false);
    EXPECT_EQ(today::StreakBadge::symbolName(false), QStringLiteral("flame"));
    EXPECT_EQ(today::StreakBadge::symbolName(true), QStringLiteral("flame.fill"));
    // The count is read out even when it is zero.
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("0 day streak"));
    badge.setState(12, true);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("12 day streak"));
    EXPECT_TRUE(badge.doneToday());
}

TEST_F(TodayTest, PracticeRowShowsTheGameUnderWayAndTheBestOfAnyKind)
{
    // Made before any game exists. The games below go into the store behind it, so the row has to
    // pick up the changes without being rebuilt.
    today::PracticeRow row(Difficulty::medium, store);
    EXPECT_EQ(row.objectName(), QStringLiteral("practice.medium"));
    EXPECT_EQ(row.subtitle(), QStringLiteral("Pairs and pointing"));
    EXPECT_EQ(row.best(), QStringLiteral("—"));

    // 125 seconds are 2:05, which replaces the difficulty's own description while the game is
    // open.
    startGame(PuzzleKind::practice(1), Difficulty::medium, { 0 }, 125);
    EXPECT_TRUE(row.isInProgress());
    EXPECT_EQ(row.subtitle(), QStringLiteral("In progress · 2:05"));

    // A different practice puzzle from the one under way, so the best time belongs to the
    // difficulty and not to one puzzle. 301 seconds are 5:01.
    solve(PuzzleKind::practice(2), Difficulty::medium, 301);
    EXPECT_EQ(row.best(), QStringLiteral("5:01"));
}

TEST(TodayLoadingVeil, ShowsOnlyAfterItsDelay)
{
    QWidget screen;
    screen.resize(300, 200);
    QElapsedTimer clock;
    // Started before the veil is made, so the clock is at least as old as the veil's delay. While
    // it reads less than the delay, the veil can't be due yet.
    clock.start();
    QPointer veil = new today::LoadingVeil(&screen);
    EXPECT_EQ(veil->geometry(), screen.rect());
    EXPECT_FALSE(veil->isVeilVisible());
    // Until it shows, the veil already covers the screen but lets clicks through, so a quick load
    // doesn't block the player.
    EXPECT_TRUE(veil->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Events handled before the delay has run show nothing; a busy machine only makes it later.
    while (clock.elapsed() < today::LoadingVeil::delayMs / 2 && !veil->isVeilVisible())
        QCoreApplication::processEvents();
    // On a slow machine the loop above may end after the delay has passed. The veil may then be
    // visible rightly, so the check is skipped.
    if (clock.elapsed() < today::LoadingVeil::delayMs) {
        EXPECT_FALSE(veil->isVeilVisible()) << "shown after " << clock.elapsed() << " ms";
    }
    ASSERT_EVENTUALLY(veil->isVeilVisible());
    // Holds however late the veil comes, because it sets a lower limit and no upper one.
    EXPECT_GE(clock.elapsed(), today::LoadingVeil::delayMs);
    // Once visible, the veil takes the clicks itself and keeps them from the screen underneath.
    EXPECT_FALSE(veil->testAttribute(Qt::WA_TransparentForMouseEvents));
}

} // namespace
