#pragma once

#include <QString>

namespace core::Clock {

// Elapsed seconds as "m:ss" below an hour, "h:mm:ss" from an hour on (hours without limit).
// Fractions are dropped; negative, non-finite and out-of-range values show as 0:00.
QString format(double seconds);
// The same duration in words: "1 hour, 2 minutes, 5 seconds"; units that are zero are left out,
// and a zero duration reads "0 seconds".
QString spoken(double seconds);

} // namespace core::Clock
