/*
 * Formats two short texts, a count of a total and the current calendar's day of an instant, and
 * keeps no state.
 */
#include "screens/me/me_texts.h"

#include "core/day.h"

namespace me {

QString countOfText(qint64 count, qint64 total)
{
    return QString::number(count) + QStringLiteral(" of ") + QString::number(total);
}

QString abbreviatedDate(const QDateTime &instant, const QLocale &locale)
{
    return core::Day(instant, core::Calendar::current()).abbreviatedTitle(locale);
}

} // namespace me
