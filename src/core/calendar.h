#pragma once

#include <QLocale>
#include <QTimeZone>

namespace core {

// What day arithmetic and month grids depend on: the Gregorian calendar in a time zone, the
// weekday that starts a week and the locale that names weekdays.
struct Calendar
{
    QTimeZone timeZone = QTimeZone::systemTimeZone();
    // 1 = Sunday, 2 = Monday, ... 7 = Saturday.
    int firstWeekday = 1;
    QLocale locale;

    // The user's settings: the system time zone and the first weekday of the default locale.
    static Calendar current();
    // Sunday-first weekday number (1 = Sunday ... 7 = Saturday) of a Qt::DayOfWeek (1 = Monday).
    static constexpr int weekdayNumber(int qtDayOfWeek) { return qtDayOfWeek % 7 + 1; }
};

} // namespace core
