/*
 * Holds the archive calendar's decisions: which days open, when the month may change, how a day's
 * cell and dots look, and the texts beside them. Today is passed in rather than read here, and
 * isPlayable() also limits what monthStats() counts. dotFill() and cellBackground() reduce a
 * DayState to one choice, which dotColor() then maps to the theme for dots.
 */
#include "screens/archive/archive_rules.h"

#include "core/clock.h"
#include "ui/theme.h"

#include <cmath>

namespace archive {

core::Day archiveStart()
{
    return core::Day(2024, 1, 1);
}

bool isPlayable(const core::Day &day, const core::Day &today)
{
    // With today 5 January 2024, 1 and 5 January pass, while 31 December 2023 and 6 January fail.
    return !(today < day) && !(day < archiveStart());
}

bool canMoveBack(const core::Month &month)
{
    return core::Month(archiveStart()) < month;
}

bool canMoveForward(const core::Month &month, const core::Day &today)
{
    return month < core::Month(today);
}

int swipeStep(double dx, bool mayMoveBack, bool mayMoveForward)
{
    // Both limits are exclusive: dx of -40 gives 0, and -41 gives 1 if the month may move forward.
    if (dx < -swipeThreshold && mayMoveForward)
        return 1;
    if (dx > swipeThreshold && mayMoveBack)
        return -1;
    return 0;
}

MonthStats monthStats(const core::Month &month, const core::Day &today,
    const core::Calendar &calendar, const std::function<Solved(const core::Day &)> &solvedOn)
{
    MonthStats stats;
    for (const auto &week : month.weeks(calendar)) {
        for (const std::optional<core::Day> &day : week) {
            // A slot of a week may hold no day, so that is tested before it is dereferenced. Days
            // out of range are skipped before solvedOn is called.
            if (!day || !isPlayable(*day, today))
                continue;
            const std::size_t solved = solvedOn(*day).size();
            // A full set is also a day played: three days with 0, 1 and 3 solves give daysPlayed 2
            // and fullSets 1.
            stats.daysPlayed += solved > 0 ? 1 : 0;
            stats.fullSets += solved >= 3 ? 1 : 0;
        }
    }
    return stats;
}

core::Month followedMonth(const core::Month &shown, const core::Day &previous, const core::Day &now)
{
    // When 31 March turns to 1 April, a calendar showing March moves to April, and one showing
    // February stays.
    return shown == core::Month(previous) ? core::Month(now) : shown;
}

DotFill dotFill(const DayState &state, engine::Difficulty difficulty)
{
    if (state.isFullSet())
        return DotFill::onFullSet;
    // Tested before started, so a difficulty in both sets shows as solved.
    if (state.solved.contains(difficulty))
        return DotFill::solved;
    if (state.started.contains(difficulty))
        return DotFill::started;
    return DotFill::empty;
}

QColor dotColor(const ui::Theme &theme, DotFill fill)
{
    QColor color;
    switch (fill) {
    case DotFill::onFullSet:
        color = theme.palette.accentInk;
        // Scales the palette's own alpha instead of replacing it: 0.5 would become 0.425.
        color.setAlphaF(color.alphaF() * 0.85f);
        return color;
    case DotFill::solved:
        return theme.palette.accent;
    case DotFill::started:
        color = theme.palette.accent;
        color.setAlphaF(color.alphaF() * 0.4f);
        return color;
    case DotFill::empty:
        break;
    }
    return theme.palette.hairline;
}

CellBackground cellBackground(const DayState &state)
{
    if (state.isFullSet())
        return CellBackground::fill;
    // Today with one or two solves gets the outline, not the light fill, because this test comes
    // first.
    if (state.isToday)
        return CellBackground::outline;
    if (state.solved.empty())
        return CellBackground::none;
    return CellBackground::lightFill;
}

double cellRadius(const ui::Theme &theme)
{
    return theme.isPixel() ? 1 : 10;
}

QString dayCellAccessibleName(const core::Day &day, int solvedCount)
{
    return day.longTitle() + QStringLiteral(", ") + QString::number(solvedCount)
        + QStringLiteral(" of 3 solved");
}

QString daySheetSubtitle(const core::Day &day, const core::Day &today)
{
    return day == today ? QStringLiteral("Today’s dailies")
                        : QStringLiteral("Archive solves don’t extend your streak");
}

QString rowMarkText(const game::PuzzleStatus &status)
{
    switch (status.state) {
    case game::PuzzleStatus::State::playing:
        return core::Clock::format(status.elapsed);
    case game::PuzzleStatus::State::solved:
        return core::Clock::format(status.seconds);
    case game::PuzzleStatus::State::fresh:
        break;
    }
    return QStringLiteral("Play");
}

} // namespace archive
