/*
 * Pins down how calendar days and months are parsed, ordered, moved, stored as JSON and titled.
 * Parsing is lenient and keeps out-of-range fields as written, while the arithmetic goes through a
 * Calendar that resolves them, so the tests treat reading a day and its being a real calendar day
 * as separate questions. Most tests build days with the day() helper and pass a calendar from
 * utcCalendar(), changing its time zone or first weekday where that matters. Locale and zone are
 * set explicitly so that results do not depend on the machine.
 */
#include "core/day.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

// Weekdays count from 1 for Sunday, so 2 puts Monday first in the month tests.
Calendar utcCalendar(int firstWeekday = 1)
{
    Calendar calendar;
    calendar.timeZone = QTimeZone::utc();
    calendar.firstWeekday = firstWeekday;
    calendar.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    return calendar;
}

// value() throws when the text gives no day, so a mistyped literal fails the test instead of
// yielding a made-up day.
Day day(const char *text)
{
    return Day::fromText(QString::fromLatin1(text)).value();
}

struct ParseCase
{
    const char *name;
    const char *text;
    const char *expected; // nullptr: no day
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const ParseCase &row, std::ostream *out)
{
    *out << row.name;
}

class DayParse : public ::testing::TestWithParam<ParseCase>
{
};

} // namespace

TEST_P(DayParse, ReadsThreeWholeNumbers)
{
    const auto parsed = Day::fromText(QString::fromLatin1(GetParam().text));
    if (GetParam().expected)
        EXPECT_EQ(parsed.value().text(), QString::fromLatin1(GetParam().expected));
    else
        EXPECT_FALSE(parsed.has_value()) << parsed->text().toStdString();
}

// The rows fit one rule: split at dashes, drop pieces that are not whole numbers, and accept
// exactly three that remain. "2026-x-01-05" loses x and leaves 2026, 1 and 5; "2026-+-01" loses
// the lone plus and leaves only two. A number too large for an integer is dropped like a word, and
// spaces around a number spoil it.
INSTANTIATE_TEST_SUITE_P(Texts, DayParse,
    ::testing::Values(ParseCase { "plain", "2026-01-05", "2026-01-05" },
        ParseCase { "unpadded", "2026-1-5", "2026-01-05" },
        ParseCase { "doubledDash", "2026--01-05", "2026-01-05" },
        ParseCase { "leadingDash", "-2026-01-05", "2026-01-05" },
        ParseCase { "skippedWord", "2026-x-01-05", "2026-01-05" },
        ParseCase { "plusSign", "+2026-+1-05", "2026-01-05" },
        ParseCase { "outOfRangeKept", "2024-13-45", "2024-13-45" },
        ParseCase { "overflowSkipped", "2026-99999999999999999999-01-05", "2026-01-05" },
        ParseCase { "empty", "", nullptr }, ParseCase { "loneDash", "-", nullptr },
        ParseCase { "twoNumbers", "2026-01", nullptr },
        ParseCase { "fourNumbers", "2026-01-05-07", nullptr },
        ParseCase { "spaces", "2026 - 01 - 05", nullptr },
        ParseCase { "lonePlus", "2026-+-01", nullptr }, ParseCase { "word", "tomorrow", nullptr }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Day, TextFormPadsEachField)
{
    EXPECT_EQ(Day(5, 3, 9).text(), QStringLiteral("0005-03-09"));
    // Parsing does not normalise: month 13 and day 45 stay in the fields until a calendar
    // operation resolves them.
    const Day odd = day("2024-13-45");
    EXPECT_EQ(odd.month, 13);
    EXPECT_EQ(odd.day, 45);
    EXPECT_EQ(odd.key(), odd.description());
}

// The lenient case resolves the month first: month 13 of 2024 is January 2025, and its day 45 is
// 14 days past the 31st, hence February 14.
TEST(Day, AddingCrossesMonthAndYearEndsAndLeapDays)
{
    const Calendar calendar = utcCalendar();
    EXPECT_EQ(day("2024-02-28").adding(1, calendar), day("2024-02-29"));
    EXPECT_EQ(day("2024-12-31").adding(1, calendar), day("2025-01-01"));
    EXPECT_EQ(day("2025-03-01").adding(-1, calendar), day("2025-02-28"));
    // The span holds February 29, 2024, so a full year back takes 366 days; 365 would stop at
    // March 2, 2023.
    EXPECT_EQ(day("2024-03-01").adding(-366, calendar), day("2023-03-01"));
    // Out-of-range fields are read leniently, as the calendar does.
    EXPECT_EQ(day("2024-13-45").adding(0, calendar), day("2025-02-14"));
}

// A calendar day is one the calendar operations take as it is written, up to the last year they
// reach.
TEST(Day, CalendarDaysAreTheDaysTheCalendarHolds)
{
    const Calendar calendar = utcCalendar();
    // Adding zero days must leave a calendar day unchanged. The last row is the upper limit, and
    // the list below starts failing one day later, at 1000001-01-01.
    for (const char *text :
        { "2028-02-29", "2024-02-29", "2026-12-31", "0001-01-01", "1000000-12-31" }) {
        EXPECT_TRUE(day(text).isCalendarDay()) << text;
        EXPECT_EQ(day(text).adding(0, calendar), day(text)) << text;
    }
    // 2100 is no leap year, being divisible by 100 but not by 400. 4294967297 is 2^32 + 1, which
    // cut to 32 bits would become 1 and pass as a valid year or month.
    for (const char *text : { "2026-02-30", "2026-13-45", "0000-00-00", "2025-02-29", "2100-02-29",
             "0000-01-01", "2026-04-31", "2026-00-10", "2026-01-00", "2026-01-32", "1000001-01-01",
             "4294967297-1-1", "2026-4294967297-1" })
        EXPECT_FALSE(day(text).isCalendarDay()) << text;
}

TEST(Day, CountsWholeDaysAcrossDaylightSavingChanges)
{
    const Calendar utc = utcCalendar();
    EXPECT_EQ(day("2026-01-01").days(day("2026-01-31"), utc), 30);
    EXPECT_EQ(day("2026-01-31").days(day("2026-01-01"), utc), -30);
    Calendar berlin = utc;
    // Berlin's clocks change on March 29 and October 25, 2026. From midnight on March 28 to
    // midnight on March 30 is only 47 hours, so dividing elapsed time by 24 would count one day
    // instead of two.
    berlin.timeZone = QTimeZone("Europe/Berlin");
    // A system without time zone data gives an invalid zone, which would make the checks below
    // meaningless.
    ASSERT_TRUE(berlin.timeZone.isValid());
    EXPECT_EQ(day("2026-03-28").days(day("2026-03-30"), berlin), 2);
    EXPECT_EQ(day("2026-10-24").adding(2, berlin), day("2026-10-26"));
    // A day stands for noon in its zone, well away from the hour skipped that night.
    EXPECT_EQ(day("2026-03-29").date(berlin).time(), QTime(12, 0));
}

TEST(Day, DayOfAnInstantFollowsTheTimeZone)
{
    // Tokyo is nine hours ahead, so this instant is already 08:30 on January 6 there.
    const QDateTime instant(QDate(2026, 1, 5), QTime(23, 30), Qt::UTC);
    Calendar tokyo = utcCalendar();
    tokyo.timeZone = QTimeZone("Asia/Tokyo");
    EXPECT_EQ(Day(instant, utcCalendar()), day("2026-01-05"));
    EXPECT_EQ(Day(instant, tokyo), day("2026-01-06"));
}

// Zero padding makes text order agree with date order for four-digit years: "2026-01-09" sorts
// before "2026-01-10", where unpadded 9 would sort after 10.
TEST(Day, EqualityUsesAllFieldsAndOrderFollowsTheText)
{
    EXPECT_EQ(Day(2026, 1, 5), day("2026-1-5"));
    EXPECT_NE(Day(2026, 1, 5), Day(2026, 1, 6));
    EXPECT_LT(day("2025-12-31"), day("2026-01-01"));
    EXPECT_LT(day("2026-01-09"), day("2026-01-10"));
    EXPECT_LT(Day(10000, 1, 1), Day(2000, 1, 1)); // a five-digit year sorts by its text
}

TEST(Day, JsonIsTheBareTextAndBadTextFailsWithItsDescription)
{
    EXPECT_EQ(encodeJson(toJson(day("2026-01-05"))), QByteArray("\"2026-01-05\""));
    EXPECT_EQ(fromJson<Day>(parseJson("\"2026-1-5\"")), day("2026-01-05"));
    // The exception is caught by hand because its description is checked too, and that must quote
    // the text as it was given.
    try {
        fromJson<Day>(parseJson("\"2026-02\""));
        FAIL();
    } catch (const DecodeError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("Bad day 2026-02"));
    }
    EXPECT_THROW(fromJson<Day>(parseJson("{\"year\":2026}")), DecodeError);
    EXPECT_THROW(fromJson<Day>(parseJson("20260105")), DecodeError);
}

TEST(Day, TitlesFollowTheLocale)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(day("2026-01-05").longTitle(us), QStringLiteral("Monday, January 5"));
    EXPECT_EQ(day("2026-01-05").shortTitle(us), QStringLiteral("Jan 5"));
    EXPECT_EQ(day("2026-03-05").abbreviatedTitle(us), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(Month(2026, 1).title(us), QStringLiteral("January 2026"));
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(day("2026-01-05").longTitle(german), QStringLiteral("Montag, 5. Januar"));
    EXPECT_EQ(Month(2026, 1).title(german), QStringLiteral("Januar 2026"));
}

TEST(Month, AddingCarriesAcrossYears)
{
    EXPECT_EQ(Month(2025, 12).adding(1), Month(2026, 1));
    EXPECT_EQ(Month(2026, 1).adding(-1), Month(2025, 12));
    // Twelve months back from January 2026 is January 2025, and one more is December 2024.
    EXPECT_EQ(Month(2026, 1).adding(-13), Month(2024, 12));
    EXPECT_LT(Month(2025, 12), Month(2026, 1));
    EXPECT_EQ(Month(day("2026-03-17")).first(), day("2026-03-01"));
}

TEST(Month, WeeksStartOnTheFirstWeekday)
{
    // March 2026 begins on a Sunday: with Monday first there are six leading blanks and six rows.
    const auto march = Month(2026, 3).weeks(utcCalendar(2));
    // Six blanks and 31 days need 37 cells, more than five rows hold. The size is asserted because
    // the checks below index into the rows.
    ASSERT_EQ(march.size(), 6);
    for (const auto &row : march)
        EXPECT_EQ(row.size(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(march[0][i].has_value());
    EXPECT_EQ(march[0][6], day("2026-03-01"));
    // Day 31 sits at cell 6 + 30 = 36, which is row 5, column 1; the cells after it stay empty.
    EXPECT_EQ(march[5][1], day("2026-03-31"));
    EXPECT_FALSE(march[5][2].has_value());

    // With Sunday first the same month has no leading blank.
    EXPECT_EQ(Month(2026, 3).weeks(utcCalendar(1))[0][0], day("2026-03-01"));
    // February 2026 (28 days) starts on a Sunday: exactly four full rows.
    const auto february = Month(2026, 2).weeks(utcCalendar(1));
    ASSERT_EQ(february.size(), 4);
    EXPECT_EQ(february[3][6], day("2026-02-28"));
    // February 2024 starts on a Thursday, so four blanks precede it and day 29 lands at cell 32:
    // row 4, column 4.
    EXPECT_EQ(Month(2024, 2).weeks(utcCalendar(1)).back()[4], day("2024-02-29"));
}

// The symbols must rotate with the same first weekday as weeks(), or the headings would stand over
// the wrong columns.
TEST(Month, WeekdaySymbolsMatchTheColumns)
{
    const QStringList sundayFirst = Month::weekdaySymbols(utcCalendar(1));
    EXPECT_EQ(sundayFirst.join(QString()), QStringLiteral("SMTWTFS"));
    const QStringList mondayFirst = Month::weekdaySymbols(utcCalendar(2));
    EXPECT_EQ(mondayFirst.join(QString()), QStringLiteral("MTWTFSS"));
}
