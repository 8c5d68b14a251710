/*
 * Picks what the Today screen offers first and names the game to continue. The functions read only
 * their arguments, so the caller supplies the day and the solved set.
 */
#include "screens/today/today_rules.h"

#include "core/clock.h"
#include "screens/today/today_texts.h"

namespace today {

engine::Difficulty initialSelection(const std::set<engine::Difficulty> &solved)
{
    for (engine::Difficulty difficulty : engine::Difficulty::allCases()) {
        if (!solved.contains(difficulty))
            return difficulty;
    }
    return engine::Difficulty::medium;
}

std::optional<game::SavedGame> continueGame(
    const std::optional<game::SavedGame> &latest, const core::Day &day)
{
    // A practice game has no day, and an empty optional is never equal to day, so it passes. A
    // daily of an earlier day passes too.
    if (!latest || latest->kind.day() == day)
        return std::nullopt;
    return latest;
}

QString continueTitle(const game::SavedGame &game)
{
    return QStringLiteral("Continue ") + difficultyTitle(game.difficulty).toLower();
}

QString continueSubtitle(const game::SavedGame &game)
{
    QString kind;
    if (const auto day = game.kind.day())
        kind = QStringLiteral("Daily ") + day->shortTitle();
    else
        kind = QStringLiteral("Practice #") + QString::number(game.kind.practiceNumber().value_or(0));
    return kind + QStringLiteral(" · ") + core::Clock::format(game.elapsed);
}

} // namespace today
