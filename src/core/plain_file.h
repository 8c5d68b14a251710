#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace core {

// The bytes of the plain file at path, which may be empty. The file is opened without waiting,
// so a named pipe or a device in its place is never waited on, and a symbolic link is followed
// only when followLinks. Absent when path names no plain file, cannot be read, or holds more than
// maxBytes.
std::optional<QByteArray> readPlainFile(const QString &path, qint64 maxBytes, bool followLinks);

} // namespace core
