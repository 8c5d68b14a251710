#pragma once

#include <QMutex>
#include <QString>

#include <optional>

namespace online {

// Where the session token lives. Absent means no token; writing absent erases it. Neither
// operation fails: a store that cannot keep a token shows it only as absence on the next read.
class TokenStore
{
public:
    virtual ~TokenStore() = default;
    virtual std::optional<QString> read() const = 0;
    virtual void write(const std::optional<QString> &token) = 0;
    // Whether read() answers at once; a store that may wait on another process says no, and is
    // then read off the main thread where that matters (read() must be safe from any thread).
    virtual bool readsAtOnce() const { return false; }
};

// A token held for the life of the object; safe to use from any thread.
class MemoryTokenStore final : public TokenStore
{
public:
    explicit MemoryTokenStore(std::optional<QString> token = std::nullopt);

    std::optional<QString> read() const override;
    void write(const std::optional<QString> &token) override;
    bool readsAtOnce() const override { return true; }

private:
    mutable QMutex m_lock;
    std::optional<QString> m_token;
};

// The token in the Secret Service: one item with the attributes service = `service` and
// account = "token", holding the token's UTF-8 bytes. Calls are synchronous. The first token
// found, or the last one written, is kept in memory, so later reads answer at once; a lookup that
// finds nothing is asked again next time. When no Secret Service takes the token, it lives only
// in that memory for the life of this object, and is never written anywhere else.
class KeychainTokenStore final : public TokenStore
{
public:
    explicit KeychainTokenStore(QString service);

    // The service name of the application's one session store.
    static QString applicationService();

    const QString &service() const { return m_service; }

    std::optional<QString> read() const override;
    void write(const std::optional<QString> &token) override;

private:
    // What the Secret Service holds, asked synchronously.
    std::optional<QString> lookUp() const;

    QString m_service;
    mutable QMutex m_lock;
    mutable std::optional<QString> m_kept;
    // Counts writes, so a lookup that a write overtook does not keep what it found.
    quint64 m_writes = 0;
};

} // namespace online
