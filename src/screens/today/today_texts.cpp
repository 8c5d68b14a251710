/*
 * Turns difficulties, puzzle states, times and counts into the Today screen's wording. Each
 * function reads only its arguments, and times go through core::Clock::format.
 */
#include "screens/today/today_texts.h"

#include "core/clock.h"

namespace today {

namespace {

QString fromView(std::string_view text)
{
    // The view's length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString difficultyTitle(engine::Difficulty difficulty)
{
    return fromView(difficulty.title());
}

QString difficultySummary(engine::Difficulty difficulty)
{
    return fromView(difficulty.summary());
}

QString playButtonText(const game::PuzzleStatus &status)
{
    using State = game::PuzzleStatus::State;
    switch (status.state) {
    case State::solved:
        return QStringLiteral("Solved in ") + core::Clock::format(status.seconds);
    case State::playing:
        return QStringLiteral("Resume · ") + core::Clock::format(status.elapsed);
    case State::fresh:
        // Leaves the switch for the return below, which would also serve a value outside the
        // enumerators.
        break;
    }
    return QStringLiteral("Play");
}

QString practiceSubtitle(engine::Difficulty difficulty, const std::optional<game::SavedGame> &game)
{
    if (game)
        return QStringLiteral("In progress · ") + core::Clock::format(game->elapsed);
    return difficultySummary(difficulty);
}

QString bestText(std::optional<double> seconds)
{
    // Only a missing time gives the dash; a time of 0 is still formatted.
    return seconds ? core::Clock::format(*seconds) : QStringLiteral("—");
}

QString streakLabel(qint64 count)
{
    return QString::number(count) + QStringLiteral(" day streak");
}

} // namespace today
