#pragma once

#include "core/calendar.h"
#include "core/day.h"
#include "engine/difficulty.h"
#include "game/sudoku_store.h"
#include "ui/kit/animation.h"

#include <QPointF>
#include <QString>

#include <functional>
#include <set>

namespace ui {
struct Theme;
}

namespace archive {

using Solved = std::set<engine::Difficulty>;

// The first day with a daily puzzle; its month is the earliest the calendar shows.
core::Day archiveStart();

// A day the calendar opens: from the archive's start up to today, both included.
bool isPlayable(const core::Day &day, const core::Day &today);
// Whether the shown month may step back (after January 2024) or forward (before today's month).
bool canMoveBack(const core::Month &month);
bool canMoveForward(const core::Month &month, const core::Day &today);

// The spring of a month change: quick, with hardly any overshoot.
inline constexpr ui::Spring monthSpring { 0.38, 0.88 };

// Points a drag or horizontal scroll must pass, either way, to change the month.
inline constexpr double swipeThreshold = 40;
// Points a press must travel before it counts as a drag rather than a tap.
inline constexpr double dragStart = 30;
// The month step of a finished drag by dx points: +1 past −40 (to the left) when the month may
// move forward, −1 past +40 when it may move back; 0 otherwise.
int swipeStep(double dx, bool mayMoveBack, bool mayMoveForward);

// The figures under a month; only its playable days count.
struct MonthStats
{
    int daysPlayed = 0; // days with at least one daily solved
    int fullSets = 0; // days with all three dailies solved
    bool operator==(const MonthStats &) const = default;
};
MonthStats monthStats(const core::Month &month, const core::Day &today,
    const core::Calendar &calendar, const std::function<Solved(const core::Day &)> &solvedOn);

// The shown month after today moved from previous to now: it follows the day only while the
// previous day's month is on show.
core::Month followedMonth(
    const core::Month &shown, const core::Day &previous, const core::Day &now);

// What a day cell shows, from the day's records and saved games.
struct DayState
{
    Solved solved;
    Solved started; // unfinished saved dailies
    bool isToday = false;
    bool enabled = false;

    bool isFullSet() const { return solved.size() >= 3; }
    bool operator==(const DayState &) const = default;
};

// A dot's fill, first match: a full set, then solved, then started, else none.
enum class DotFill { onFullSet, solved, started, empty };
DotFill dotFill(const DayState &state, engine::Difficulty difficulty);
QColor dotColor(const ui::Theme &theme, DotFill fill);

// The cell's background, first match: a full set, then today's outline, then no solve, else the
// light fill of a partly solved day.
enum class CellBackground { fill, outline, none, lightFill };
CellBackground cellBackground(const DayState &state);
// Corner radius of a cell: 1 in the pixel style, else 10.
double cellRadius(const ui::Theme &theme);

// "Monday, January 5, 2 of 3 solved".
QString dayCellAccessibleName(const core::Day &day, int solvedCount);

// The line under the day sheet's title.
QString daySheetSubtitle(const core::Day &day, const core::Day &today);

// The text of the mark at the end of a day sheet row, by status: the elapsed time while playing
// (beside the clock and ring), the solve's time once solved (beside a check), "Play" when fresh.
QString rowMarkText(const game::PuzzleStatus &status);

} // namespace archive
