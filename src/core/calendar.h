#pragma once

#include <QByteArray>
#include <QLocale>
#include <QTimeZone>

namespace core {

// The zone the system runs in. Qt cannot use every form of TZ (glibc's file form
// ":/usr/share/zoneinfo/Asia/Tokyo", an unknown name), and an invalid zone would put every
// instant on no day at all: then the zone named by the TZ file where Qt knows it, else UTC.
QTimeZone systemTimeZone();
// The same choice from its inputs: system when valid, else the zone tz names, else UTC.
QTimeZone usableTimeZone(const QTimeZone &system, const QByteArray &tz);

// What day arithmetic and month grids depend on: the Gregorian calendar in a time zone, the
// weekday that starts a week and the locale that names weekdays.
struct Calendar
{
    QTimeZone timeZone = systemTimeZone();
    // 1 = Sunday, 2 = Monday, ... 7 = Saturday.
    int firstWeekday = 1;
    QLocale locale;

    // The user's settings: the system time zone and the first weekday of the default locale.
    static Calendar current();
    // Sunday-first weekday number (1 = Sunday ... 7 = Saturday) of a Qt::DayOfWeek (1 = Monday).
    static constexpr int weekdayNumber(int qtDayOfWeek) { return qtDayOfWeek % 7 + 1; }
    // timeZone, or UTC when it is not valid.
    QTimeZone zone() const { return timeZone.isValid() ? timeZone : QTimeZone::utc(); }
};

} // namespace core
