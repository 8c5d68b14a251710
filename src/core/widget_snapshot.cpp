/*
 * Carries a stored summary of the player's day forward to a later moment, and converts that
 * summary to and from JSON. resolved() compares the snapshot's day with the one asked about: with
 * no day elapsed the stored values pass through, while on a later day the streak, week and dailies
 * are worked out as if nothing had been played since. The resolved result then picks the next
 * daily and the link to open, using the same list helpers as the snapshot itself.
 */
#include "core/widget_snapshot.h"

#include "engine/difficulty.h"

#include <algorithm>

namespace core {

namespace {

using DailyItem = WidgetSnapshot::DailyItem;
using State = DailyItem::State;

// The application's identifier, of which the shared group's is formed.
const char *const bundleIdentifier = "app.tavo.Tavo";

QString nextDaily(const QList<DailyItem> &dailies)
{
    // One pass over the list for each state, so a daily in play wins over a fresh one standing
    // earlier: easy fresh, medium solved and hard playing gives the id of hard.
    for (const State wanted : { State::playing, State::fresh }) {
        const auto found = std::find_if(dailies.begin(), dailies.end(),
            [&](const DailyItem &item) { return item.state == wanted; });
        if (found != dailies.end())
            return found->id;
    }
    // Reached when every daily is solved or the list is empty.
    return QStringLiteral("easy");
}

int solvedCount(const QList<DailyItem> &dailies)
{
    return int(std::count_if(dailies.begin(), dailies.end(),
        [](const DailyItem &item) { return item.state == State::solved; }));
}

// Exactly seven entries: the last seven, or false entries in front of a shorter list.
QList<bool> weekOfSeven(const QList<bool> &week)
{
    if (week.size() >= 7)
        return week.last(7);
    // Padding goes in front so that the newest day stays last: three entries get four false ones
    // before them.
    return QList<bool>(7 - week.size(), false) + week;
}

QList<DailyItem> freshDailies()
{
    // The items follow the order of allCases(), easy first; placeholder() relies on this when it
    // fills items 0 and 1.
    QList<DailyItem> items;
    for (const engine::Difficulty difficulty : engine::Difficulty::allCases())
        items.append({ rawText(difficulty.rawValue()), rawText(difficulty.title()), State::fresh,
            std::nullopt, 0 });
    return items;
}

} // namespace

QString State::rawValue() const
{
    // Indexed by the enum value, so the texts must stay in the order in which the enum declares
    // its states.
    constexpr std::array<QStringView, 3> raw { u"fresh", u"playing", u"solved" };
    return raw[m_value].toString();
}

int WidgetSnapshot::Resolved::effectiveSolvedToday() const
{
    return solvedCount(effectiveDailies);
}

QString WidgetSnapshot::Resolved::nextDailyID() const
{
    return nextDaily(effectiveDailies);
}

QUrl WidgetSnapshot::Resolved::tapURL() const
{
    // resolved() clears effectiveDoneToday once a day has elapsed, so its results lead to the
    // streak only while daysElapsed is 0.
    if (effectiveDoneToday && effectiveSolvedToday() >= 3)
        return QUrl(QStringLiteral("tavo://streak"));
    return QUrl(QStringLiteral("tavo://daily/") + nextDailyID());
}

int WidgetSnapshot::solvedTodayCount() const
{
    return solvedCount(dailies);
}

QString WidgetSnapshot::nextDailyID() const
{
    return nextDaily(dailies);
}

WidgetSnapshot::Resolved WidgetSnapshot::resolved(
    const QDateTime &at, const Calendar &calendar) const
{
    Resolved result;
    result.day = Day(at, calendar);
    // Taken in the calendar's zone, whatever zone the given moment carries, so the evening limit
    // follows the calendar's local time.
    const int hour = at.toTimeZone(calendar.zone()).time().hour();
    // A day key that cannot be read counts as the day asked about, which gives 0 elapsed days and
    // keeps the stored values.
    const Day snapshotDay = Day::fromText(dayKey).value_or(result.day);
    // A snapshot dated after the asked day would give a negative count; it is held at 0 and
    // treated as current.
    result.daysElapsed = std::max<qint64>(0, snapshotDay.days(result.day, calendar));
    result.effectiveWeekDone = weekOfSeven(weekDone);
    if (result.daysElapsed == 0) {
        result.effectiveStreak = currentStreak;
        result.effectiveDoneToday = doneToday;
        result.effectiveDailies = dailies;
        result.isEveningNudge = !doneToday && hour >= 18;
        return result;
    }
    // The streak outlives one midnight only if the snapshot's day was done. With that day not
    // done, or two or more days elapsed, a whole day was missed and the streak is 0.
    result.effectiveStreak = result.daysElapsed == 1 && doneToday ? currentStreak : 0;
    result.effectiveDoneToday = false;
    // Capped at the length of the week, so that a long absence yields exactly seven false entries.
    const qsizetype shift = qsizetype(std::min<qint64>(result.daysElapsed, 7));
    // Moves the window forward: after 2 days the two oldest entries drop out and two false ones
    // join at the end, keeping seven in all.
    result.effectiveWeekDone = result.effectiveWeekDone.mid(shift) + QList<bool>(shift, false);
    result.effectiveDailies = freshDailies();
    result.isEveningNudge = hour >= 18;
    return result;
}

WidgetSnapshot WidgetSnapshot::placeholder()
{
    WidgetSnapshot sample;
    sample.dayKey = Day::today().text();
    sample.currentStreak = 7;
    sample.longestStreak = 14;
    sample.doneToday = true;
    // Seven done days agree with the streak of 7 set above.
    sample.weekDone = QList<bool>(7, true);
    sample.dailies = freshDailies();
    sample.dailies[0].state = State::solved;
    sample.dailies[0].seconds = 142;
    sample.dailies[0].progress = 1.0;
    sample.dailies[1].state = State::playing;
    sample.dailies[1].seconds = 215;
    sample.dailies[1].progress = 0.55;
    sample.totalSolved = 42;
    // Equality compares this field too, so samples made at different moments are not equal.
    sample.updatedAt = QDateTime::currentDateTimeUtc();
    return sample;
}

QString WidgetSnapshot::appGroupID()
{
    return QStringLiteral("group.") + QLatin1StringView(bundleIdentifier);
}

QJsonValue JsonCodec<DailyItem>::encode(const DailyItem &item)
{
    QJsonObject object {
        { QStringLiteral("id"), item.id },
        { QStringLiteral("title"), item.title },
        { QStringLiteral("state"), toJson(item.state) },
        { QStringLiteral("progress"), item.progress },
    };
    insertOptional(object, u"seconds", item.seconds);
    return object;
}

DailyItem JsonCodec<DailyItem>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // Filled by position, so the values must follow the declaration order of the fields: id,
    // title, state, seconds, progress.
    return { requireString(object, u"id"), requireString(object, u"title"),
        requireField<State>(object, u"state"), optionalInt64(object, u"seconds"),
        requireDouble(object, u"progress") };
}

QJsonValue JsonCodec<WidgetSnapshot>::encode(const WidgetSnapshot &snapshot)
{
    return QJsonObject {
        { QStringLiteral("dayKey"), snapshot.dayKey },
        { QStringLiteral("currentStreak"), snapshot.currentStreak },
        { QStringLiteral("longestStreak"), snapshot.longestStreak },
        { QStringLiteral("doneToday"), snapshot.doneToday },
        { QStringLiteral("weekDone"), toJson(snapshot.weekDone) },
        { QStringLiteral("dailies"), toJson(snapshot.dailies) },
        { QStringLiteral("totalSolved"), snapshot.totalSolved },
        { QStringLiteral("tint"), toJson(snapshot.tint) },
        { QStringLiteral("style"), toJson(snapshot.style) },
        { QStringLiteral("updatedAt"), dateJson(snapshot.updatedAt) },
    };
}

WidgetSnapshot JsonCodec<WidgetSnapshot>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    WidgetSnapshot snapshot;
    // The keys here must match those in encode() letter for letter; a renamed key also makes
    // snapshots stored earlier unreadable.
    snapshot.dayKey = requireString(object, u"dayKey");
    snapshot.currentStreak = requireInt(object, u"currentStreak");
    snapshot.longestStreak = requireInt(object, u"longestStreak");
    snapshot.doneToday = requireBool(object, u"doneToday");
    snapshot.weekDone = requireField<QList<bool>>(object, u"weekDone");
    snapshot.dailies = requireField<QList<DailyItem>>(object, u"dailies");
    snapshot.totalSolved = requireInt(object, u"totalSolved");
    snapshot.tint = requireField<Tint>(object, u"tint");
    snapshot.style = requireField<BoardStyle>(object, u"style");
    snapshot.updatedAt = requireDate(object, u"updatedAt");
    return snapshot;
}

} // namespace core
