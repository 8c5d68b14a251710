#include "core/calendar.h"

#include <QtGlobal>

namespace core {

namespace {

// The zone id in a TZ value: "Asia/Tokyo" from "Asia/Tokyo", ":Asia/Tokyo" or a path with a
// "zoneinfo/" folder in it.
QByteArray zoneName(QByteArray tz)
{
    if (tz.startsWith(':'))
        tz.remove(0, 1);
    const QByteArray folder = "zoneinfo/";
    if (const qsizetype at = tz.lastIndexOf(folder); at >= 0)
        tz.remove(0, at + folder.size());
    return tz;
}

} // namespace

QTimeZone usableTimeZone(const QTimeZone &system, const QByteArray &tz)
{
    if (system.isValid())
        return system;
    const QByteArray name = zoneName(tz);
    if (!name.isEmpty() && QTimeZone::isTimeZoneIdAvailable(name)) {
        const QTimeZone named(name);
        if (named.isValid())
            return named;
    }
    return QTimeZone::utc();
}

QTimeZone systemTimeZone()
{
    return usableTimeZone(QTimeZone::systemTimeZone(), qgetenv("TZ"));
}

Calendar Calendar::current()
{
    Calendar calendar;
    calendar.firstWeekday = weekdayNumber(calendar.locale.firstDayOfWeek());
    return calendar;
}

} // namespace core
