/*
 * Carries days and months as plain numbers and resolves them to real dates only when arithmetic, a
 * title or a month grid needs one. Day::date is the centre of this: it reads the fields leniently
 * and gives noon in the calendar's zone, and adding, days, the titles and Month::weeks all start
 * from it. A day that cannot be resolved becomes the current instant there, so those callers go on
 * with today instead of failing. Titles are built from the locale's own long format, cut down to
 * the wanted fields.
 */
#include "core/day.h"

#include <QDate>

#include <limits>

namespace core {

namespace {

// The years either side of year 0 that the calendar operations reach.
constexpr qint64 bound = 1'000'000;

// The Gregorian date of fields that may lie outside their ranges (month 13 is January of the next
// year, day 0 the last day of the month before). Absent beyond what QDate can hold.
std::optional<QDate> lenientDate(qint64 year, qint64 month, qint64 day)
{
    // These limits also keep the int casts below in range: month - 1 stays within about twelve
    // million.
    if (year < -bound || year > bound || month < -12 * bound || month > 12 * bound
        || day < -400 * bound || day > 400 * bound)
        return std::nullopt;
    // Starting from January 1 means addMonths never has to shorten a day to fit a month.
    // 2024-13-45 goes to 2025-01-01, then 44 days on to 2025-02-14.
    const QDate date = QDate(int(year), 1, 1).addMonths(int(month - 1)).addDays(day - 1);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<qint64> wholeNumber(QStringView piece)
{
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (QChar ch : piece) {
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        const int digit = ch.unicode() - u'0';
        // Tested before multiplying, because signed overflow is undefined; a number too large for
        // 64 bits is refused, not wrapped.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// A date format of the locale cut down to some of its fields, keeping the locale's order and
// punctuation: "dddd, MMMM d, yyyy" without the year is "dddd, MMMM d".
enum class Field { none, weekday, day, month, year };

struct Piece
{
    Field field = Field::none;
    QString text; // the separator's text, quotes included
};

// Cuts a format into fields and the text between them. Neighbouring separator characters and
// quoted text merge into one piece, so two separators never stand side by side, which titleFormat
// relies on when it removes a field with one neighbour.
QList<Piece> splitFormat(const QString &format)
{
    QList<Piece> pieces;
    auto separator = [&]() -> QString & {
        if (pieces.isEmpty() || pieces.last().field != Field::none)
            pieces.append(Piece {});
        return pieces.last().text;
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar ch = format.at(i);
        // Quoted text is copied whole so that its letters are not taken for fields, as the d in "d
        // 'de' MMMM". An unclosed quote runs to the end.
        if (ch == u'\'') {
            qsizetype end = format.indexOf(u'\'', i + 1);
            end = end < 0 ? format.size() : end + 1;
            separator() += format.mid(i, end - i);
            i = end;
        } else if (ch == u'd' || ch == u'M' || ch == u'y') {
            qsizetype end = i;
            while (end < format.size() && format.at(end) == ch)
                ++end;
            Field field = ch == u'M' ? Field::month : ch == u'y' ? Field::year : Field::day;
            // One or two d's are the day number, three or more the weekday name.
            if (ch == u'd' && end - i >= 3)
                field = Field::weekday;
            pieces.append(Piece { field, {} });
            i = end;
        } else {
            separator() += ch;
            ++i;
        }
    }
    return pieces;
}

// Keeping day and month of "dddd, MMMM d, yyyy" first drops "dddd, ", then the year with the ", "
// before it, leaving "MMMM d", or "MMM d" with shortMonth.
QString titleFormat(const QLocale &locale, const QList<Field> &keep, bool shortMonth)
{
    QList<Piece> pieces = splitFormat(locale.dateFormat(QLocale::LongFormat));
    for (qsizetype i = 0; i < pieces.size();) {
        if (pieces[i].field == Field::none || keep.contains(pieces[i].field)) {
            ++i;
            continue;
        }
        // A dropped field takes the separator after it, or before it when it ends the format.
        const bool after = i + 1 < pieces.size() && pieces[i + 1].field == Field::none;
        const bool before = !after && i > 0 && pieces[i - 1].field == Field::none;
        pieces.remove(before ? i - 1 : i, after || before ? 2 : 1);
        // Two pieces went, one of them before i, so the index steps back to avoid skipping a
        // piece.
        if (before)
            --i;
    }
    // Separators can still be left at the ends: dropping the year from "d MMMM yyyy 'x'" takes the
    // quoted text with it but leaves the space after the month.
    while (!pieces.isEmpty() && pieces.first().field == Field::none)
        pieces.removeFirst();
    while (!pieces.isEmpty() && pieces.last().field == Field::none)
        pieces.removeLast();
    QString format;
    // Fields are written in fixed widths, whatever the locale used: "dd" becomes "d" and "yy"
    // becomes "yyyy".
    for (const Piece &piece : std::as_const(pieces)) {
        switch (piece.field) {
        case Field::none:
            format += piece.text;
            break;
        case Field::weekday:
            format += QStringLiteral("dddd");
            break;
        case Field::day:
            format += QStringLiteral("d");
            break;
        case Field::month:
            format += shortMonth ? QStringLiteral("MMM") : QStringLiteral("MMMM");
            break;
        case Field::year:
            format += QStringLiteral("yyyy");
            break;
        }
    }
    return format;
}

QString title(const Day &day, const QLocale &locale, const QList<Field> &keep, bool shortMonth)
{
    const QDate date = day.date(Calendar::current()).date();
    return locale.toString(date, titleFormat(locale, keep, shortMonth));
}

} // namespace

Day::Day(const QDateTime &instant, const Calendar &calendar)
{
    const QDate date = instant.toTimeZone(calendar.zone()).date();
    // An invalid instant leaves the default fields, 1970-01-01.
    if (!date.isValid())
        return;
    year = date.year();
    month = date.month();
    day = date.day();
}

std::optional<Day> Day::fromText(QStringView text)
{
    QList<qint64> numbers;
    // The hyphen is always a separator, so no piece can be negative: "-2026-1-5" reads as
    // 2026-01-05.
    for (QStringView piece : text.split(u'-', Qt::SkipEmptyParts)) {
        if (const auto number = wholeNumber(piece))
            numbers.append(*number);
    }
    if (numbers.size() != 3)
        return std::nullopt;
    return Day(numbers[0], numbers[1], numbers[2]);
}

Day Day::today(const Calendar &calendar)
{
    return Day(QDateTime::currentDateTimeUtc(), calendar);
}

bool Day::isCalendarDay() const
{
    // Checked before the casts to int, which could otherwise turn a huge number into a
    // valid-looking one.
    if (year < 1 || year > bound || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    return QDate::isValid(int(year), int(month), int(day));
}

QString Day::text() const
{
    return QString::asprintf("%04lld-%02lld-%02lld", year, month, day);
}

QDateTime Day::date(const Calendar &calendar) const
{
    if (const auto date = lenientDate(year, month, day)) {
        // Noon keeps clear of clock changes around midnight, which can make 00:00 a time that does
        // not exist on that day.
        const QDateTime noon(*date, QTime(12, 0), calendar.zone());
        if (noon.isValid())
            return noon;
    }
    return QDateTime::currentDateTimeUtc().toTimeZone(calendar.zone());
}

// The result is a resolved date even when this day is not: adding 0 to 2024-13-45 gives
// 2025-02-14.
Day Day::adding(qint64 days, const Calendar &calendar) const
{
    QDateTime moved = date(calendar).addDays(days);
    if (!moved.isValid())
        moved = QDateTime::currentDateTimeUtc();
    return Day(moved, calendar);
}

qint64 Day::days(const Day &until, const Calendar &calendar) const
{
    // Dates are compared, not elapsed hours, so a day of 23 or 25 hours still counts as one.
    const QDate from = date(calendar).toTimeZone(calendar.zone()).date();
    const QDate to = until.date(calendar).toTimeZone(calendar.zone()).date();
    if (!from.isValid() || !to.isValid())
        return 0;
    return from.daysTo(to);
}

QString Day::longTitle(const QLocale &locale) const
{
    // The list only says which fields stay; their order comes from the locale.
    return title(*this, locale, { Field::weekday, Field::day, Field::month }, false);
}

QString Day::shortTitle(const QLocale &locale) const
{
    return title(*this, locale, { Field::day, Field::month }, true);
}

QString Day::abbreviatedTitle(const QLocale &locale) const
{
    return title(*this, locale, { Field::day, Field::month, Field::year }, true);
}

std::strong_ordering Day::operator<=>(const Day &other) const
{
    // Text order departs from calendar order past four digits: "10000-01-01" sorts before
    // "2026-01-01".
    return text().compare(other.text()) <=> 0;
}

Month Month::adding(qint64 months) const
{
    // Counts months from year 0, so year ends need no special case: January 2026 less one month is
    // 24311, which splits into 2025 and month 12. The split needs a total of zero or more, as
    // division truncates toward zero.
    const qint64 total = year * 12 + (month - 1) + months;
    return Month(total / 12, total % 12 + 1);
}

QString Month::title(const QLocale &locale) const
{
    // Qualified because the member function title hides the free one.
    return core::title(first(), locale, { Field::month, Field::year }, false);
}

QList<QList<std::optional<Day>>> Month::weeks(const Calendar &calendar) const
{
    const QDate firstDate = first().date(calendar).toTimeZone(calendar.zone()).date();
    const int firstWeekday = Calendar::weekdayNumber(firstDate.dayOfWeek());
    // Adding 7 keeps the remainder from going negative. January 2026 starts on a Thursday (5);
    // with Monday (2) first, 3 empty cells lead, and 31 days plus 1 closing cell make five rows.
    const int leading = (firstWeekday - calendar.firstWeekday + 7) % 7;
    const int dayCount = firstDate.isValid() ? firstDate.daysInMonth() : 30;

    QList<std::optional<Day>> cells(leading);
    // The cells carry this month's own fields, even if the layout came from a month outside 1 to
    // 12.
    for (int d = 1; d <= dayCount; ++d)
        cells.append(Day(year, month, d));
    while (cells.size() % 7 != 0)
        cells.append(std::nullopt);

    QList<QList<std::optional<Day>>> rows;
    for (qsizetype i = 0; i < cells.size(); i += 7)
        rows.append(cells.mid(i, 7));
    return rows;
}

QStringList Month::weekdaySymbols(const Calendar &calendar)
{
    QStringList symbols;
    for (int i = 0; i < 7; ++i) {
        // With Monday first (2) this runs 1 to 6 and then 0; Qt numbers Sunday 7, hence the
        // mapping below.
        const int sundayBased = (calendar.firstWeekday - 1 + i) % 7; // 0 = Sunday
        const int qtDay = sundayBased == 0 ? 7 : sundayBased;
        symbols.append(calendar.locale.standaloneDayName(qtDay, QLocale::NarrowFormat));
    }
    return symbols;
}

Day JsonCodec<Day>::decode(const QJsonValue &json)
{
    const QString text = stringValue(json);
    if (const auto day = Day::fromText(text))
        return *day;
    // Only the shape is checked here: "2024-13-45" decodes, and isCalendarDay is the test for a
    // real date.
    throw DecodeError(QStringLiteral("Bad day ") + text);
}

} // namespace core
