/*
 * Checks which time zone is chosen when the system one cannot be used, and that days still advance
 * with the result. The table hands usableTimeZone() an invalid zone and a TZ text directly, while
 * later tests set the real variable through TzGuard and read it back through systemTimeZone() and
 * Calendar::current(). The last test skips that choice and puts an invalid zone into the calendar
 * itself.
 */
#include "core/calendar.h"
#include "core/day.h"
#include "core/streak.h"

#include "printers.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <ctime>

using namespace core;

namespace {

struct ZoneCase
{
    const char *name;
    const char *tz;
    const char *expected; // the zone id chosen when the system zone is not valid
};

void PrintTo(const ZoneCase &row, std::ostream *out)
{
    *out << row.name;
}

class UsableTimeZone : public ::testing::TestWithParam<ZoneCase>
{
};

// Sets TZ for the life of the guard, as a user's environment would.
class TzGuard
{
public:
    // The old value is saved in the initialisers, before the body overwrites it.
    explicit TzGuard(const char *value)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", value);
        // The C library keeps its own copy of the zone settings, so it has to be told to read TZ
        // again.
        tzset();
    }
    ~TzGuard()
    {
        // An unset variable and an empty one both read as an empty array, so m_had decides whether
        // to restore or remove it.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

Day day(const char *text)
{
    return Day::fromText(QString::fromLatin1(text)).value();
}

} // namespace

TEST_P(UsableTimeZone, FallsBackToTheNamedZoneElseUtc)
{
    // A default QTimeZone is invalid, which forces the choice onto the TZ text.
    const QTimeZone zone = usableTimeZone(QTimeZone(), GetParam().tz);
    ASSERT_TRUE(zone.isValid());
    EXPECT_EQ(zone.id(), QByteArray(GetParam().expected));
}

// A leading colon and the zoneinfo folder are dropped, so ":/usr/share/zoneinfo/Asia/Tokyo" gives
// "Asia/Tokyo". Unknown or empty names end in UTC, which keeps the result valid.
INSTANTIATE_TEST_SUITE_P(TzForms, UsableTimeZone,
    ::testing::Values(ZoneCase { "glibcFileForm", ":/usr/share/zoneinfo/Asia/Tokyo", "Asia/Tokyo" },
        ZoneCase { "pathWithoutColon", "/usr/share/zoneinfo/Europe/Paris", "Europe/Paris" },
        ZoneCase { "colonName", ":America/New_York", "America/New_York" },
        ZoneCase { "unknownName", "Nowhere/Land", "UTC" },
        ZoneCase { "unknownFile", ":/usr/share/zoneinfo/Nowhere/Land", "UTC" },
        ZoneCase { "unset", "", "UTC" }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UsableTimeZoneSystem, AValidSystemZoneIsKept)
{
    const QTimeZone paris("Europe/Paris");
    // The TZ text names another zone on purpose: it must not override a valid one.
    EXPECT_EQ(usableTimeZone(paris, ":/usr/share/zoneinfo/Asia/Tokyo"), paris);
}

TEST(UsableTimeZoneSystem, TheGlibcFileFormGivesItsZoneAndARealDay)
{
    // The guard has to outlive the calls below, as they depend on the variable while it is set.
    const TzGuard tz(":/usr/share/zoneinfo/Asia/Tokyo");
    const QTimeZone zone = systemTimeZone();
    ASSERT_TRUE(zone.isValid());
    EXPECT_EQ(zone.id(), QByteArrayLiteral("Asia/Tokyo"));
    const Calendar calendar = Calendar::current();
    EXPECT_EQ(calendar.timeZone, zone);
    const QDateTime instant
        = QDateTime::fromString(QStringLiteral("2026-03-01T20:00:00Z"), Qt::ISODate);
    EXPECT_EQ(Day(instant, calendar), day("2026-03-02")); // 05:00 the next morning in Tokyo
    EXPECT_NE(Day::today(calendar), Day());
}

TEST(UsableTimeZoneSystem, AnUnknownZoneNameCountsInUtc)
{
    const TzGuard tz("Nowhere/Land");
    const Calendar calendar = Calendar::current();
    ASSERT_TRUE(calendar.timeZone.isValid());
    EXPECT_NE(Day::today(calendar), Day());
    EXPECT_EQ(day("2026-01-01").adding(-1, calendar), day("2025-12-31"));
}

// A calendar handed an invalid zone still moves from day to day, so streaks end.
TEST(UsableTimeZoneSystem, StreaksAndDayArithmeticEndWithAnInvalidZone)
{
    Calendar calendar;
    calendar.timeZone = QTimeZone();
    const QSet<Day> solved { day("2026-01-01"), day("2025-12-31"), day("2025-12-29") };
    // January 1 and December 31 are neighbours and December 30 is missing, so both counts stop at
    // 2.
    EXPECT_EQ(Streak::current(solved, day("2026-01-01"), calendar), 2);
    EXPECT_EQ(Streak::longest(solved, calendar), 2);
    EXPECT_EQ(day("2026-01-01").days(day("2026-01-31"), calendar), 30);
    EXPECT_NE(Day::today(calendar), Day());
}
