/*
 * Pins down the archive's rules as plain functions of days, months, themes and solved sets, with
 * no store and no calendar screen. Tables of named cases cover the choices where one condition
 * outranks another, and single tests cover limits, counts, texts and colours. The swipe threshold
 * is tested twice: swipeStep judges one finished distance, while CardSwipe gathers scroll deltas
 * and signals once they add up past that distance. Most cases sit on a boundary, so a change from
 * "past" to "at least" shows up here.
 */
#include "screens/archive/archive_rules.h"
#include "screens/archive/card_swipe.h"

#include "ui/theme.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace archive;
using core::Day;
using core::Month;
using engine::Difficulty;

// A full set: each of the three difficulties solved. The background and statistics tests below
// rest on exactly this content.
const Solved all { Difficulty::easy, Difficulty::medium, Difficulty::hard };

// Fixed to UTC, a week starting on day 1 and US English, so the month counts below do not depend
// on the settings of the machine.
core::Calendar usCalendar()
{
    core::Calendar calendar;
    calendar.timeZone = QTimeZone::utc();
    calendar.firstWeekday = 1;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

// One dot of one day. The state lists the solved set, the started set and whether the day is
// today; its last flag is true in every row here.
struct DotCase
{
    const char *name;
    DayState state;
    Difficulty difficulty;
    DotFill fill;
};

class DotFills : public testing::TestWithParam<DotCase>
{
};

TEST_P(DotFills, FirstMatchWins)
{
    EXPECT_EQ(dotFill(GetParam().state, GetParam().difficulty), GetParam().fill);
}

// The order is full set, solved, started, empty. With easy solved and medium started, the medium
// dot is started and the hard one empty. When easy is in both sets, its dot counts as solved.
INSTANTIATE_TEST_SUITE_P(Archive, DotFills,
    testing::Values(DotCase { "fullSetOutranksSolved", { all, {}, false, true }, Difficulty::easy,
                        DotFill::onFullSet },
        DotCase { "fullSetOnToday", { all, {}, true, true }, Difficulty::hard, DotFill::onFullSet },
        DotCase { "solvedOutranksStarted",
            { { Difficulty::easy }, { Difficulty::easy }, false, true }, Difficulty::easy,
            DotFill::solved },
        DotCase { "started", { { Difficulty::easy }, { Difficulty::medium }, false, true },
            Difficulty::medium, DotFill::started },
        DotCase { "untouched", { { Difficulty::easy }, { Difficulty::medium }, false, true },
            Difficulty::hard, DotFill::empty }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArchiveDots, ColoursFollowTheTheme)
{
    const ui::Theme theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean);
    EXPECT_EQ(dotColor(theme, DotFill::solved), theme.palette.accent);
    EXPECT_EQ(dotColor(theme, DotFill::empty), theme.palette.hairline);
    // A started dot is the accent at 0.4 of its own alpha. The tolerance leaves room for rounding:
    // alpha kept in 8 bits moves in steps of 1/255, about 0.004.
    EXPECT_NEAR(
        dotColor(theme, DotFill::started).alphaF(), theme.palette.accent.alphaF() * 0.4, 0.01);
    // rgb() reports an opaque colour whatever the alpha, so this compares the ink alone and the
    // next check takes the alpha.
    EXPECT_EQ(dotColor(theme, DotFill::onFullSet).rgb(), theme.palette.accentInk.rgb());
    EXPECT_NEAR(dotColor(theme, DotFill::onFullSet).alphaF(), 0.85, 0.01);
}

struct BackgroundCase
{
    const char *name;
    Solved solved;
    bool isToday;
    CellBackground background;
};

class CellBackgrounds : public testing::TestWithParam<BackgroundCase>
{
};

TEST_P(CellBackgrounds, FirstMatchWins)
{
    // Nothing is started in these states: the background is decided by the solved set and today
    // alone.
    const DayState state { GetParam().solved, {}, GetParam().isToday, true };
    EXPECT_EQ(cellBackground(state), GetParam().background);
}

// A full set comes first, then today, then any solve at all. One solve therefore gives a past day
// the light fill but leaves today with its outline.
INSTANTIATE_TEST_SUITE_P(Archive, CellBackgrounds,
    testing::Values(
        BackgroundCase { "fullSetFillWinsOverTodaysOutline", all, true, CellBackground::fill },
        BackgroundCase { "fullSet", all, false, CellBackground::fill },
        BackgroundCase { "todayWithoutSolves", {}, true, CellBackground::outline },
        BackgroundCase { "todayWithOneSolveKeepsTheOutline", { Difficulty::hard }, true,
            CellBackground::outline },
        BackgroundCase { "pastWithoutSolves", {}, false, CellBackground::none },
        BackgroundCase {
            "pastWithOneSolve", { Difficulty::medium }, false, CellBackground::lightFill },
        BackgroundCase { "pastWithTwoSolves", { Difficulty::easy, Difficulty::hard }, false,
            CellBackground::lightFill }),
    [](const auto &info) { return std::string(info.param.name); });

// A negative dx is a movement to the left and leads to the later month, step 1; a positive one
// leads back, step -1.
struct SwipeCase
{
    const char *name;
    double dx;
    bool mayMoveBack;
    bool mayMoveForward;
    int step;
};

class Swipes : public testing::TestWithParam<SwipeCase>
{
};

TEST_P(Swipes, StepOnlyPastFortyPointsWithinTheLimits)
{
    EXPECT_EQ(swipeStep(GetParam().dx, GetParam().mayMoveBack, GetParam().mayMoveForward),
        GetParam().step);
}

// Forty itself is not enough in either direction, and 41 is. The long swipes of 200 show that a
// closed limit wins over any distance.
INSTANTIATE_TEST_SUITE_P(Archive, Swipes,
    testing::Values(SwipeCase { "leftForty", -40, true, true, 0 },
        SwipeCase { "leftFortyOne", -41, true, true, 1 },
        SwipeCase { "rightForty", 40, true, true, 0 },
        SwipeCase { "rightFortyOne", 41, true, true, -1 },
        SwipeCase { "leftInTodaysMonth", -200, true, false, 0 },
        SwipeCase { "rightInTheFirstMonth", 200, false, true, 0 },
        SwipeCase { "still", 0, true, true, 0 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArchiveLimits, MonthsFromJanuary2024UpToTodaysMonth)
{
    EXPECT_FALSE(canMoveBack(Month(2024, 1)));
    EXPECT_TRUE(canMoveBack(Month(2024, 2)));
    EXPECT_FALSE(canMoveBack(Month(2023, 6))); // a today before the archive
    EXPECT_TRUE(canMoveForward(Month(2025, 12), Day(2026, 1, 1)));
    EXPECT_FALSE(canMoveForward(Month(2026, 1), Day(2026, 1, 31)));
    // Today's month is closed forwards even when it lies before the archive's first month, so such
    // a month has no way out on either side.
    EXPECT_FALSE(canMoveForward(Month(2023, 6), Day(2023, 6, 10)));

    // Both ends of the playable range belong to it: the archive's first day and today.
    EXPECT_TRUE(isPlayable(Day(2024, 1, 1), Day(2026, 1, 15)));
    EXPECT_TRUE(isPlayable(Day(2026, 1, 15), Day(2026, 1, 15)));
    EXPECT_FALSE(isPlayable(Day(2026, 1, 16), Day(2026, 1, 15)));
    EXPECT_FALSE(isPlayable(Day(2023, 12, 31), Day(2026, 1, 15)));
}

TEST(ArchiveStats, CountOnlyPlayableDaysOfTheMonth)
{
    const core::Calendar calendar = usCalendar();
    // The 3rd and the 20th are full sets. The 20th is also a multiple of five, so it has to be
    // matched before the test below.
    const auto solvedOn = [](const Day &day) -> Solved {
        if (day.day == 3 || day.day == 20)
            return all;
        if (day.day % 5 == 0)
            return { Difficulty::easy };
        return {};
    };
    // Up to the 15th: the 3rd (full), 5th, 10th and 15th (today); the 20th lies ahead.
    EXPECT_EQ(
        monthStats(Month(2026, 1), Day(2026, 1, 15), calendar, solvedOn), (MonthStats { 4, 1 }));
    // December is wholly past, so nothing is cut off: the 3rd, 5th, 10th, 15th, 20th, 25th and
    // 30th make 7 days with a solve, and the 3rd and 20th make 2 full sets.
    EXPECT_EQ(
        monthStats(Month(2025, 12), Day(2026, 1, 15), calendar, solvedOn), (MonthStats { 7, 2 }));
    // A today before the archive began: nothing is playable.
    EXPECT_EQ(
        monthStats(Month(2023, 6), Day(2023, 6, 28), calendar, solvedOn), (MonthStats { 0, 0 }));
}

TEST(ArchiveFollowing, TheMonthFollowsTodayOnlyFromTodaysMonth)
{
    // The arguments are the month shown, the old today and the new one. January moves on to
    // February because it was the old today's month; November, chosen by the user, stays put.
    EXPECT_EQ(followedMonth(Month(2026, 1), Day(2026, 1, 31), Day(2026, 2, 1)), Month(2026, 2));
    EXPECT_EQ(followedMonth(Month(2025, 11), Day(2026, 1, 31), Day(2026, 2, 1)), Month(2025, 11));
    EXPECT_EQ(followedMonth(Month(2026, 1), Day(2026, 1, 30), Day(2026, 1, 31)), Month(2026, 1));
}

TEST(ArchiveTexts, AccessibleNameSubtitleAndRowMarks)
{
    const Day day(2026, 1, 5);
    EXPECT_EQ(dayCellAccessibleName(day, 0), day.longTitle() + QStringLiteral(", 0 of 3 solved"));
    EXPECT_EQ(dayCellAccessibleName(day, 3), day.longTitle() + QStringLiteral(", 3 of 3 solved"));
    EXPECT_EQ(daySheetSubtitle(day, day), QStringLiteral("Today’s dailies"));
    EXPECT_EQ(daySheetSubtitle(day, Day(2026, 1, 6)),
        QStringLiteral("Archive solves don’t extend your streak"));

    EXPECT_EQ(game::PuzzleStatus::fresh().state, game::PuzzleStatus::State::fresh);
    EXPECT_EQ(rowMarkText(game::PuzzleStatus::fresh()), QStringLiteral("Play"));
    // A game with time on its clock shows it even with no cell filled.
    EXPECT_EQ(game::PuzzleStatus::playing(0, 65).state, game::PuzzleStatus::State::playing);
    // The clock is kept in seconds and shown as minutes and two-digit seconds: 65 gives 1:05, and
    // 245 below gives 4:05.
    EXPECT_EQ(rowMarkText(game::PuzzleStatus::playing(0, 65)), QStringLiteral("1:05"));
    EXPECT_EQ(game::PuzzleStatus::solved(245).state, game::PuzzleStatus::State::solved);
    EXPECT_EQ(rowMarkText(game::PuzzleStatus::solved(245)), QStringLiteral("4:05"));
}

TEST(ArchiveScroll, AWheelStepsPerNotchAndATouchpadGestureOnce)
{
    // The second argument of scroll() marks a touchpad gesture and the third its end. Without the
    // gesture mark, the sum starts again after each step.
    QWidget area;
    CardSwipe swipe(&area);
    QSignalSpy swiped(&swipe, &CardSwipe::swiped);
    // A tilt wheel: every notch (60 points here) is a step of its own.
    swipe.scroll(60, false, false);
    swipe.scroll(60, false, false);
    ASSERT_EQ(swiped.count(), 2);
    EXPECT_GT(swiped.at(0).at(0).toPointF().x(), 40);
    // A high-resolution wheel: small deltas add up.
    for (int i = 0; i < 5; ++i)
        swipe.scroll(-10, false, false);
    // Five deltas of -10 make -50, and only the fifth passes forty. Anything left from the notches
    // of +60 would have kept the sum from getting there.
    EXPECT_EQ(swiped.count(), 3);
    EXPECT_LT(swiped.at(2).at(0).toPointF().x(), -40);
    // A touchpad gesture of 300 points turns one month, and the next gesture another.
    for (int i = 0; i < 30; ++i)
        swipe.scroll(10, true, false);
    // The end carries no movement. It allows the next gesture a step of its own, which its fifth
    // delta of 10 then earns.
    swipe.scroll(0, true, true);
    EXPECT_EQ(swiped.count(), 4);
    for (int i = 0; i < 5; ++i)
        swipe.scroll(10, true, false);
    EXPECT_EQ(swiped.count(), 5);
    // A short gesture does nothing, and leaves nothing behind for the next.
    swipe.scroll(0, true, true);
    swipe.scroll(30, true, false);
    swipe.scroll(0, true, true);
    // Had the first 30 been kept, this would bring the sum to 60 and cause a step.
    swipe.scroll(30, true, false);
    swipe.scroll(0, true, true);
    EXPECT_EQ(swiped.count(), 5);
}

} // namespace
