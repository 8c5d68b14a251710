#include "core/streak.h"

#include <algorithm>

namespace core::Streak {

int current(const QSet<Day> &days, const Day &today, const Calendar &calendar)
{
    if (days.isEmpty())
        return 0;
    Day cursor = days.contains(today) ? today : today.adding(-1, calendar);
    // Each step must reach a new day of the set: a calendar that cannot move (or a day it cannot
    // place) ends the count instead of spinning on one day.
    int count = 0;
    while (days.contains(cursor) && count < days.size()) {
        ++count;
        const Day earlier = cursor.adding(-1, calendar);
        if (earlier == cursor)
            break;
        cursor = earlier;
    }
    return count;
}

int longest(const QSet<Day> &days, const Calendar &calendar)
{
    if (days.isEmpty())
        return 0;
    QList<Day> sorted(days.begin(), days.end());
    std::sort(sorted.begin(), sorted.end());
    int run = 1;
    int best = 1;
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        if (sorted[i] == sorted[i - 1].adding(1, calendar)) {
            best = std::max(best, ++run);
        } else {
            run = 1;
        }
    }
    return best;
}

} // namespace core::Streak
