#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

namespace me {

// The avatar answers kept on disk between runs: one plain file for each address, in one folder,
// named by a hash of the address. Once the folder holds more than maxBytes, the oldest answers
// go. Anything but a plain file in an answer's place (a pipe, a folder, a link) is dropped
// unread; nothing is ever waited on. Main thread only.
class AvatarDiskStore
{
public:
    AvatarDiskStore(const QString &folder, qint64 maxBytes);

    // The answer kept for url when it is a plain file of 1 to maxBytes bytes; anything else in
    // its place is dropped.
    std::optional<QByteArray> read(const QUrl &url, qint64 maxBytes);
    // Keeps body as the answer for url, in place of whatever was there.
    void write(const QUrl &url, const QByteArray &body);
    // Drops whatever is kept for url.
    void remove(const QUrl &url);
    // Where the answer for url is kept.
    QString pathOf(const QUrl &url) const;

private:
    void trim();

    QString m_folder;
    qint64 m_maxBytes;
    // The bytes of the plain files kept, once the folder has been listed.
    std::optional<qint64> m_keptBytes;
};

} // namespace me
