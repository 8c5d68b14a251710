#include "online/pending_score_queue.h"

#include "online/account.h"

#include <QFileInfo>
#include <QHash>
#include <QPointer>

#include <tuple>
#include <utility>

namespace online {

namespace {

// Puts submission in queued's place when it is strictly better; whether it did.
bool keepBetter(ScoreSubmission &queued, const ScoreSubmission &submission)
{
    if (!PendingScoreQueue::isBetter(submission, queued))
        return false;
    queued = submission;
    return true;
}

// The entries as enqueue() would have left them: one per date and difficulty, the better one,
// in the place of the first. A hash keeps a long damaged file to one pass.
QList<ScoreSubmission> oneEntryPerKey(const QList<ScoreSubmission> &entries)
{
    QList<ScoreSubmission> kept;
    QHash<std::pair<QString, QString>, qsizetype> places;
    for (const ScoreSubmission &entry : entries) {
        const auto key = std::make_pair(entry.date, entry.difficulty);
        const auto place = places.constFind(key);
        if (place == places.cend()) {
            places.insert(key, kept.size());
            kept.append(entry);
        } else {
            keepBetter(kept[*place], entry);
        }
    }
    return kept;
}

// The entries of the file. One larger than any the queue writes is moved aside unread: copied,
// it would stay in place, to be compared with its copy at every launch until the next change.
std::optional<QList<ScoreSubmission>> loadFile(const core::JSONStore<QList<ScoreSubmission>> &file)
{
    const QFileInfo info(file.url());
    if (info.isFile() && !info.isSymLink() && info.size() > PendingScoreQueue::maxFileBytes) {
        file.quarantine(core::JsonFileStore::Quarantine::move);
        return std::nullopt;
    }
    return file.load(PendingScoreQueue::maxFileBytes);
}

} // namespace

PendingScoreQueue::PendingScoreQueue(const std::optional<QString> &root)
    : m_file(QStringLiteral("online"), QStringLiteral("pending-scores"), root)
    , m_items(oneEntryPerKey(loadFile(m_file).value_or(QList<ScoreSubmission>())))
{
    // A file with repeats stays as it is until the next change writes the list.
}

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

qsizetype PendingScoreQueue::removeFinished(
    QList<ScoreSubmission> &items, const QList<ScoreSubmission> &finished)
{
    const QSet<ScoreSubmission> done(finished.cbegin(), finished.cend());
    return items.removeIf([&](const ScoreSubmission &item) { return done.contains(item); });
}

void PendingScoreQueue::enqueue(const ScoreSubmission &submission)
{
    for (ScoreSubmission &queued : m_items) {
        if (queued.date != submission.date || queued.difficulty != submission.difficulty)
            continue;
        if (keepBetter(queued, submission))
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
    removeFinished(m_items, finished);
    save();
    co_return accepted;
}

} // namespace online
