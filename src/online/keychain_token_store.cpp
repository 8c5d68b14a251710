#include "online/token_store.h"

#include <QStringDecoder>

#include <libsecret/secret.h>

#include <memory>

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

} // namespace

KeychainTokenStore::KeychainTokenStore(QString service)
    : m_service(std::move(service))
{ }

QString KeychainTokenStore::applicationService()
{
    return QStringLiteral("app.tavo.Tavo.session");
}

std::optional<QString> KeychainTokenStore::read() const
{
    quint64 writes = 0;
    {
        const QMutexLocker locker(&m_lock);
        if (m_kept)
            return m_kept;
        writes = m_writes;
    }
    std::optional<QString> found = lookUp();
    const QMutexLocker locker(&m_lock);
    if (writes == m_writes && !m_kept)
        m_kept = found;
    return found;
}

std::optional<QString> KeychainTokenStore::lookUp() const
{
    const QByteArray service = m_service.toUtf8();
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

void KeychainTokenStore::write(const std::optional<QString> &token)
{
    {
        // A token that cannot be written is not kept either.
        const QMutexLocker locker(&m_lock);
        ++m_writes;
        m_kept = token && token->isValidUtf16() ? token : std::nullopt;
    }
    const QByteArray service = m_service.toUtf8();
    GError *error = nullptr;
    // Delete first, so there is never more than one item and a failed store leaves none.
    secret_password_clear_sync(&tokenSchema(), nullptr, &error, "service", service.constData(),
        "account", "token", nullptr);
    g_clear_error(&error);
    if (!token || !token->isValidUtf16())
        return;
    const QByteArray bytes = token->toUtf8();
    const ValuePtr value(secret_value_new(bytes.constData(), bytes.size(), "text/plain"));
    const QByteArray label = QStringLiteral("Tavo session (%1)").arg(m_service).toUtf8();
    // A token no Secret Service takes stays only in memory.
    secret_password_store_binary_sync(&tokenSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
        value.get(), nullptr, &error, "service", service.constData(), "account", "token", nullptr);
    g_clear_error(&error);
}

} // namespace online
