/*
 * Carries daily scores and statistics to the service. A score is queued first and leaves the queue
 * when the service accepts it or refuses it for good, so being offline or signed out merely delays
 * it. Submitting and synchronising each take a turn at the gate, flush the queue and then push the
 * statistics. The store may be destroyed during an await, so a guarded pointer is checked before
 * members are used again.
 */
#include "game/sudoku_store.h"

#include "core/streak.h"
#include "engine/board.h"
#include "online/account.h"

#include <QPointer>

#include <cmath>

namespace game {

namespace {

// Scores of dailies before this day were never ranked by the service.
const core::Day firstRankedDay(2026, 1, 1);

std::optional<qint64> wholeSeconds(std::optional<double> seconds)
{
    if (!seconds)
        return std::nullopt;
    // Drops the fraction, so 299.9 gives 299; an absent best stays absent instead of becoming 0.
    return qint64(std::trunc(*seconds));
}

} // namespace

const QSet<QString> &SudokuStore::finalRefusals()
{
    return online::PendingScoreQueue::permanentRejections();
}

std::optional<online::ScoreSubmission> SudokuStore::scoreSubmission(
    const SavedGame &game, const SolveRecord &record) const
{
    const std::optional<core::Day> day = game.kind.day();
    // A daily of 10 March 2026 solved on the 11th yields no score, nor does one of 31 December
    // 2025; 1 January 2026 itself qualifies.
    if (!day || !record.kind.isDaily() || record.kind.day() != record.solvedOn
        || *day < firstRankedDay)
        return std::nullopt;

    online::ScoreSubmission submission;
    submission.date = day->text();
    submission.difficulty = core::rawText(game.difficulty.rawValue());
    submission.seconds = qint64(std::trunc(record.seconds));
    submission.mistakes = record.mistakes;
    submission.hints = record.hints;
    submission.grid = QString::fromStdString(engine::Board::string(game.board()));
    submission.solvedOn = record.kind.day()->text();
    return submission;
}

online::RemoteProfile::Stats SudokuStore::remoteStats() const
{
    const QSet<core::Day> days = streakDays();
    online::RemoteProfile::Stats stats;
    stats.solved = m_records.size();
    stats.streak = core::Streak::current(days, m_today());
    stats.longestStreak = core::Streak::longest(days);
    // Practice solves count here too, as the bests are not limited to dailies.
    stats.best.easy = wholeSeconds(best(engine::Difficulty::easy, false));
    stats.best.medium = wholeSeconds(best(engine::Difficulty::medium, false));
    stats.best.hard = wholeSeconds(best(engine::Difficulty::hard, false));
    stats.trophies = m_meta.trophies.size();
    stats.stickers = m_profile->stickers().size();
    return stats;
}

void SudokuStore::raiseSyncRevision()
{
    ++m_syncRevision;
    Q_EMIT syncRevisionChanged();
}

// Game and record are taken by value so they survive the suspensions; the account is a reference
// and must outlive the task.
QCoro::Task<std::optional<online::ScoreResult>> SudokuStore::submitOnline(
    SavedGame game, SolveRecord record, online::Account &account)
{
    const std::optional<online::ScoreSubmission> submission = scoreSubmission(game, record);
    // Queued before anything is sent, so a score made signed out or offline waits there.
    if (submission)
        m_pendingScores.enqueue(*submission);
    if (!account.isSignedIn())
        co_return std::nullopt;

    QPointer<SudokuStore> self(this);
    // Held until the coroutine ends, so the statistics push falls within the turn as well.
    const online::SerialGate::Turn turn = co_await m_onlineGate.turn();
    std::optional<online::ScoreResult> result;
    // A flush that ran while this waited may have sent the score already.
    if (self && submission && m_pendingScores.items().contains(*submission))
        result = co_await send(*submission, account);
    if (!self)
        co_return result;
    // Also sends this score again when the service did not take it for a passing reason.
    co_await m_pendingScores.flush(account, m_today());
    if (!self)
        co_return result;
    // Built after the flush, from the state at that moment.
    co_await account.pushStats(remoteStats(), false);
    if (self)
        raiseSyncRevision();
    co_return result;
}

QCoro::Task<std::optional<online::ScoreResult>> SudokuStore::send(
    online::ScoreSubmission submission, online::Account &account)
{
    QPointer<SudokuStore> self(this);
    try {
        online::ScoreResult answer = co_await account.submit(submission);
        if (self)
            m_pendingScores.remove(submission.date, submission.difficulty);
        co_return answer;
    } catch (const online::APIError &error) {
        // A permanent refusal would come again on each resend, so the score is dropped; after
        // other service errors it stays queued. The caller gets no result in either case.
        if (self && online::PendingScoreQueue::isPermanentRejection(error))
            m_pendingScores.remove(submission.date, submission.difficulty);
    } catch (...) {
        // Transport and decoding failures keep the score queued for the next flush.
    }
    co_return std::nullopt;
}

QCoro::Task<int> SudokuStore::syncOnline(online::Account &account)
{
    if (!account.isSignedIn())
        co_return 0;

    QPointer<SudokuStore> self(this);
    const online::SerialGate::Turn turn = co_await m_onlineGate.turn();
    // Asked again because the player may have signed out while this waited for its turn.
    if (!self || !account.isSignedIn())
        co_return 0;
    const int accepted = co_await m_pendingScores.flush(account, m_today());
    if (!self)
        co_return accepted;
    const bool pushed = co_await account.pushStats(remoteStats(), false);
    // Stays quiet when no score was accepted and the push reported false, whereas submitOnline
    // raises the revision regardless.
    if (self && (accepted > 0 || pushed))
        raiseSyncRevision();
    co_return accepted;
}

} // namespace game
