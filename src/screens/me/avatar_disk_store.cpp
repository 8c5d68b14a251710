#include "screens/me/avatar_disk_store.h"

#include "core/plain_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace me {

AvatarDiskStore::AvatarDiskStore(const QString &folder, qint64 maxBytes)
    : m_folder(folder)
    , m_maxBytes(maxBytes)
{ }

QString AvatarDiskStore::pathOf(const QUrl &url) const
{
    const QByteArray address = url.toString(QUrl::FullyEncoded).toUtf8();
    return m_folder + u'/'
        + QString::fromLatin1(
            QCryptographicHash::hash(address, QCryptographicHash::Sha256).toHex());
}

std::optional<QByteArray> AvatarDiskStore::read(const QUrl &url, qint64 maxBytes)
{
    const QString path = pathOf(url);
    std::optional<QByteArray> bytes = core::readPlainFile(path, maxBytes, false);
    if (bytes && !bytes->isEmpty())
        return bytes;
    remove(url);
    return std::nullopt;
}

void AvatarDiskStore::write(const QUrl &url, const QByteArray &body)
{
    const QString path = pathOf(url);
    struct stat info = {};
    qint64 replaced = 0; // the bytes of the answer this one takes the place of
    if (::lstat(QFile::encodeName(path).constData(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            remove(url); // a file cannot be renamed over a folder
        else if (S_ISREG(info.st_mode))
            replaced = info.st_size;
    }
    QDir().mkpath(m_folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        return;
    if (m_keptBytes)
        *m_keptBytes = std::max<qint64>(0, *m_keptBytes + body.size() - replaced);
    // The folder is listed once to learn what it holds, then again only past the bound.
    if (!m_keptBytes || *m_keptBytes > m_maxBytes)
        trim();
}

void AvatarDiskStore::remove(const QUrl &url)
{
    const QString path = pathOf(url);
    const QByteArray name = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(name.constData(), &info) != 0)
        return;
    // A link goes, never what it leads to.
    if (S_ISDIR(info.st_mode))
        QDir(path).removeRecursively();
    else if (::unlink(name.constData()) == 0 && S_ISREG(info.st_mode) && m_keptBytes)
        *m_keptBytes = std::max<qint64>(0, *m_keptBytes - info.st_size);
}

void AvatarDiskStore::trim()
{
    // Newest first; a pipe or a device is not listed, and is never read.
    const QFileInfoList kept
        = QDir(m_folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Time);
    qint64 total = 0;
    qint64 staying = 0;
    for (const QFileInfo &file : kept) {
        total += file.size();
        if (total <= m_maxBytes || !QFile::remove(file.filePath()))
            staying += file.size();
    }
    m_keptBytes = staying;
}

} // namespace me
