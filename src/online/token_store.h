#pragma once

#include <QFuture>
#include <QMutex>
#include <QString>

#include <memory>
#include <optional>

class QDeadlineTimer;

namespace online {

// Where the session token lives. Absent means no token; writing absent erases it. Neither
// operation fails: a store that cannot keep a token shows it only as absence on the next read.
class TokenStore
{
public:
    virtual ~TokenStore() = default;
    // The token as far as the store knows it now, at once, from any thread; a store that must
    // ask another process first gives absence until fetch() has its answer.
    virtual std::optional<QString> read() const = 0;
    // The token once the store has it: at once from a store that holds it, else when whatever
    // keeps it answers (perhaps never). Finishes with what a write meanwhile gave.
    virtual QFuture<std::optional<QString>> fetch() const;
    // Takes effect for read() and fetch() at once, from any thread.
    virtual void write(const std::optional<QString> &token) = 0;
    // Finishes with true once the writes made so far have replaced, wherever the store keeps the
    // token, whatever it held before them; with false when that place refused or could not be
    // reached. Never while it does not answer. At once for a store that keeps the token itself.
    virtual QFuture<bool> written() const;
};

// A token held for the life of the object; safe to use from any thread.
class MemoryTokenStore final : public TokenStore
{
public:
    explicit MemoryTokenStore(std::optional<QString> token = std::nullopt);

    std::optional<QString> read() const override;
    void write(const std::optional<QString> &token) override;

private:
    mutable QMutex m_lock;
    std::optional<QString> m_token;
};

// The token in the Secret Service: one item with the attributes service = `service` and
// account = "token", holding the token's UTF-8 bytes. The store answers from memory: what was
// last written, else what a lookup found. The Secret Service is asked on a thread of the store's
// own, one call at a time, writes in the order they were made and ahead of lookups, so no call
// that waits on it (a locked keyring's prompt no one answers) holds the caller. A lookup that
// finds nothing is asked again at the next fetch. When no Secret Service takes the token, it lives
// only in memory for the life of this object, and is never written anywhere else.
//
// Destroying the store does not wait for the Secret Service: the writes it was given still go
// through while the process lasts, a fetch still waiting finishes with absence, and a call that
// never returns only keeps the store's thread.
class KeychainTokenStore final : public TokenStore
{
public:
    explicit KeychainTokenStore(QString service);
    ~KeychainTokenStore() override;

    // The service name of the application's one session store.
    static QString applicationService();

    const QString &service() const { return m_service; }

    std::optional<QString> read() const override;
    QFuture<std::optional<QString>> fetch() const override;
    void write(const std::optional<QString> &token) override;
    // True once the Secret Service has deleted the item the writes found (whether or not it then
    // took the new token).
    QFuture<bool> written() const override;

    // Waits until every write made so far has reached the Secret Service, or until deadline.
    // False when it ran out first. For the end of the process, so a sign-out is not lost.
    bool finishWrites(QDeadlineTimer deadline) const;

private:
    struct Shared;

    QString m_service;
    std::shared_ptr<Shared> m_shared;
};

} // namespace online
