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
    // The largest file the queue writes, and so the largest it reads. Entries are keyed by date
    // and difficulty, and the game queues only a daily solved on its own day: at most three a day.
    // A flush drops what is more than two days old, so the list grows only while the player stays
    // signed out. Allowing for 30 years of every daily without once signing in (10,958 days,
    // 32,874 entries), each at its widest (247 bytes: two dates, "medium", the 81-digit grid and
    // three counts of 19 digits; one more for the comma), makes 8,152,753 bytes. A larger file is
    // none the queue wrote.
    static constexpr qint64 maxFileBytes = qint64(8) << 20;

    // Loads the file strictly: a missing, unreadable or undecodable file gives an empty queue. An
    // undecodable one (an entry with a difficulty the game does not have, say), and one larger
    // than maxFileBytes, unparsed, are moved aside under a dated name; one that cannot be read is
    // copied aside. Repeats of a date and difficulty in the file are read as enqueue() would have
    // kept them: the better one, in the place of the first. Writes nothing.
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

    // Removes from items every entry equal in all seven fields to one of finished, the rest kept
    // in order; how many went. Time linear in the two lengths.
    static qsizetype removeFinished(
        QList<ScoreSubmission> &items, const QList<ScoreSubmission> &finished);

private:
    void save() const { m_file.save(m_items); }

    core::JSONStore<QList<ScoreSubmission>> m_file;
    QList<ScoreSubmission> m_items;
};

} // namespace online
