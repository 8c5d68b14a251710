/*
 * Drives the real archive screen with clicks, keys, drags and wheel events, then reads back its
 * month, figures, cells and day sheet. Input on the month card or a cell turns the month through
 * the pager; a tap on a playable day opens its sheet, and a row there sends a daily through the
 * router to the play stack. The fixture's day is today and its store feeds the view, so a test
 * that needs another today or earlier solves sets them before the first show(), which builds the
 * view. Slides, closing sheets and loading finish later and are waited for.
 */
#include "archive_fixture.h"

#include "screens/archive/day_sheet.h"
#include "screens/archive/month_grid.h"
#include "screens/archive/month_pager.h"
#include "screens/shell/play_stack.h"
#include "screens/shell/sudoku_router.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace testing_archive;
using archive::ArchiveView;
using core::Day;
using core::Month;

class ArchiveViewTest : public ArchiveTest
{
protected:
    // A press on the cell's centre, a move by dx and a release there.
    static void drag(QWidget *cell, int dx)
    {
        // The points are in the cell's own coordinates, and each event goes to the cell that took
        // the press, even when a long drag ends beyond its edge.
        const QPoint from = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, from);
        // The halfway point makes the drag arrive in two moves, as from a hand: for 41 the cell
        // sees 20, still within a tap, and then 41.
        QTest::mouseMove(cell, from + QPoint(dx / 2, 0));
        QTest::mouseMove(cell, from + QPoint(dx, 0));
        QTest::mouseRelease(cell, Qt::LeftButton, {}, from + QPoint(dx, 0));
    }
};

TEST_F(ArchiveViewTest, OpensOnTodaysMonthWithFutureDaysDisabled)
{
    // The title and the spoken day name are expected in US English, so the default locale is set
    // before show() builds the view.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The guard puts the system's locale back however the test is left, so that later tests do not
    // inherit the US one.
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
    ArchiveView &screen = show();
    EXPECT_EQ(screen.month(), Month(2026, 1));
    EXPECT_EQ(screen.monthTitle(), QStringLiteral("January 2026"));
    EXPECT_TRUE(screen.previousButton()->isEnabled());
    // Today is January 15, 2026, and its month is the last one open.
    EXPECT_FALSE(screen.nextButton()->isEnabled());
    EXPECT_EQ(screen.pager()->grid()->cells().size(), 31);
    EXPECT_TRUE(screen.cell(Day(2026, 1, 15))->isEnabled());
    EXPECT_TRUE(screen.cell(Day(2026, 1, 15))->state().isToday);
    EXPECT_TRUE(screen.cell(Day(2026, 1, 1))->isEnabled());
    EXPECT_FALSE(screen.cell(Day(2026, 1, 16))->isEnabled());

    // A future day takes no tap and is not counted, even with a solve recorded for it.
    solve(PuzzleKind::daily(Day(2026, 1, 20)), Difficulty::easy, 100);
    EXPECT_EQ(screen.stats(), (archive::MonthStats { 0, 0 }));
    QTest::mouseClick(screen.cell(Day(2026, 1, 20)), Qt::LeftButton);
    EXPECT_FALSE(screen.chosen().has_value());
    // The name reports what the store holds for the day, although the month's figures above leave
    // the solve out.
    EXPECT_EQ(screen.cell(Day(2026, 1, 20))->accessibleName(),
        QStringLiteral("Tuesday, January 20, 1 of 3 solved"));
}

TEST_F(ArchiveViewTest, ButtonsAndKeysStepWithinTheLimits)
{
    ArchiveView &screen = show();
    // The button is disabled in today's month, so the click must change nothing.
    QTest::mouseClick(screen.nextButton(), Qt::LeftButton);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    QTest::mouseClick(screen.previousButton(), Qt::LeftButton);
    EXPECT_EQ(screen.month(), Month(2025, 12));
    // The direction is that of the last step, -1 for back and 1 for forward.
    EXPECT_EQ(screen.direction(), -1);
    EXPECT_TRUE(screen.nextButton()->isEnabled());

    screen.monthCard()->setFocus();
    QTest::keyClick(screen.monthCard(), Qt::Key_Right);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    EXPECT_EQ(screen.direction(), 1);
    // Left goes from January back to December, and Page Up from there to November.
    QTest::keyClick(screen.monthCard(), Qt::Key_Left);
    QTest::keyClick(screen.monthCard(), Qt::Key_PageUp);
    EXPECT_EQ(screen.month(), Month(2025, 11));
    // From a day the page keys still turn the month.
    QTest::keyClick(screen.cell(Day(2025, 11, 3)), Qt::Key_PageDown);
    EXPECT_EQ(screen.month(), Month(2025, 12));

    // January 2024 is 23 months before December 2025, so 40 presses run well past the limit and
    // the surplus ones must have no effect.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(screen.monthCard(), Qt::Key_PageUp);
    EXPECT_EQ(screen.month(), Month(2024, 1));
    EXPECT_FALSE(screen.previousButton()->isEnabled());
    EXPECT_EQ(screen.monthTitle(), QStringLiteral("January 2024"));
    // A drag to the right asks for an earlier month, which the first month must refuse just as its
    // button does.
    drag(screen.cell(Day(2024, 1, 10)), 120);
    EXPECT_EQ(screen.month(), Month(2024, 1));
}

TEST_F(ArchiveViewTest, KeyboardOpensADayAndKeepsItsFocusInTheCalendar)
{
    ArchiveView &screen = show();
    // The application has a focus widget only while one of its windows is active, and the keys
    // below are sent to that widget.
    scope.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    screen.cell(Day(2026, 1, 9))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(screen.month(), Month(2025, 12));
    // The focused day left with its month; the calendar keeps the focus, and the arrows work.
    EXPECT_EQ(QApplication::focusWidget(), screen.monthCard());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(screen.month(), Month(2026, 1));

    // The cell is looked up again, since the steps in between have brought in other grids.
    screen.cell(Day(2026, 1, 9))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(screen.chosen(), Day(2026, 1, 9));
    // Escape goes to whatever holds the focus now that the sheet is open, so this also checks that
    // the focus has come within the sheet's reach.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!screen.chosen().has_value());
}

TEST_F(ArchiveViewTest, ADragOfFortyDoesNothingAndFortyOneSteps)
{
    ArchiveView &screen = show();
    // Exactly forty to the right stays on the month; the drag of 41 that follows goes back to
    // December.
    drag(screen.cell(Day(2026, 1, 7)), 40);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    drag(screen.cell(Day(2026, 1, 7)), 41);
    EXPECT_EQ(screen.month(), Month(2025, 12));
    // The drag began on a day, but it was no tap.
    EXPECT_FALSE(screen.chosen().has_value());
    // The same edge the other way, measured from December because there a step forward is allowed.
    drag(screen.cell(Day(2025, 12, 10)), -40);
    EXPECT_EQ(screen.month(), Month(2025, 12));
    drag(screen.cell(Day(2025, 12, 10)), -41);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    // Today's month is the last.
    drag(screen.cell(Day(2026, 1, 7)), -120);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    EXPECT_FALSE(screen.chosen().has_value());
}

TEST_F(ArchiveViewTest, HorizontalScrollOverTheCardStepsAndVerticalScrollDoesNot)
{
    ArchiveView &screen = show();
    const auto scroll = [&](QWidget *over, QPoint pixels) {
        const QPointF at = QRectF(over->rect()).center();
        // The angle is twice the pixel delta, which matches the half point per eighth of a degree
        // that an angle-only wheel counts for. With no scroll phase, the event is a wheel's and
        // not part of a gesture.
        QWheelEvent wheel(at, over->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &wheel);
    };
    scroll(screen.cell(Day(2026, 1, 7)), QPoint(0, -120));
    EXPECT_EQ(screen.month(), Month(2026, 1));
    // A positive horizontal delta goes back, as a drag to the right does.
    scroll(screen.cell(Day(2026, 1, 7)), QPoint(60, 0));
    EXPECT_EQ(screen.month(), Month(2025, 12));
    scroll(screen.monthCard(), QPoint(-60, 0));
    EXPECT_EQ(screen.month(), Month(2026, 1));
    scroll(screen.monthCard(), QPoint(-60, 0)); // today's month is the last
    EXPECT_EQ(screen.month(), Month(2026, 1));
}

// A wheel over the card turns the month only past forty points; a wheel that gives only its
// angle counts half a point per eighth of a degree.
struct WheelCase
{
    const char *name;
    // A null point stands for a wheel that reports no pixels, which leaves the angle to decide.
    QPoint pixels;
    // Qt gives this in eighths of a degree.
    QPoint angle;
    // The month expected after the one event, starting from January 2026.
    Month month;
    // GoogleTest finds this by its name and prints the case's name in messages, where it would
    // otherwise dump the struct's bytes.
    friend void PrintTo(const WheelCase &c, std::ostream *out) { *out << c.name; }
};

// The fixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ArchiveWheel : public ArchiveViewTest, public testing::WithParamInterface<WheelCase>
{
};

TEST_P(ArchiveWheel, StepsOnlyPastFortyPoints)
{
    ArchiveView &screen = show();
    QWidget *over = screen.cell(Day(2026, 1, 7));
    const QPointF at = QRectF(over->rect()).center();
    QWheelEvent wheel(at, over->mapToGlobal(at), GetParam().pixels, GetParam().angle,
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(over, &wheel);
    EXPECT_EQ(screen.month(), GetParam().month);
}

// Pixels win over the angle when both are there: pixels_41 steps although its angle of 80 would
// count for 40. By angle alone, 80 gives 40 and stays, and 82 gives 41 and steps.
INSTANTIATE_TEST_SUITE_P(Archive, ArchiveWheel,
    testing::Values(WheelCase { "pixels_40", QPoint(40, 0), QPoint(80, 0), Month(2026, 1) },
        WheelCase { "pixels_41", QPoint(41, 0), QPoint(80, 0), Month(2025, 12) },
        WheelCase { "angle_only_80", QPoint(), QPoint(80, 0), Month(2026, 1) },
        WheelCase { "angle_only_82", QPoint(), QPoint(82, 0), Month(2025, 12) }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ArchiveViewTest, ATouchpadGestureTurnsOneMonthAndTheNextGestureAnother)
{
    ArchiveView &screen = show();
    QWidget *over = screen.monthCard();
    const auto send = [&](QPoint pixels, Qt::ScrollPhase phase) {
        const QPointF at = QRectF(over->rect()).center();
        QWheelEvent wheel(at, over->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton,
            Qt::NoModifier, phase, false);
        QApplication::sendEvent(over, &wheel);
    };
    // A plain wheel step comes first, so the gestures also have to work after a wheel has been
    // used.
    send(QPoint(60, 0), Qt::NoScrollPhase);
    ASSERT_EQ(screen.month(), Month(2025, 12));
    for (int gesture = 0; gesture < 2; ++gesture) {
        SCOPED_TRACE(gesture);
        const Month from = screen.month();
        // As the desktop sends it: a start and an end without movement.
        send(QPoint(), Qt::ScrollBegin);
        // The updates add up to 300 points, more than seven times the threshold, yet the whole
        // gesture may turn one month.
        for (int i = 0; i < 30; ++i)
            send(QPoint(10, 0), Qt::ScrollUpdate);
        // The end closes the gesture; the second round needs it to turn a month of its own.
        send(QPoint(), Qt::ScrollEnd);
        EXPECT_EQ(screen.month(), from.adding(-1));
    }
}

TEST_F(ArchiveViewTest, ArrowsFollowTheLayoutDirectionAndIgnoreModifiers)
{
    ArchiveView &screen = show();
    screen.monthCard()->setFocus();
    // All four keys would go back, which January 2026 allows. A key to go forward would prove
    // nothing here, since the limit stops it anyway.
    for (const auto &[modifiers, key] :
        { std::pair { Qt::ShiftModifier, Qt::Key_Left }, std::pair { Qt::ControlModifier, Qt::Key_Left },
            std::pair { Qt::AltModifier, Qt::Key_PageUp }, std::pair { Qt::ShiftModifier, Qt::Key_PageUp } }) {
        QTest::keyClick(screen.monthCard(), key, modifiers);
        EXPECT_EQ(screen.month(), Month(2026, 1)) << int(key) << " " << int(modifiers);
    }
    // With the layout mirrored the earlier month lies to the right, so Right goes back and Left
    // forward. Page Up keeps its meaning, as the last check shows.
    screen.setLayoutDirection(Qt::RightToLeft);
    QTest::keyClick(screen.monthCard(), Qt::Key_Right);
    EXPECT_EQ(screen.month(), Month(2025, 12));
    QTest::keyClick(screen.monthCard(), Qt::Key_Left);
    EXPECT_EQ(screen.month(), Month(2026, 1));
    QTest::keyClick(screen.monthCard(), Qt::Key_PageUp);
    EXPECT_EQ(screen.month(), Month(2025, 12));
}

TEST_F(ArchiveViewTest, TheKeypadsEnterOpensADayAsReturnDoes)
{
    ArchiveView &screen = show();
    scope.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    screen.cell(Day(2026, 1, 9))->setFocus(Qt::TabFocusReason);
    // Qt reports the keypad's key as Key_Enter with KeypadModifier set, so code that turns away
    // every modifier would lose this press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(screen.chosen(), Day(2026, 1, 9));
}

// A press that travels less than thirty points is still a tap on the day; thirty make it a drag,
// which neither opens the day nor, this short, turns the month.
TEST_F(ArchiveViewTest, APressBecomesADragAtThirtyPoints)
{
    // The larger window gives cells with room for a move of 24 points down from the centre; the
    // assertion below checks that.
    ArchiveView &screen = show(QSize(1280, 900));
    scope.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    // The distance is the straight line: 18 and 24 give 30, 20 and 21 give 29. Added up, the
    // offsets would be 42 and 41, and both would count as drags.
    for (const auto &[move, tap] : { std::pair { QPoint(18, 24), false }, // 30 points
             std::pair { QPoint(20, 21), true } }) { // 29 points
        SCOPED_TRACE(move.y());
        archive::DayCell *cell = screen.cell(Day(2026, 1, 7));
        const QPoint from = cell->rect().center();
        ASSERT_TRUE(cell->rect().contains(from + move)) << "the cell is too small for the case";
        QTest::mousePress(cell, Qt::LeftButton, {}, from);
        QTest::mouseMove(cell, from + move);
        QTest::mouseRelease(cell, Qt::LeftButton, {}, from + move);
        // The sideways part is 18 or 20 points, far below the forty that turn a month.
        EXPECT_EQ(screen.month(), Month(2026, 1));
        EXPECT_EQ(screen.chosen().has_value(), tap);
        if (screen.chosen()) {
            EXPECT_EQ(screen.chosen(), Day(2026, 1, 7));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            ASSERT_EVENTUALLY(!screen.chosen().has_value());
        }
    }
}

TEST_F(ArchiveViewTest, NewGridSlidesInFromTheStepsSide)
{
    ArchiveView &screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope, tavo_test::waitTimeoutMs));
    // The first step, back: the new month comes from the leading edge, the old leaves trailing.
    screen.step(-1);
    archive::MonthPager *pager = screen.pager();
    // While a slide runs the pager holds two grids. At its start the old one is still at 0 and the
    // new one waits outside, to the left after a step back.
    ASSERT_NE(pager->outgoing(), nullptr);
    EXPECT_LT(pager->grid()->x(), 0);
    EXPECT_EQ(pager->outgoing()->x(), 0);
    // The outgoing grid is gone once the slide has ended, which makes its absence the sign to wait
    // for.
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    EXPECT_EQ(pager->grid()->x(), 0);
    EXPECT_EQ(pager->grid()->month(), Month(2025, 12));

    screen.step(1);
    ASSERT_NE(pager->outgoing(), nullptr);
    EXPECT_GT(pager->grid()->x(), 0);
    // The step forward mirrors the one back: the new grid starts on the right, and the old one
    // leaves through negative positions.
    ASSERT_TRUE(
        holdSlide(pager, [&] { return pager->outgoing() != nullptr && pager->outgoing()->x() < 0; }));
    // holdSlide() leaves the animation paused. Without resuming it the slide would not end and the
    // wait below would time out.
    pager->findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly)->resume();
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    EXPECT_EQ(pager->grid()->x(), 0);
}

TEST_F(ArchiveViewTest, TodayBeforeTheArchiveDisablesEverything)
{
    // Set before show(), so that the view opens on June 2023, more than half a year before the
    // first playable day.
    day = Day(2023, 6, 14);
    // The solve is on a day before today but also before the archive, so the month's figures must
    // stay at zero.
    solve(PuzzleKind::daily(Day(2023, 6, 10)), Difficulty::easy, 100);
    ArchiveView &screen = show();
    EXPECT_EQ(screen.month(), Month(2023, 6));
    EXPECT_FALSE(screen.previousButton()->isEnabled());
    EXPECT_FALSE(screen.nextButton()->isEnabled());
    for (archive::DayCell *cell : screen.pager()->grid()->cells())
        EXPECT_FALSE(cell->isEnabled()) << cell->day().text().toStdString();
    // The first two figures are the month's; the third, the longest streak, is not part of this
    // check.
    EXPECT_EQ(
        screen.figureTexts().mid(0, 2), (QStringList { QStringLiteral("0"), QStringLiteral("0") }));
}

TEST_F(ArchiveViewTest, FollowsANewDayOnlyFromItsMonth)
{
    day = Day(2026, 1, 31);
    ArchiveView &screen = show();
    moveToday(Day(2026, 2, 1));
    EXPECT_EQ(screen.month(), Month(2026, 2));
    EXPECT_TRUE(screen.cell(Day(2026, 2, 1))->state().isToday);
    EXPECT_FALSE(screen.previousButton()->isEnabled() == false);

    // Two steps lead from February to December, away from today's month, so the next change of
    // today must leave the month alone.
    screen.step(-1);
    screen.step(-1);
    moveToday(Day(2026, 2, 2));
    EXPECT_EQ(screen.month(), Month(2025, 12));
    // A month further on is open now.
    EXPECT_TRUE(screen.nextButton()->isEnabled());
}

TEST_F(ArchiveViewTest, ArchiveSolvesCountForTheMonthButNotTheStreak)
{
    // A solve counts for the streak when it is made on the daily's own day, so today is set to the
    // 14th for this one and only then moved to the 15th.
    day = Day(2026, 1, 14);
    solve(PuzzleKind::daily(day), Difficulty::easy, 100); // on its own day
    day = Day(2026, 1, 15);
    ArchiveView &screen = show();
    // The figures are the days with a solve, the full sets and the longest streak.
    EXPECT_EQ(screen.figureTexts(),
        (QStringList { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1") }));

    const Day earlier(2026, 1, 13);
    solve(PuzzleKind::daily(earlier), Difficulty::easy, 100);
    EXPECT_EQ(screen.stats(), (archive::MonthStats { 2, 0 }));
    solve(PuzzleKind::daily(earlier), Difficulty::medium, 200);
    // A second solve on the same day adds no day: the count stays at 2, and the full set comes
    // with the third difficulty.
    EXPECT_EQ(screen.stats(), (archive::MonthStats { 2, 0 }));
    solve(PuzzleKind::daily(earlier), Difficulty::hard, 300);
    EXPECT_EQ(screen.stats(), (archive::MonthStats { 2, 1 }));
    // The 13th is a full set now, but solved later: the streak stays at one day.
    EXPECT_EQ(screen.longestStreak(), 1);
    EXPECT_EQ(
        archive::cellBackground(screen.cell(earlier)->state()), archive::CellBackground::fill);

    // The 13th, 14th and 15th now have solves, which makes 3 days. The streak is 2, from the 14th
    // and 15th, as the 13th was solved late.
    solve(PuzzleKind::daily(day), Difficulty::hard, 300); // today, on its own day
    EXPECT_EQ(screen.figureTexts(),
        (QStringList { QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("2") }));
}

TEST_F(ArchiveViewTest, DaySheetShowsEachDailysStatusAndEscapeClosesIt)
{
    const Day earlier(2026, 1, 9);
    solve(PuzzleKind::daily(earlier), Difficulty::easy, 245);
    // No cell is filled, but 65 seconds on the clock are enough for the game to count as under
    // way.
    startGame(PuzzleKind::daily(earlier), Difficulty::medium, {}, 65);
    ArchiveView &screen = show();
    QTest::mouseClick(screen.cell(earlier), Qt::LeftButton);
    ASSERT_EQ(screen.chosen(), earlier);
    archive::DaySheet *sheet = screen.daySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->subtitle(), QStringLiteral("Archive solves don’t extend your streak"));
    EXPECT_FALSE(sheet->row(Difficulty::easy)->isEnabled());
    EXPECT_EQ(sheet->row(Difficulty::easy)->status(), game::PuzzleStatus::solved(245));
    EXPECT_TRUE(sheet->row(Difficulty::medium)->isEnabled());
    EXPECT_EQ(sheet->row(Difficulty::medium)->status().state, game::PuzzleStatus::State::playing);
    EXPECT_EQ(sheet->row(Difficulty::hard)->status().state, game::PuzzleStatus::State::fresh);
    // A solved row cannot be pressed.
    QTest::mouseClick(sheet->row(Difficulty::easy), Qt::LeftButton);
    // A row that did react would show either in a load under way or in a pushed game, so both are
    // checked.
    EXPECT_FALSE(screen.router().isLoading());
    EXPECT_TRUE(screen.router().path().isEmpty());

    // This test does not activate the window, so there may be no focus widget; the key then goes
    // to the sheet itself.
    QTest::keyClick(
        QApplication::focusWidget() ? QApplication::focusWidget() : screen.sheet(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!screen.chosen().has_value());
    EXPECT_EQ(screen.daySheet(), nullptr);

    QTest::mouseClick(screen.cell(day), Qt::LeftButton);
    ASSERT_NE(screen.daySheet(), nullptr);
    EXPECT_EQ(screen.daySheet()->subtitle(), QStringLiteral("Today’s dailies"));
}

TEST_F(ArchiveViewTest, TheOpenDaySheetFollowsTheStore)
{
    const Day earlier(2026, 1, 9);
    ArchiveView &screen = show();
    QTest::mouseClick(screen.cell(earlier), Qt::LeftButton);
    archive::DaySheet *sheet = screen.daySheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->row(Difficulty::easy)->accessibleName(), QStringLiteral("Easy, Play"));

    // Elsewhere, while the sheet is open, the easy daily is started, then solved in 4:05.
    startGame(PuzzleKind::daily(earlier), Difficulty::easy, { 0 }, 65);
    // This is still the sheet opened above: its rows follow the store without being closed and
    // opened again.
    EXPECT_EQ(sheet->row(Difficulty::easy)->accessibleName(), QStringLiteral("Easy, 1:05"));
    EXPECT_TRUE(sheet->row(Difficulty::easy)->isEnabled());
    solve(PuzzleKind::daily(earlier), Difficulty::easy, 245);
    EXPECT_EQ(
        sheet->row(Difficulty::easy)->accessibleName(), QStringLiteral("Easy, solved in 4:05"));
    EXPECT_FALSE(sheet->row(Difficulty::easy)->isEnabled());
    // The change to the easy daily leaves the other rows as they were.
    EXPECT_EQ(sheet->row(Difficulty::hard)->accessibleName(), QStringLiteral("Hard, Play"));
}

TEST_F(ArchiveViewTest, PlaysAnEarlierDailyFromTheDaySheet)
{
    const Day earlier(2026, 1, 9);
    ArchiveView &screen = show();
    EXPECT_EQ(screen.cell(earlier)->state().solved.size(), 0u);
    QTest::mouseClick(screen.cell(earlier), Qt::LeftButton);
    ASSERT_NE(screen.daySheet(), nullptr);
    QTest::mouseClick(screen.daySheet()->row(Difficulty::medium), Qt::LeftButton);
    // Choosing a row lets go of the day at once, before the puzzle is ready; the play screen is
    // waited for separately.
    EXPECT_FALSE(screen.chosen().has_value());
    ASSERT_EVENTUALLY(screen.stack()->currentHost() != nullptr);
    shell::PlayHost *host = screen.stack()->currentHost();
    ASSERT_NE(host->session(), nullptr);
    game::GameSession &session = *host->session();
    // The id ties the game to the 9th and to medium, so opening today's daily by mistake would
    // fail here.
    EXPECT_EQ(
        session.game().id, game::PuzzleSeed::id(PuzzleKind::daily(earlier), Difficulty::medium));
    auto *play = qobject_cast<screens::play::PlayView *>(host->playView());
    ASSERT_NE(play, nullptr);
    // A fatal failure inside the helper ends only the helper; the macro makes it end this test
    // too.
    ASSERT_NO_FATAL_FAILURE(playToTheEndByKeys(play, session));
    ASSERT_EVENTUALLY(store.dailiesSolved(earlier) == std::set<Difficulty> { Difficulty::medium });

    // An empty path leaves the play screen and returns to the calendar.
    screen.router().setPath({});
    archive::DayCell *cell = screen.cell(earlier);
    EXPECT_EQ(cell->state().solved, std::set<Difficulty> { Difficulty::medium });
    EXPECT_EQ(archive::cellBackground(cell->state()), archive::CellBackground::lightFill);
    // One day with a solve, no full set, and no streak, since the 9th was solved on the 15th.
    EXPECT_EQ(screen.figureTexts(),
        (QStringList { QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0") }));
    EXPECT_TRUE(cell->accessibleName().endsWith(QStringLiteral(", 1 of 3 solved")));

    // From here the solved daily does not open again.
    QTest::mouseClick(cell, Qt::LeftButton);
    ASSERT_NE(screen.daySheet(), nullptr);
    EXPECT_FALSE(screen.daySheet()->row(Difficulty::medium)->isEnabled());
    // Calling the view directly goes round the disabled row and shows that openDaily() itself
    // refuses a solved daily.
    screen.openDaily(earlier, Difficulty::medium);
    EXPECT_FALSE(screen.router().isLoading());
    EXPECT_TRUE(screen.router().path().isEmpty());
}

TEST_F(ArchiveViewTest, ARowWhileAnotherDailyLoadsOnlyDismissesTheSheet)
{
    // Holding the puzzle of the 8th keeps the router loading until the release below, so the
    // second choice surely falls within the load.
    gate.hold("2026-01-08");
    ArchiveView &screen = show();
    screen.openDaily(Day(2026, 1, 8), Difficulty::easy);
    ASSERT_TRUE(screen.router().isLoading());
    QTest::mouseClick(screen.cell(Day(2026, 1, 9)), Qt::LeftButton);
    ASSERT_NE(screen.daySheet(), nullptr);
    // The row is enabled and closes the sheet, but its daily is neither loaded nor queued behind
    // the first.
    QTest::mouseClick(screen.daySheet()->row(Difficulty::hard), Qt::LeftButton);
    EXPECT_FALSE(screen.chosen().has_value());
    gate.release();
    ASSERT_EVENTUALLY(!screen.router().isLoading());
    // Exactly one game was pushed, and it is the easy daily of the 8th, the first one asked for.
    ASSERT_EQ(screen.router().path().size(), 1);
    EXPECT_EQ(screen.router().path().front().id,
        game::PuzzleSeed::id(PuzzleKind::daily(Day(2026, 1, 8)), Difficulty::easy));
}

} // namespace
