#pragma once

#include "core/day.h"

#include <QSet>

namespace core::Streak {

// Consecutive days in the set ending today, or yesterday while today is not in it yet. Days after
// today do not count. 0 for an empty set.
int current(
    const QSet<Day> &days, const Day &today, const Calendar &calendar = Calendar::current());
// The longest run of consecutive days in the set; 0 for an empty set.
int longest(const QSet<Day> &days, const Calendar &calendar = Calendar::current());

} // namespace core::Streak
