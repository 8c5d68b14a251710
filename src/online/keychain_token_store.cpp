#include "online/token_store.h"

#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QPromise>
#include <QStringDecoder>
#include <QWaitCondition>

#include <libsecret/secret.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace online {

namespace {

const SecretSchema &tokenSchema()
{
    static const SecretSchema schema = {
        "app.tavo.SessionToken",
        SECRET_SCHEMA_NONE,
        {
            { "service", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { "account", SECRET_SCHEMA_ATTRIBUTE_STRING },
            { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
        },
        0,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
    };
    return schema;
}

struct ValueUnref
{
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;

// Strict: bytes that are not valid UTF-8 give nothing.
std::optional<QString> strictUtf8(const char *bytes, gsize length)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(QByteArrayView(bytes, qsizetype(length)));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// What the Secret Service holds for service, asked synchronously.
std::optional<QString> lookUp(const QByteArray &service)
{
    GError *error = nullptr;
    const ValuePtr value(secret_password_lookup_binary_sync(&tokenSchema(), nullptr, &error,
        "service", service.constData(), "account", "token", nullptr));
    const bool failed = error != nullptr;
    g_clear_error(&error);
    if (failed || !value)
        return std::nullopt;
    gsize length = 0;
    const char *bytes = secret_value_get(value.get(), &length);
    return strictUtf8(bytes, length);
}

// Whether the Secret Service still holds an item for service, locked or not; true when it cannot
// tell.
bool stillHeld(const QByteArray &service)
{
    GError *error = nullptr;
    GList *items = secret_password_search_sync(&tokenSchema(), SECRET_SEARCH_ALL, nullptr, &error,
        "service", service.constData(), "account", "token", nullptr);
    const bool held = error != nullptr || items != nullptr;
    g_list_free_full(items, g_object_unref);
    g_clear_error(&error);
    return held;
}

// Makes the Secret Service hold token for service, or nothing when it is absent. True when the
// items held before are gone, whether or not it then took the token.
bool storeItem(const QByteArray &service, const std::optional<QString> &token)
{
    GError *error = nullptr;
    // Delete first, so there is never more than one item and a failed store leaves none.
    secret_password_clear_sync(&tokenSchema(), nullptr, &error, "service", service.constData(),
        "account", "token", nullptr);
    // A locked keyring deletes nothing and says nothing of it.
    const bool cleared = error == nullptr && !stillHeld(service);
    g_clear_error(&error);
    if (!token)
        return cleared;
    const QByteArray bytes = token->toUtf8();
    const ValuePtr value(secret_value_new(bytes.constData(), bytes.size(), "text/plain"));
    const QByteArray label
        = QStringLiteral("Tavo session (%1)").arg(QString::fromUtf8(service)).toUtf8();
    // A token no Secret Service takes stays only in memory.
    secret_password_store_binary_sync(&tokenSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        value.get(), nullptr, &error, "service", service.constData(), "account", "token", nullptr);
    g_clear_error(&error);
    return cleared;
}

using Token = std::optional<QString>;

void answer(QPromise<Token> &promise, const Token &token)
{
    promise.addResult(token);
    promise.finish();
}

} // namespace

// What the store and its thread share; the thread holds it as long as it runs, so the store may
// go first.
struct KeychainTokenStore::Shared
{
    explicit Shared(QByteArray name)
        : service(std::move(name))
    { }

    // Carries out writes and lookups until the store is gone and no write is left.
    void serve();

    const QByteArray service;
    QMutex lock;
    QWaitCondition changed;
    // What the store knows of the token; absent while nothing was written or found.
    std::optional<Token> known;
    // The last write the thread has not taken yet. Earlier ones need not reach the Secret
    // Service: each write replaces whatever was there.
    std::optional<Token> unwritten;
    bool writing = false;
    // Writes are counted from 1: how many were made, and the last one carried out with whether
    // the Secret Service deleted what it held.
    quint64 made = 0;
    quint64 carried = 0;
    bool cleared = true;
    // written() callers, each with the count of writes made when it asked.
    std::vector<std::pair<quint64, std::shared_ptr<QPromise<bool>>>> waiting;
    // The lookup asked for and not answered yet; a write answers it with what it wrote.
    std::shared_ptr<QPromise<Token>> lookup;
    bool closed = false;
};

void KeychainTokenStore::Shared::serve()
{
    QMutexLocker locker(&lock);
    for (;;) {
        if (unwritten) {
            const Token token = *std::exchange(unwritten, std::nullopt);
            const quint64 taken = made;
            writing = true;
            locker.unlock();
            const bool done = storeItem(service, token);
            locker.relock();
            writing = false;
            carried = taken;
            cleared = done;
            std::erase_if(waiting, [&](const auto &waiter) {
                if (waiter.first > taken)
                    return false;
                waiter.second->addResult(done);
                waiter.second->finish();
                return true;
            });
            changed.wakeAll();
        } else if (lookup) {
            const std::shared_ptr<QPromise<Token>> asked = lookup;
            locker.unlock();
            const Token found = lookUp(service);
            locker.relock();
            // Else a write answered it meanwhile, and knows better.
            if (lookup == asked) {
                lookup.reset();
                if (found)
                    known = found;
                answer(*asked, found);
            }
        } else if (closed) {
            return;
        } else {
            changed.wait(&lock);
        }
    }
}

KeychainTokenStore::KeychainTokenStore(QString service)
    : m_service(std::move(service))
    , m_shared(std::make_shared<Shared>(m_service.toUtf8()))
{
    // Detached: a call the Secret Service never answers must not hold whoever ends the store.
    std::thread([shared = m_shared] { shared->serve(); }).detach();
}

KeychainTokenStore::~KeychainTokenStore()
{
    const QMutexLocker locker(&m_shared->lock);
    m_shared->closed = true;
    if (m_shared->lookup) {
        answer(*m_shared->lookup, std::nullopt);
        m_shared->lookup.reset();
    }
    m_shared->changed.wakeAll();
}

QString KeychainTokenStore::applicationService()
{
    return QStringLiteral("app.tavo.Tavo.session");
}

std::optional<QString> KeychainTokenStore::read() const
{
    const QMutexLocker locker(&m_shared->lock);
    return m_shared->known.value_or(std::nullopt);
}

QFuture<std::optional<QString>> KeychainTokenStore::fetch() const
{
    const QMutexLocker locker(&m_shared->lock);
    if (m_shared->known)
        return QtFuture::makeReadyFuture(*m_shared->known);
    if (!m_shared->lookup) {
        m_shared->lookup = std::make_shared<QPromise<Token>>();
        m_shared->lookup->start();
        m_shared->changed.wakeAll();
    }
    return m_shared->lookup->future();
}

void KeychainTokenStore::write(const std::optional<QString> &token)
{
    // A token that cannot be written is not kept either.
    const Token kept = token && token->isValidUtf16() ? token : std::nullopt;
    const QMutexLocker locker(&m_shared->lock);
    m_shared->known = kept;
    m_shared->unwritten = kept;
    ++m_shared->made;
    if (m_shared->lookup) {
        answer(*m_shared->lookup, kept);
        m_shared->lookup.reset();
    }
    m_shared->changed.wakeAll();
}

QFuture<bool> KeychainTokenStore::written() const
{
    const QMutexLocker locker(&m_shared->lock);
    if (m_shared->carried == m_shared->made)
        return QtFuture::makeReadyFuture(m_shared->cleared);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    m_shared->waiting.emplace_back(m_shared->made, promise);
    return promise->future();
}

bool KeychainTokenStore::finishWrites(QDeadlineTimer deadline) const
{
    QMutexLocker locker(&m_shared->lock);
    while (m_shared->unwritten || m_shared->writing) {
        if (!m_shared->changed.wait(&m_shared->lock, deadline))
            return !m_shared->unwritten && !m_shared->writing;
    }
    return true;
}

} // namespace online
