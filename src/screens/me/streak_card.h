#pragma once

#include "core/calendar.h"
#include "core/day.h"
#include "ui/controls.h"

#include <QList>
#include <QSet>

namespace game {
class SudokuStore;
}

namespace me {

// One day of the streak strip.
struct StripDay
{
    core::Day day;
    bool solved = false; // a daily was solved on this day, on the day
    bool isToday = false;

    // Only an unsolved today is outlined.
    bool outlined() const { return isToday && !solved; }
    bool operator==(const StripDay &) const = default;
};

// The fourteen days ending today, oldest first.
QList<StripDay> streakStrip(const core::Day &today, const QSet<core::Day> &streakDays,
    const core::Calendar &calendar = core::Calendar::current());

// The day's weekday in its narrow form ("T").
QString weekdayLetter(
    const core::Day &day, const core::Calendar &calendar = core::Calendar::current());

// The daily streak: the current streak by a flame, the longest one, the last fourteen days with
// the streak's days filled, and how to keep it. Follows the store's records and day.
class StreakCard : public ui::Card
{
    Q_OBJECT
public:
    // store outlives the card.
    explicit StreakCard(game::SudokuStore &store, QWidget *parent = nullptr);

    int currentStreak() const { return m_current; }
    int longestStreak() const { return m_longest; }
    const QList<StripDay> &strip() const { return m_strip; }

private:
    // Takes the streaks and the strip from the store and repaints the parts showing them.
    void refresh();

    game::SudokuStore &m_store;
    QWidget *m_headerPart = nullptr;
    QWidget *m_stripPart = nullptr;
    int m_current = 0;
    int m_longest = 0;
    QList<StripDay> m_strip;
};

} // namespace me
