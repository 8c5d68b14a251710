/*
 * Gives stores that answer at once their defaults, fetch() wrapping read() and written() already
 * true, plus a store that keeps its token in memory and guards each access with one mutex.
 */
#include "online/token_store.h"

#include <QMutexLocker>

namespace online {

QFuture<std::optional<QString>> TokenStore::fetch() const
{
    return QtFuture::makeReadyFuture(read());
}

QFuture<bool> TokenStore::written() const
{
    return QtFuture::makeReadyFuture(true);
}

MemoryTokenStore::MemoryTokenStore(std::optional<QString> token)
    : m_token(std::move(token))
{ }

std::optional<QString> MemoryTokenStore::read() const
{
    const QMutexLocker locker(&m_lock);
    return m_token;
}

void MemoryTokenStore::write(const std::optional<QString> &token)
{
    const QMutexLocker locker(&m_lock);
    m_token = token;
}

} // namespace online
