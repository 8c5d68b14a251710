/*
 * Turns a finished puzzle's result into the words the solved card shows and the summary that Share
 * copies. Each function works from its arguments alone and keeps nothing between calls, so none
 * needs another to have run first. The puzzle's kind and difficulty meet in solvedSubtitle, which
 * shareText reuses for its second line, so card and summary name the puzzle alike.
 */
#include "screens/play/solved_text.h"

#include "screens/play/play_layout.h"

#include "core/clock.h"

#include <QStringList>

namespace screens::play {

namespace {

// A kind that holds a day is a daily; anything else is taken for practice, and without a number it
// reads "Practice #1".
QString kindTitle(const game::PuzzleKind &kind)
{
    if (const auto day = kind.day())
        return QStringLiteral("Daily · ") + day->shortTitle();
    return QStringLiteral("Practice #") + QString::number(kind.practiceNumber().value_or(1));
}

QString fromView(std::string_view text)
{
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString solvedSubtitle(const game::SavedGame &game)
{
    return kindTitle(game.kind) + QStringLiteral(" · ") + difficultyTitle(game.difficulty);
}

QString shareText(const game::FinishResult &result, const game::SavedGame &game)
{
    const game::SolveRecord &record = result.record;
    QStringList qualifiers;
    if (record.mistakes == 0)
        qualifiers << QStringLiteral("no mistakes");
    if (record.hints == 0)
        qualifiers << QStringLiteral("no hints");
    QString time = QStringLiteral("⏱ ") + core::Clock::format(record.seconds);
    if (!qualifiers.isEmpty())
        time += QStringLiteral(" · ") + qualifiers.join(QStringLiteral(", "));

    QStringList lines { QStringLiteral("Tavo · Sudoku"), solvedSubtitle(game), time };
    if (record.kind.isDaily() && result.streak > 1)
        lines << QStringLiteral("🔥 ") + QString::number(result.streak)
                + QStringLiteral(" day streak");
    return lines.join(QLatin1Char('\n'));
}

BestLine bestLine(const game::FinishResult &result, std::optional<double> best)
{
    // The order settles overlaps: a new best wins whatever best holds, and a solve with hints
    // never shows the stored best. A solve without hints and without a stored best falls through
    // to Kind::none.
    if (result.isNewBest)
        return { BestLine::Kind::newBest, QStringLiteral("New personal best") };
    if (best && result.record.hints == 0)
        return { BestLine::Kind::best, QStringLiteral("Best ") + core::Clock::format(*best) };
    if (result.record.hints != 0)
        return { BestLine::Kind::hinted, QStringLiteral("Hinted solves don’t count toward bests") };
    return {};
}

std::optional<QString> rankLine(const std::optional<online::ScoreResult> &rank)
{
    if (!rank || !rank->ranked || !rank->rank || !rank->total)
        return std::nullopt;
    return QStringLiteral("#") + QString::number(*rank->rank) + QStringLiteral(" of ")
        + QString::number(*rank->total) + QStringLiteral(" today");
}

bool nextAvailable(const game::PuzzleKind &kind, const std::set<engine::Difficulty> &dailiesSolved)
{
    // Only the count matters for a daily: with 2 solved there is a next one, with 3 there is none.
    return !kind.isDaily() || dailiesSolved.size() <= 2;
}

QString nextTitle(const game::PuzzleKind &kind)
{
    return kind.isDaily() ? QStringLiteral("Next daily") : QStringLiteral("New puzzle");
}

QString mistakesCaption(int mistakes)
{
    return mistakes == 1 ? QStringLiteral("Mistake") : QStringLiteral("Mistakes");
}

QString hintsCaption(int hints)
{
    return hints == 1 ? QStringLiteral("Hint") : QStringLiteral("Hints");
}

QString hardestText(std::optional<engine::Technique> hardest)
{
    return hardest ? fromView(hardest->title()) : QStringLiteral("—");
}

QString stickersHeading(int count)
{
    return count == 1 ? QStringLiteral("New sticker") : QStringLiteral("New stickers");
}

} // namespace screens::play
