#pragma once

#include "core/choices.h"
#include "core/day.h"
#include "core/json_codec.h"

#include <QDateTime>
#include <QList>
#include <QUrl>

namespace core {

// A summary of the player's day for a glanceable view outside the window. Nothing on this
// platform shows one: save() does nothing and load() gives nothing.
struct WidgetSnapshot
{
    struct DailyItem
    {
        class State
        {
        public:
            enum Value : std::uint8_t { fresh, playing, solved };

            constexpr State() = default;
            constexpr State(Value value)
                : m_value(value)
            { }
            constexpr operator Value() const { return m_value; }

            static constexpr std::array<State, 3> allCases() { return { fresh, playing, solved }; }
            QString rawValue() const;

        private:
            Value m_value = fresh;
        };

        QString id; // "easy", "medium" or "hard"
        QString title; // "Easy", "Medium" or "Hard"
        State state;
        std::optional<qint64> seconds; // solve time when solved, time so far when playing
        double progress = 0; // 1 when solved; the share of open cells filled when playing

        bool operator==(const DailyItem &) const = default;
    };

    // The snapshot carried forward to a later moment.
    struct Resolved
    {
        Day day; // the day of that moment
        qint64 daysElapsed = 0; // from the snapshot's day, never below 0
        int effectiveStreak = 0;
        bool effectiveDoneToday = false;
        QList<bool> effectiveWeekDone; // seven days ending with day, oldest first
        QList<DailyItem> effectiveDailies;
        bool isEveningNudge = false; // from 18:00 while the day is not done

        int effectiveSolvedToday() const;
        QString nextDailyID() const;
        // "tavo://streak" once all three dailies are solved, else "tavo://daily/<next daily>".
        QUrl tapURL() const;
        bool operator==(const Resolved &) const = default;
    };

    QString dayKey; // Day text form
    int currentStreak = 0;
    int longestStreak = 0;
    bool doneToday = false;
    QList<bool> weekDone; // seven days ending with the day, oldest first
    QList<DailyItem> dailies; // easy, medium, hard
    int totalSolved = 0;
    Tint tint;
    BoardStyle style;
    QDateTime updatedAt;

    int solvedTodayCount() const;
    // The first daily in play, else the first fresh one, else "easy".
    QString nextDailyID() const;
    Resolved resolved(const QDateTime &at, const Calendar &calendar) const;

    // A sample: today, streak 7 of 14, easy solved, medium in play, hard fresh.
    static WidgetSnapshot placeholder();
    static QString appGroupID();
    static std::optional<WidgetSnapshot> load() { return std::nullopt; }
    static void save(const WidgetSnapshot &) { }

    bool operator==(const WidgetSnapshot &) const = default;
};

// Every key required except "seconds" (left out when absent; missing or null reads as absent).
template <> struct JsonCodec<WidgetSnapshot::DailyItem>
{
    static QJsonValue encode(const WidgetSnapshot::DailyItem &item);
    static WidgetSnapshot::DailyItem decode(const QJsonValue &json);
};

template <> struct JsonCodec<WidgetSnapshot>
{
    static QJsonValue encode(const WidgetSnapshot &snapshot);
    static WidgetSnapshot decode(const QJsonValue &json);
};

} // namespace core
