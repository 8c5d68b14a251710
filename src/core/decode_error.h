#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// A JSON value that does not have the form a record requires. `description()` is the bare reason
// ("Bad day 2026-02"); `path()` names where it was found ("look.avatarColor", "stickers[3]"),
// empty at the top level.
class DecodeError : public std::runtime_error
{
public:
    explicit DecodeError(const QString &description, const QString &path = {});

    const QString &description() const { return m_description; }
    const QString &path() const { return m_path; }

    // The same error found inside the member `key` of an object (or element of an array).
    DecodeError inside(const QString &key) const;

private:
    QString m_description;
    QString m_path;
};

} // namespace core
