#include "online/pending_score_queue.h"

#include "online/account.h"

#include <QPointer>

#include <tuple>

namespace online {

PendingScoreQueue::PendingScoreQueue(const std::optional<QString> &root)
    : m_file(QStringLiteral("online"), QStringLiteral("pending-scores"), root)
    , m_items(m_file.load().value_or(QList<ScoreSubmission>()))
{ }

const QSet<QString> &PendingScoreQueue::permanentRejections()
{
    static const QSet<QString> codes { QStringLiteral("invalid_solution"),
        QStringLiteral("implausible_time"), QStringLiteral("bad_request"),
        QStringLiteral("future_date") };
    return codes;
}

bool PendingScoreQueue::isPermanentRejection(const APIError &error)
{
    return error.status != 0 && permanentRejections().contains(error.code);
}

bool PendingScoreQueue::isBetter(const ScoreSubmission &a, const ScoreSubmission &b)
{
    return std::tie(a.hints, a.seconds, a.mistakes) < std::tie(b.hints, b.seconds, b.mistakes);
}

void PendingScoreQueue::enqueue(const ScoreSubmission &submission)
{
    for (ScoreSubmission &queued : m_items) {
        if (queued.date != submission.date || queued.difficulty != submission.difficulty)
            continue;
        if (!isBetter(submission, queued))
            return;
        queued = submission;
        save();
        return;
    }
    m_items.append(submission);
    save();
}

void PendingScoreQueue::remove(const QString &date, const QString &difficulty)
{
    const qsizetype removed = m_items.removeIf([&](const ScoreSubmission &queued) {
        return queued.date == date && queued.difficulty == difficulty;
    });
    if (removed > 0)
        save();
}

void PendingScoreQueue::prune(
    const core::Day &today, qint64 maxAgeDays, const core::Calendar &calendar)
{
    const core::Day cutoff = today.adding(-maxAgeDays, calendar);
    const qsizetype removed = m_items.removeIf([&](const ScoreSubmission &queued) {
        const std::optional<core::Day> day = core::Day::fromText(queued.date);
        return !day || *day < cutoff;
    });
    if (removed > 0)
        save();
}

QCoro::Task<int> PendingScoreQueue::flush(Account &account, core::Day today)
{
    QPointer<Account> alive(&account);
    const SerialGate::Turn turn = co_await account.sendGate().turn();
    prune(today, 2);
    if (!alive || !account.isSignedIn() || m_items.isEmpty())
        co_return 0;

    const QList<ScoreSubmission> snapshot = m_items;
    const APIClient client = account.client();
    QList<ScoreSubmission> finished;
    int accepted = 0;
    for (const ScoreSubmission &entry : snapshot) {
        try {
            co_await client.send<ScoreResult>(
                QStringLiteral("POST"), QStringLiteral("scores"), entry);
            ++accepted;
            finished.append(entry);
        } catch (const APIError &error) {
            if (isPermanentRejection(error))
                finished.append(entry);
        } catch (...) {
            // Transport and decode failures are passing: the entry is sent again next time.
        }
    }
    // Entries replaced by a better score meanwhile differ in some field and so stay.
    m_items.removeIf([&](const ScoreSubmission &queued) { return finished.contains(queued); });
    save();
    co_return accepted;
}

} // namespace online
