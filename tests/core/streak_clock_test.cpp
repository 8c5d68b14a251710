/*
 * Checks streak counts and duration texts through value tables. Each streak row lists dates as
 * text, which day() and days() turn into the set that Streak takes, next to the count expected
 * back; clock rows pair a number of seconds with its text. The current streak is measured against
 * a fixed day, so no result depends on the date of the run.
 */
#include "core/clock.h"
#include "core/streak.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// The text must be a readable date, because the parsed value is taken here without a check.
Day day(const char *text)
{
    return Day::fromText(QString::fromLatin1(text)).value();
}

// Rows may list dates in any order, as the set drops order and duplicates.
QSet<Day> days(const std::vector<const char *> &texts)
{
    QSet<Day> set;
    for (const char *text : texts)
        set.insert(day(text));
    return set;
}

struct StreakCase
{
    const char *name;
    std::vector<const char *> solved;
    int expected;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name when a
// row fails.
void PrintTo(const StreakCase &row, std::ostream *out)
{
    *out << row.name;
}

class CurrentStreak : public ::testing::TestWithParam<StreakCase>
{
};

// Has its own fixture although the row type is the same: a table is bound to a fixture, so sharing
// one would run both tests on both tables.
class LongestStreak : public ::testing::TestWithParam<StreakCase>
{
};

// GoogleTest needs these names to be unique within a table and free of spaces and punctuation.
std::string caseName(const ::testing::TestParamInfo<StreakCase> &info)
{
    return info.param.name;
}

struct ClockCase
{
    const char *name;
    double seconds;
    const char *text;
};

void PrintTo(const ClockCase &row, std::ostream *out)
{
    *out << row.name;
}

class ClockFormat : public ::testing::TestWithParam<ClockCase>
{
};

} // namespace

// Today is 2026-01-01 in every row.
TEST_P(CurrentStreak, CountsBackFromTodayOrYesterday)
{
    EXPECT_EQ(Streak::current(days(GetParam().solved), day("2026-01-01")), GetParam().expected);
}

// With neither today nor yesterday solved the streak is 0, so 2025-12-30 alone counts nothing. A
// missing 2025-12-31 stops the count at 1, and a future day neither starts nor lengthens a run.
INSTANTIATE_TEST_SUITE_P(Sets, CurrentStreak,
    ::testing::Values(StreakCase { "today", { "2026-01-01" }, 1 },
        StreakCase { "yesterdayOnly", { "2025-12-31" }, 1 },
        StreakCase { "threeAcrossTheYearEnd", { "2026-01-01", "2025-12-31", "2025-12-30" }, 3 },
        StreakCase { "dayBeforeYesterday", { "2025-12-30" }, 0 },
        StreakCase { "gapAfterToday", { "2026-01-01", "2025-12-30" }, 1 },
        StreakCase { "empty", {}, 0 }, StreakCase { "tomorrowOnly", { "2026-01-02" }, 0 },
        StreakCase { "tomorrowIgnored", { "2026-01-02", "2026-01-01" }, 1 }),
    caseName);

TEST_P(LongestStreak, FindsTheLongestRun)
{
    EXPECT_EQ(Streak::longest(days(GetParam().solved)), GetParam().expected);
}

// February 28 and March 1 are neighbours in 2025 but not in 2024, where the 29th makes the run 3.
// The last row is out of order and holds runs of 2 and 3.
INSTANTIATE_TEST_SUITE_P(Sets, LongestStreak,
    ::testing::Values(StreakCase { "gap", { "2026-01-01", "2026-01-02", "2026-01-04" }, 2 },
        StreakCase { "single", { "2026-01-01" }, 1 }, StreakCase { "empty", {}, 0 },
        StreakCase { "leapDay", { "2024-02-28", "2024-02-29", "2024-03-01" }, 3 },
        StreakCase { "noLeapDay", { "2025-02-28", "2025-03-01" }, 2 },
        StreakCase { "laterRunLonger",
            { "2025-12-30", "2026-01-05", "2026-01-06", "2026-01-07", "2025-12-31" }, 3 }),
    caseName);

TEST_P(ClockFormat, FormatsMinutesThenHours)
{
    EXPECT_EQ(Clock::format(GetParam().seconds), QString::fromLatin1(GetParam().text));
}

// Fractions are cut, not rounded: 3599.999 stays 59:59 and never shows as an hour. Hours have no
// upper wrap, so 360000 / 3600 gives 100. Negative, non-finite and huge values give 0:00; they
// have to be caught before a conversion to an integer, which C++ leaves undefined for values out
// of range.
INSTANTIATE_TEST_SUITE_P(Times, ClockFormat,
    ::testing::Values(ClockCase { "zero", 0, "0:00" }, ClockCase { "truncated", 59.9, "0:59" },
        ClockCase { "minute", 65, "1:05" }, ClockCase { "justBelowAnHour", 3599.99, "59:59" },
        ClockCase { "thousandthBelowAnHour", 3599.999, "59:59" },
        ClockCase { "hour", 3600, "1:00:00" }, ClockCase { "hourMinuteSecond", 3661, "1:01:01" },
        ClockCase { "hundredHours", 360000, "100:00:00" }, ClockCase { "negative", -30, "0:00" },
        ClockCase { "smallNegative", -0.5, "0:00" },
        ClockCase { "notANumber", std::nan(""), "0:00" },
        ClockCase { "infinite", HUGE_VAL, "0:00" }, ClockCase { "beyond64Bits", 1e300, "0:00" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Clock, SpokenNamesOnlyTheUnitsThatAreNotZero)
{
    // 3725 is 3600 + 2 * 60 + 5.
    EXPECT_EQ(Clock::spoken(3725), QStringLiteral("1 hour, 2 minutes, 5 seconds"));
    EXPECT_EQ(Clock::spoken(120), QStringLiteral("2 minutes"));
    EXPECT_EQ(Clock::spoken(3600), QStringLiteral("1 hour"));
    EXPECT_EQ(Clock::spoken(61), QStringLiteral("1 minute, 1 second"));
    // When every unit is zero the seconds are still named, so the text is never empty.
    EXPECT_EQ(Clock::spoken(0.9), QStringLiteral("0 seconds"));
    EXPECT_EQ(Clock::spoken(-5), QStringLiteral("0 seconds"));
}
