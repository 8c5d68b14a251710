/*
 * Checks how a stored WidgetSnapshot reads at a later moment: resolved() carries the streak, the
 * week and the daily states over the days elapsed, and the next daily and tap link follow from the
 * states. snapshotOf() builds the common starting point, and the moment and calendar are passed
 * in, so those results do not depend on the clock. The rest covers the JSON form, the sample
 * snapshot, saving that keeps nothing, and the shared haptics switch.
 */
#include "core/haptics.h"
#include "core/widget_snapshot.h"

#include "printers.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

using Item = WidgetSnapshot::DailyItem;
using State = Item::State;

// Matches the UTC times made by at(), so an hour given there is the hour the calendar sees.
Calendar utc()
{
    Calendar calendar;
    calendar.timeZone = QTimeZone::utc();
    return calendar;
}

QDateTime at(int day, int hour)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::UTC);
}

WidgetSnapshot snapshotOf(const char *dayKey, bool doneToday, int streak)
{
    WidgetSnapshot snapshot;
    snapshot.dayKey = QString::fromLatin1(dayKey);
    snapshot.currentStreak = streak;
    snapshot.longestStreak = 9;
    snapshot.doneToday = doneToday;
    // The week runs from oldest to newest: its last entry is the stored day itself and must agree
    // with doneToday.
    snapshot.weekDone = { false, true, true, true, true, true, doneToday };
    // One daily in each state, so that resetting and choosing the next one both show.
    snapshot.dailies
        = { { QStringLiteral("easy"), QStringLiteral("Easy"), State::solved, 100, 1.0 },
              { QStringLiteral("medium"), QStringLiteral("Medium"), State::fresh, std::nullopt, 0 },
              { QStringLiteral("hard"), QStringLiteral("Hard"), State::playing, 40, 0.25 } };
    snapshot.updatedAt = at(9, 20);
    return snapshot;
}

} // namespace

TEST(WidgetSnapshot, YesterdaysSnapshotMovesOnADay)
{
    const WidgetSnapshot snapshot = snapshotOf("2026-03-09", true, 5);
    const auto morning = snapshot.resolved(at(10, 9), utc());
    EXPECT_EQ(morning.day, Day(2026, 3, 10));
    EXPECT_EQ(morning.daysElapsed, 1);
    // The stored day was done, so the streak survives into the next day, which is still open.
    EXPECT_EQ(morning.effectiveStreak, 5);
    EXPECT_FALSE(morning.effectiveDoneToday);
    // The week moves left by one and gains a false: the leading false drops out and the new last
    // entry is today.
    EXPECT_EQ(
        morning.effectiveWeekDone, (QList<bool> { true, true, true, true, true, true, false }));
    ASSERT_EQ(morning.effectiveDailies.size(), 3);
    // Solved and playing states belong to the day before, so they start again while the titles
    // stay.
    for (const Item &item : morning.effectiveDailies)
        EXPECT_EQ(item.state, State::fresh);
    EXPECT_EQ(morning.effectiveDailies[1].title, QStringLiteral("Medium"));
    EXPECT_FALSE(morning.isEveningNudge);
    EXPECT_EQ(morning.tapURL(), QUrl(QStringLiteral("tavo://daily/easy")));
    // The same unfinished day asks for a nudge at 18:00 but not at 9:00.
    EXPECT_TRUE(snapshot.resolved(at(10, 18), utc()).isEveningNudge);

    // Here the stored day itself was missed, so one day later the streak is already 0.
    EXPECT_EQ(snapshotOf("2026-03-09", false, 5).resolved(at(10, 9), utc()).effectiveStreak, 0);
    const auto twoDays = snapshot.resolved(at(11, 9), utc());
    EXPECT_EQ(twoDays.effectiveStreak, 0);
    EXPECT_EQ(
        twoDays.effectiveWeekDone, (QList<bool> { true, true, true, true, true, false, false }));
    // Ten days have passed, more than the week holds, so the shift must stop at seven entries.
    EXPECT_EQ(snapshot.resolved(at(19, 9), utc()).effectiveWeekDone, QList<bool>(7, false));
}

TEST(WidgetSnapshot, TodayTomorrowOrUnreadableDaysAreTakenAsStored)
{
    // The moment is March 10, so these keys are today, a day ahead and unreadable text. None may
    // give a negative or invented number of elapsed days.
    for (const char *key : { "2026-03-10", "2026-03-11", "not a day" }) {
        const WidgetSnapshot snapshot = snapshotOf(key, false, 3);
        const auto resolved = snapshot.resolved(at(10, 19), utc());
        EXPECT_EQ(resolved.daysElapsed, 0) << key;
        EXPECT_EQ(resolved.effectiveStreak, 3);
        EXPECT_EQ(resolved.effectiveDailies, snapshot.dailies);
        EXPECT_TRUE(resolved.isEveningNudge);
    }
}

TEST(WidgetSnapshot, WeeksAreBroughtToSevenDays)
{
    WidgetSnapshot snapshot = snapshotOf("2026-03-10", true, 1);
    snapshot.weekDone = { true, true, true, true, true };
    // A short week is filled with false at the front, which keeps the last entry on the stored
    // day.
    EXPECT_EQ(snapshot.resolved(at(10, 9), utc()).effectiveWeekDone,
        (QList<bool> { false, false, true, true, true, true, true }));
    // A long week loses its oldest entries: the two leading false values go and seven true ones
    // stay.
    snapshot.weekDone = { false, false, true, true, true, true, true, true, true };
    EXPECT_EQ(snapshot.resolved(at(10, 9), utc()).effectiveWeekDone, QList<bool>(7, true));
}

TEST(WidgetSnapshot, NextDailyAndLink)
{
    WidgetSnapshot snapshot = snapshotOf("2026-03-10", true, 1);
    EXPECT_EQ(snapshot.nextDailyID(), QStringLiteral("hard")); // playing before fresh
    snapshot.dailies[1].state = State::solved;
    EXPECT_EQ(
        snapshot.resolved(at(10, 9), utc()).tapURL(), QUrl(QStringLiteral("tavo://daily/hard")));
    snapshot.dailies[2].state = State::solved;
    EXPECT_EQ(snapshot.solvedTodayCount(), 3);
    // With everything solved the next daily falls back to the first, but the link opens the streak
    // instead of a finished daily.
    EXPECT_EQ(snapshot.nextDailyID(), QStringLiteral("easy"));
    EXPECT_EQ(snapshot.resolved(at(10, 9), utc()).tapURL(), QUrl(QStringLiteral("tavo://streak")));
}

TEST(WidgetSnapshot, JsonRoundTripAndStrictness)
{
    const WidgetSnapshot snapshot = snapshotOf("2026-03-09", true, 5);
    const QJsonObject json = toJson(snapshot).toObject();
    // The second daily has no seconds, and the key is left out rather than written as null.
    EXPECT_FALSE(json.value(QStringLiteral("dailies"))
                     .toArray()
                     .at(1)
                     .toObject()
                     .contains(QStringLiteral("seconds")));
    EXPECT_EQ(fromJson<WidgetSnapshot>(parseJson(encodeJson(json))), snapshot);

    // Each broken object starts as a copy of json, so removing the date here does not affect the
    // bad state case below.
    QJsonObject noDate = json;
    noDate.remove(QStringLiteral("updatedAt"));
    EXPECT_THROW(fromJson<WidgetSnapshot>(noDate), DecodeError);
    QJsonObject badState = json;
    QJsonArray dailies = json.value(QStringLiteral("dailies")).toArray();
    // Qt's JSON accessors return copies, so the changed daily must be put back into the array, and
    // the array into the object.
    QJsonObject first = dailies.at(0).toObject();
    first.insert(QStringLiteral("state"), QStringLiteral("done"));
    dailies[0] = first;
    badState.insert(QStringLiteral("dailies"), dailies);
    EXPECT_THROW(fromJson<WidgetSnapshot>(badState), DecodeError);
}

TEST(WidgetSnapshot, PlaceholderAndInertSharing)
{
    const WidgetSnapshot sample = WidgetSnapshot::placeholder();
    EXPECT_EQ(sample.dayKey, Day::today().text());
    EXPECT_EQ(sample.currentStreak, 7);
    EXPECT_EQ(sample.dailies[1].progress, 0.55);
    EXPECT_EQ(sample.dailies[2].seconds, std::nullopt);
    EXPECT_EQ(sample.nextDailyID(), QStringLiteral("medium"));
    EXPECT_EQ(sample.tint, Tint::tangerine);
    EXPECT_EQ(sample.style, BoardStyle::clean);
    EXPECT_TRUE(WidgetSnapshot::appGroupID().startsWith(QStringLiteral("group.")));
    // Saving is accepted without effect: a load straight afterwards still finds nothing.
    WidgetSnapshot::save(sample);
    EXPECT_FALSE(WidgetSnapshot::load());
}

TEST(Haptics, TheSwitchIsOnUntilSetAndPlayingNeverFails)
{
    // There is one instance for the whole process, so the test must turn the switch back on before
    // it ends.
    Haptics &haptics = Haptics::shared();
    EXPECT_TRUE(haptics.isEnabled());
    haptics.setEnabled(false);
    EXPECT_FALSE(Haptics::shared().isEnabled());
    haptics.prepare();
    // Relies on the events being numbered from 0 without gaps and on toggle being the last; an
    // event added after it would not be played.
    for (int event = 0; event <= int(Haptics::Event::toggle); ++event)
        haptics.play(Haptics::Event(event));
    haptics.setEnabled(true);
    EXPECT_TRUE(Haptics::shared().isEnabled());
}
