/*
 * Keeps salted SHA-256 fingerprints of tokens in a list in memory, mirrored in the preferences.
 * The constructor loads the list; add() and forget() change a copy and pass it to store(), which
 * replaces the list and then writes it out. The lock guards only the list, not that whole
 * sequence, so two threads changing it at once could lose an entry.
 */
#include "online/ended_sessions.h"

#include "core/preferences.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QVariant>

#include <array>
#include <optional>

namespace online {

namespace {

constexpr auto encoding = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
constexpr qsizetype saltBytes = 16;

QByteArray digest(const QByteArray &salt, const QString &token)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(token.toUtf8());
    return hash.result();
}

// "<salt>.<digest>", both in URL-safe base64.
QString fingerprint(const QByteArray &salt, const QString &token)
{
    return QString::fromLatin1(
        salt.toBase64(encoding) + '.' + digest(salt, token).toBase64(encoding));
}

// Yields nothing unless a non-empty, decodable salt precedes the first dot. The digest part is not
// checked here.
std::optional<QByteArray> saltOf(const QString &fingerprint)
{
    const qsizetype dot = fingerprint.indexOf(QLatin1Char('.'));
    if (dot <= 0)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(
        fingerprint.left(dot).toLatin1(), encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

// What the preferences hold, without entries that are no fingerprint of ours.
QStringList readFingerprints(const QSettings &preferences)
{
    QStringList kept;
    for (const QVariant &entry : preferences.value(EndedSessions::key).toList())
        if (entry.typeId() == QMetaType::QString && saltOf(entry.toString()))
            kept.append(entry.toString());
    // Keeps the newest entries, which are last: 40 become mid(8), while for 5 qMax turns -27 into
    // 0 and all stay.
    return kept.mid(qMax(qsizetype(0), kept.size() - EndedSessions::limit));
}

} // namespace

// m_preferences must be declared before m_fingerprints, whose initializer dereferences it; the
// pointer must not be null.
EndedSessions::EndedSessions(std::shared_ptr<QSettings> preferences)
    : m_preferences(std::move(preferences))
    , m_fingerprints(readFingerprints(*m_preferences))
{ }

bool EndedSessions::isEmpty() const
{
    const QMutexLocker locker(&m_lock);
    return m_fingerprints.isEmpty();
}

bool EndedSessions::names(const QString &token) const
{
    const QMutexLocker locker(&m_lock);
    for (const QString &held : m_fingerprints) {
        // Each entry has its own salt, so the token is hashed anew for each one.
        const std::optional<QByteArray> salt = saltOf(held);
        if (salt && fingerprint(*salt, token) == held)
            return true;
    }
    return false;
}

QStringList EndedSessions::fingerprints() const
{
    const QMutexLocker locker(&m_lock);
    return m_fingerprints;
}

void EndedSessions::add(const QString &token)
{
    // Four 32-bit words make the 16 salt bytes. A fresh salt means that adding one token twice
    // gives two different entries.
    std::array<quint32, saltBytes / sizeof(quint32)> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray salt(reinterpret_cast<const char *>(words.data()), saltBytes);
    // Takes and releases the lock; holding it on into store() would deadlock, as QMutex is not
    // recursive.
    QStringList next = fingerprints();
    next.append(fingerprint(salt, token));
    store(next.mid(qMax(qsizetype(0), next.size() - limit)));
}

void EndedSessions::forget(const QStringList &fingerprints)
{
    QStringList next = this->fingerprints();
    const qsizetype before = next.size();
    // Entries added after the caller took its snapshot are not in it and so survive.
    next.removeIf([&fingerprints](const QString &held) { return fingerprints.contains(held); });
    if (next.size() != before)
        store(next);
}

void EndedSessions::store(const QStringList &fingerprints)
{
    {
        // The inner scope frees the lock before the disk work, so names() on another thread does
        // not wait for that.
        const QMutexLocker locker(&m_lock);
        m_fingerprints = fingerprints;
    }
    if (fingerprints.isEmpty())
        m_preferences->remove(key);
    else
        m_preferences->setValue(key, fingerprints);
    // A quit, a kill or a crash right after the sign-out must not lose it.
    core::syncPreferences(*m_preferences);
}

} // namespace online
