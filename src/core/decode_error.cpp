/*
 * Builds decoding errors whose path grows from the inside out, as each enclosing level wraps the
 * error with its own key.
 */
#include "core/decode_error.h"

namespace core {

namespace {

std::string message(const QString &description, const QString &path)
{
    if (path.isEmpty())
        return description.toStdString();
    return QString(path + QStringLiteral(": ") + description).toStdString();
}

} // namespace

DecodeError::DecodeError(const QString &description, const QString &path)
    : std::runtime_error(message(description, path))
    , m_description(description)
    , m_path(path)
{ }

DecodeError DecodeError::inside(const QString &key) const
{
    if (m_path.isEmpty())
        return DecodeError(m_description, key);
    // An index joins without a dot: "[3]" inside "stickers" gives "stickers[3]", while
    // "avatarColor" inside "look" gives "look.avatarColor".
    const bool index = m_path.startsWith(QLatin1Char('['));
    return DecodeError(m_description, key + (index ? QString() : QStringLiteral(".")) + m_path);
}

} // namespace core
