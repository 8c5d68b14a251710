#pragma once

#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <memory>

namespace online {

// The sessions the player ended on this device whose token the token store may still hold: a
// keyring that was stopped, locked or gone at the sign-out never got the delete. Kept in the
// preferences from the press on, each as a salted fingerprint (never the token itself), so that
// no later start uses such a token and each start erases it again until the store has.
// names() from any thread; the rest on the thread that owns the preferences.
class EndedSessions
{
public:
    explicit EndedSessions(std::shared_ptr<QSettings> preferences);

    static inline const QString key = QStringLiteral("tavo.account.endedSessions");
    // The most fingerprints kept; the oldest goes first. A store that never takes a delete
    // would otherwise add one at each sign-out for ever.
    static constexpr int limit = 32;

    bool isEmpty() const;
    // Whether token belongs to a session ended here.
    bool names(const QString &token) const;
    // The fingerprints held now, for forget().
    QStringList fingerprints() const;

    // Records that token's session ended; on disk before this returns.
    void add(const QString &token);
    // Drops those fingerprints, once the store no longer holds their tokens.
    void forget(const QStringList &fingerprints);

private:
    void store(const QStringList &fingerprints);

    std::shared_ptr<QSettings> m_preferences;
    mutable QMutex m_lock;
    QStringList m_fingerprints;
};

} // namespace online
