#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace me {

// "7 of 24": a count of a total, both as whole numbers.
QString countOfText(qint64 count, qint64 total);

// The day of an instant in the local calendar as the locale writes it with an abbreviated month
// and the year ("Mar 5, 2026" in American English).
QString abbreviatedDate(const QDateTime &instant, const QLocale &locale = QLocale());

} // namespace me
