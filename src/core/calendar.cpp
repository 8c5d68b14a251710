#include "core/calendar.h"

namespace core {

Calendar Calendar::current()
{
    Calendar calendar;
    calendar.firstWeekday = weekdayNumber(calendar.locale.firstDayOfWeek());
    return calendar;
}

} // namespace core
