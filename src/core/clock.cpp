/*
 * Formats a duration as clock digits or as words, after wholeSeconds has reduced it to a
 * non-negative whole number that both forms divide up.
 */
#include "core/clock.h"

#include <QStringList>

#include <cmath>

namespace core::Clock {

namespace {

// Whole seconds toward zero, 0 for anything negative or outside 64 bits.
qint64 wholeSeconds(double seconds)
{
    // The limit lies just below 2^63, so the cast that follows cannot overflow; NaN fails the
    // finite test.
    if (!std::isfinite(seconds) || seconds <= 0 || seconds >= 9.2e18)
        return 0;
    return qint64(seconds);
}

QString unit(qint64 count, const char *singular, const char *plural)
{
    return QString::number(count) + QLatin1Char(' ')
        + QLatin1StringView(count == 1 ? singular : plural);
}

} // namespace

QString format(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    // 3599.9 is cut to 3599 and gives "59:59"; 3600 gives "1:00:00".
    if (s < 3600)
        return QString::asprintf("%lld:%02lld", s / 60, s % 60);
    return QString::asprintf("%lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
}

QString spoken(double seconds)
{
    const qint64 s = wholeSeconds(seconds);
    QStringList parts;
    if (s / 3600 > 0)
        parts.append(unit(s / 3600, "hour", "hours"));
    if ((s % 3600) / 60 > 0)
        parts.append(unit((s % 3600) / 60, "minute", "minutes"));
    // With no hours or minutes the seconds are added even at zero, so the list is never empty.
    if (s % 60 > 0 || parts.isEmpty())
        parts.append(unit(s % 60, "second", "seconds"));
    return parts.join(QStringLiteral(", "));
}

} // namespace core::Clock
