#pragma once

#include "online/api_error.h"
#include "online/score_submission.h"

#include "core/calendar.h"
#include "core/day.h"
#include "core/json_store.h"

#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace online {

class Account;

// Scores of solved dailies that the service has not taken yet, kept in
// "<root>/online/pending-scores.json" so that they survive restarts. At most one entry per date
// and difficulty: the better one (fewer hints, then fewer seconds, then fewer mistakes). Every
// change writes the whole list. Main thread only; the owner keeps the queue alive while a flush
// runs.
class PendingScoreQueue
{
public:
    // Loads the file strictly: a missing, unreadable or undecodable file gives an empty queue (an
    // undecodable one is moved aside). Repeats of a date and difficulty in the file are read as
    // enqueue() would have kept them: the better one, in the place of the first. Writes nothing.
    // root: the storage root, absent for the default one.
    explicit PendingScoreQueue(const std::optional<QString> &root = std::nullopt);

    // In queue order: new entries at the end, a replaced entry keeps its place.
    const QList<ScoreSubmission> &items() const { return m_items; }
    const QString &fileName() const { return m_file.url(); }

    // Appends the submission, or puts it in place of the queued one of its date and difficulty
    // when it is strictly better. A tie keeps the queued entry and writes nothing.
    void enqueue(const ScoreSubmission &submission);
    // Drops the entries of that date and difficulty (exact texts); writes only when one went.
    void remove(const QString &date, const QString &difficulty);
    // Drops entries dated before today minus maxAgeDays, and entries whose date is no day. An
    // entry on the cutoff day or after today stays. Writes only when one went.
    void prune(const core::Day &today, qint64 maxAgeDays,
        const core::Calendar &calendar = core::Calendar::current());

    // Prunes to two days, then, when the account is signed in, sends every entry once, one at a
    // time, through the account's send gate (so it never overlaps a submission, a statistics push
    // or another flush). Accepted and permanently refused entries leave the queue; any other
    // failure keeps its entry. Entries enqueued or replaced meanwhile stay. Writes once at the
    // end. Returns how many the service accepted; never throws.
    QCoro::Task<int> flush(Account &account, core::Day today);

    // The refusal codes after which a score is never sent again.
    static const QSet<QString> &permanentRejections();
    // Whether the service itself (status other than 0) refused with one of those codes; an error
    // the client made up before anything was sent never counts.
    static bool isPermanentRejection(const APIError &error);

    // Whether a is better than b: fewer hints, then fewer seconds, then fewer mistakes.
    static bool isBetter(const ScoreSubmission &a, const ScoreSubmission &b);

private:
    void save() const { m_file.save(m_items); }

    core::JSONStore<QList<ScoreSubmission>> m_file;
    QList<ScoreSubmission> m_items;
};

} // namespace online
