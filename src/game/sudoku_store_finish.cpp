/*
 * Turns a solved game into its lasting results: a solve record, trophies, and the stickers and
 * titles they and the level-ups bring. A fresh finish and one cut short by the program ending both
 * run through the same routine, differing in the day and time they pass. That routine measures the
 * standing before and after the record is appended, so its order of steps matters. A game whose id
 * already has a record is treated as a replay and just leaves the saved games.
 */
#include "game/sudoku_store.h"

#include "core/streak.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Whole seconds, halves away from zero; times out of range cannot reach here (the records
// are checked when read, and the session counts up from 0).
double roundedSeconds(double seconds)
{
    return std::round(seconds);
}

} // namespace

FinishResult SudokuStore::finish(
    const SavedGame &game, core::BoardStyle style, core::Appearance appearance)
{
    // The finish time comes from the system clock, not from the one setClock() installs.
    return finishOn(game, style, appearance, m_today(), QDateTime::currentDateTimeUtc());
}

void SudokuStore::finishInterrupted(core::BoardStyle style, core::Appearance appearance)
{
    QList<SavedGame> interrupted;
    // Gathered into a list first, because finishing a game replaces m_games, which must not change
    // while it is being walked.
    for (const SavedGame &game : std::as_const(m_games))
        if (game.completed && game.isSolved())
            interrupted.append(game);
    const core::Day today = m_today();
    const core::Calendar calendar = core::Calendar::current();
    for (const SavedGame &game : std::as_const(interrupted)) {
        // The last save was the moment of the solve; a clock set to a later day does not count.
        const bool stamped = game.updatedAt.isValid();
        const core::Day savedOn = stamped ? core::Day(game.updatedAt, calendar) : today;
        // With today on 7 March, a stamp of 5 March counts for the 5th and one of 9 March for the
        // 7th; finishedAt keeps the stamp as it reads.
        const FinishResult result = finishOn(game, style, appearance, std::min(savedOn, today),
            stamped ? game.updatedAt : QDateTime::currentDateTimeUtc());
        if (result.isReplay)
            continue;
        if (const auto submission = scoreSubmission(game, result.record))
            m_pendingScores.enqueue(*submission);
    }
}

FinishResult SudokuStore::finishOn(const SavedGame &game, core::BoardStyle style,
    core::Appearance appearance, const core::Day &solvedOn, const QDateTime &finishedAt)
{
    // Read before the record is appended: afterwards the best could be this very solve, and there
    // would be no earlier summary to measure level-ups against.
    const int oldStreak = currentStreak();
    const SolveSummary oldSummary = summary();
    const std::optional<double> previousBest = best(game.difficulty, false);

    if (const std::optional<SolveRecord> earlier = firstRecord(game.id))
        return replay(*earlier, game, previousBest, oldStreak);

    SolveRecord record;
    record.id = game.id;
    record.kind = game.kind;
    record.difficulty = game.difficulty;
    record.seconds = roundedSeconds(game.elapsed);
    record.mistakes = game.mistakes;
    record.hints = game.hintsUsed;
    record.usedNotes = game.usedNotes;
    record.solvedOn = solvedOn;
    record.finishedAt = finishedAt;
    record.style = style;
    record.appearance = appearance;

    // Recorded before the game leaves the saved ones. If the program ends in between, the next
    // start finds both and treats the game as a replay; the other order could lose the solve.
    m_records.append(record);
    Q_EMIT recordsChanged();
    m_recordsFile.save(m_records);

    QMap<QString, SavedGame> games = m_games;
    games.remove(game.id);
    setGames(std::move(games));

    // A first solve, a tie or a solve with hints is no new best. The rounded time counts: 299.6
    // becomes 300 and does not beat 300.
    const bool isNewBest = game.hintsUsed == 0 && previousBest && *previousBest > record.seconds;
    const int newStreak = currentStreak();
    const std::optional<core::Day> day = game.kind.day();

    Trophies::Context context;
    context.record = record;
    // The record is already in, so the very first solve gives 1.
    context.solveCount = int(m_records.size());
    context.streak = newStreak;
    // Counted for the puzzle's own day, which may differ from the day it was solved; 0 for a game
    // without a day.
    context.dailiesSolvedThatDay = day ? int(dailiesSolved(*day).size()) : 0;
    context.isNewBest = isNewBest;
    const QSet<QString> owned(m_meta.trophies.keyBegin(), m_meta.trophies.keyEnd());
    const QList<Trophy> earned = Trophies::earned(context, owned);

    if (!earned.isEmpty()) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const Trophy &trophy : earned)
            m_meta.trophies.insert(trophy.id, now);
        Q_EMIT trophiesChanged();
    }
    writeMeta();

    const QList<Accomplishments::LevelUp> levelUps
        = Accomplishments::levelUps(oldSummary, summary());
    // Records and trophies are stored by now, so a stop before the unlock loses nothing: the
    // constructor grants again what they entitle the player to.
    const Rewards rewards = rewardsFor(earned, levelUps);
    const QList<core::Sticker> granted = m_profile->unlock(rewards.stickers, rewards.titles);

    FinishResult result;
    result.record = record;
    result.previousBest = previousBest;
    result.isNewBest = isNewBest;
    result.streak = newStreak;
    result.streakGrew = newStreak > oldStreak;
    result.earned = earned;
    result.stickers = granted;
    result.titles = rewards.titles;
    result.levelUps = levelUps;
    return result;
}

FinishResult SudokuStore::replay(const SolveRecord &earlier, const SavedGame &game,
    std::optional<double> previousBest, int oldStreak)
{
    QMap<QString, SavedGame> games = m_games;
    games.remove(game.id);
    setGames(std::move(games));

    FinishResult result;
    result.record = earlier;
    // May be the earlier solve's own time, since that solve is among the records.
    result.previousBest = previousBest;
    result.streak = oldStreak;
    result.isReplay = true;
    return result;
}

Rewards SudokuStore::rewardsFor(
    const QList<Trophy> &earned, const QList<Accomplishments::LevelUp> &levelUps) const
{
    Rewards rewards;
    const QMap<QString, QString> &trophyStickers = core::StickerCatalog::trophyStickers();
    // A trophy without a sticker in the catalog adds nothing; titles come from level-ups alone.
    for (const Trophy &trophy : earned)
        if (trophyStickers.contains(trophy.id))
            rewards.stickers.append(trophyStickers.value(trophy.id));
    for (const Accomplishments::LevelUp &levelUp : levelUps) {
        const Rewards tier = levelUp.accomplishment.rewards(levelUp.tier);
        rewards.stickers += tier.stickers;
        rewards.titles += tier.titles;
    }
    return rewards;
}

} // namespace game
