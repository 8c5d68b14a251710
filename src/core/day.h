#pragma once

#include "core/calendar.h"
#include "core/json_codec.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <compare>
#include <functional>
#include <optional>

namespace core {

// A calendar day. The fields are not checked: 2024-13-45 is carried as written, and only the
// calendar operations interpret it (leniently: month 13 of 2024 is January 2025).
struct Day
{
    qint64 year = 1970;
    qint64 month = 1; // 1 to 12 for a real day
    qint64 day = 1; // 1 to 31 for a real day

    Day() = default;
    Day(qint64 year, qint64 month, qint64 day)
        : year(year)
        , month(month)
        , day(day)
    { }
    // The day on which the instant falls in the calendar's time zone.
    Day(const QDateTime &instant, const Calendar &calendar);

    // The pieces between "-" that are whole numbers (an optional "+" and ASCII digits within 64
    // bits); anything else is skipped. Absent unless exactly three remain: year, month, day.
    static std::optional<Day> fromText(QStringView text);
    static Day today(const Calendar &calendar = Calendar::current());

    // Whether the fields name a day of the Gregorian calendar, from year 1 to year 1,000,000:
    // 2028-02-29 does, 2026-02-30, 2026-13-01 and 0000-01-01 do not.
    bool isCalendarDay() const;

    // "%04d-%02d-%02d": the key of dailies, records, streaks and leaderboards.
    QString text() const;
    QString id() const { return text(); }
    QString key() const { return text(); }
    QString description() const { return text(); }

    // 12:00 of the day in the calendar's time zone (the current instant when the day has no date).
    QDateTime date(const Calendar &calendar) const;
    // Calendar days later (earlier when negative), counted from noon.
    Day adding(qint64 days, const Calendar &calendar) const;
    // Whole days from this day to other; positive when other is later.
    qint64 days(const Day &until, const Calendar &calendar) const;

    // Weekday, day and month in full ("Monday, January 5" in American English).
    QString longTitle(const QLocale &locale = QLocale()) const;
    // Day and abbreviated month ("Jan 5").
    QString shortTitle(const QLocale &locale = QLocale()) const;
    // Day, abbreviated month and year ("Jan 5, 2026").
    QString abbreviatedTitle(const QLocale &locale = QLocale()) const;

    bool operator==(const Day &) const = default;
    // Ordered by text form, which is calendar order for years of four digits.
    std::strong_ordering operator<=>(const Day &other) const;
};

inline size_t qHash(const Day &day, size_t seed = 0)
{
    return qHashMulti(seed, day.year, day.month, day.day);
}

// A month of the calendar, for the archive's month grid.
struct Month
{
    qint64 year = 1970;
    qint64 month = 1;

    Month() = default;
    Month(qint64 year, qint64 month)
        : year(year)
        , month(month)
    { }
    explicit Month(const Day &day)
        : year(day.year)
        , month(day.month)
    { }

    Day first() const { return Day(year, month, 1); }
    Month adding(qint64 months) const;
    // Month name in full and year ("January 2026").
    QString title(const QLocale &locale = QLocale()) const;
    // Rows of exactly seven cells, the first column being the calendar's first weekday; empty
    // cells before day 1 and after the last day.
    QList<QList<std::optional<Day>>> weeks(const Calendar &calendar) const;
    // Seven one-letter weekday names in the order of the columns of weeks().
    static QStringList weekdaySymbols(const Calendar &calendar);

    auto operator<=>(const Month &) const = default;
};

inline size_t qHash(const Month &month, size_t seed = 0)
{
    return qHashMulti(seed, month.year, month.month);
}

// A bare string holding the text form; a string that does not parse fails with "Bad day <text>".
template <> struct JsonCodec<Day>
{
    static QJsonValue encode(const Day &day) { return day.text(); }
    static Day decode(const QJsonValue &json);
};

} // namespace core

template <> struct std::hash<core::Day>
{
    std::size_t operator()(const core::Day &day) const noexcept { return core::qHash(day); }
};
