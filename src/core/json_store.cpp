#include "core/json_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>

namespace core {

namespace {

bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool isLink(const QString &path)
{
    return QFileInfo(path).isSymLink();
}

bool isWord(QStringView text)
{
    const auto lower = [](QChar c) { return c.isLower(); };
    const auto upper = [](QChar c) { return c.isUpper(); };
    return std::all_of(text.begin(), text.end(), lower)
        || std::all_of(text.begin(), text.end(), upper);
}

// Renames the entry itself, also a link whose target is missing (which QFile would refuse).
bool moveEntry(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The name QSaveFile gives its temporary file: the file's name, "." and six random letters or
// digits. Six letters of one case read as a word ("games.json.backup") and may be the player's
// own copy: such a name stays (the rare leftover named so is left behind).
bool isSaveLeftover(const QString &entry, const QString &fileName)
{
    if (entry.size() != fileName.size() + 7 || !entry.startsWith(fileName)
        || entry.at(fileName.size()) != QLatin1Char('.'))
        return false;
    const QStringView random = QStringView(entry).sliced(fileName.size() + 1);
    for (const QChar c : random)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return !isWord(random);
}

// Whether the two plain files hold the same bytes, read a slice at a time (a set-aside file may be
// as large as anything the player put there).
bool sameContent(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly)
        || !second.open(QIODevice::ReadOnly))
        return false;
    constexpr qint64 slice = qint64(1) << 20;
    while (!first.atEnd()) {
        const QByteArray left = first.read(slice);
        if (left.isEmpty() || left != second.read(slice))
            return false;
    }
    return second.atEnd();
}

// A dated copy of path already set aside with exactly its content, if any.
bool hasSetAsideCopy(const QString &path, const QString &stem)
{
    const QFileInfo stemInfo(stem);
    const QDir folder = stemInfo.absoluteDir();
    const QStringList copies = folder.entryList(
        { stemInfo.fileName() + QStringLiteral(".unreadable-*.json") }, QDir::Files);
    return std::any_of(copies.begin(), copies.end(), [&](const QString &copy) {
        const QFileInfo info(folder.filePath(copy));
        return !info.isSymLink() && sameContent(path, info.filePath());
    });
}

} // namespace

void removeSaveLeftovers(const QString &path)
{
    const QFileInfo file(path);
    const QDir folder = file.absoluteDir();
    const QString name = file.fileName();
    const QStringList entries = folder.entryList(
        { name + QStringLiteral(".*") }, QDir::Files | QDir::System | QDir::Hidden);
    for (const QString &entry : entries)
        if (isSaveLeftover(entry, name))
            QFile::remove(folder.filePath(entry));
}

QString defaultStorageRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tavo");
}

JsonFileStore::JsonFileStore(
    const QString &nameSpace, const QString &name, const std::optional<QString> &root)
    : m_url(QDir(root.value_or(defaultStorageRoot()))
                .filePath(nameSpace + QLatin1Char('/') + name + QStringLiteral(".json")))
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{ }

JsonFileStore::JsonFileStore(OnFile, QString path)
    : m_url(std::move(path))
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
{ }

JsonFileStore JsonFileStore::onFile(const QString &path)
{
    return JsonFileStore(OnFile {}, path);
}

void JsonFileStore::quarantine(Quarantine mode) const
{
    const QString stamp
        = m_now().toUTC().toString(Qt::ISODate).replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString stem = m_url.endsWith(QLatin1String(".json")) ? m_url.chopped(5) : m_url;
    const QFileInfo info(m_url);
    // A file that stays unusable would otherwise be copied again at every launch.
    if (info.isFile() && !info.isSymLink() && hasSetAsideCopy(m_url, stem)) {
        if (mode == Quarantine::move)
            QFile::remove(m_url);
        return;
    }
    const QString base = stem + QStringLiteral(".unreadable-") + stamp;
    QString candidate = base + QStringLiteral(".json");
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    // A link or anything else that is no plain file is set aside as it is: copying would read
    // whatever a link points at, and a pipe would block.
    if (mode == Quarantine::move || info.isSymLink() || !info.isFile())
        moveEntry(m_url, candidate);
    else if (!QFile::copy(m_url, candidate))
        moveEntry(m_url, candidate); // what cannot be copied is kept by moving it instead
}

std::optional<QByteArray> JsonFileStore::read(Quarantine unreadable, qint64 maxBytes) const
{
    // Every save of this file runs to its end on one thread, so none is under way here.
    removeSaveLeftovers(m_url);
    const QFileInfo info(m_url);
    if (info.isSymLink()) {
        quarantine(Quarantine::move);
        return std::nullopt;
    }
    if (!info.exists())
        return std::nullopt;
    QFile file(m_url);
    if (info.isFile() && info.size() <= maxBytes && file.open(QIODevice::ReadOnly)) {
        // Sized by the file, not by the limit; a file that grew meanwhile is read on to the limit.
        QByteArray bytes = file.read(info.size() + 1);
        if (bytes.size() > info.size())
            bytes += file.read(maxBytes + 1 - bytes.size());
        if (file.error() == QFileDevice::NoError && bytes.size() <= maxBytes)
            return bytes;
        file.close();
    }
    quarantine(unreadable);
    return std::nullopt;
}

void JsonFileStore::write(const QJsonValue &value) const
{
    if (!QDir().mkpath(QFileInfo(m_url).absolutePath()))
        return;
    // QSaveFile would replace the link's target, which may be any file of the player's.
    if (isLink(m_url))
        quarantine(Quarantine::move);
    if (isLink(m_url))
        return;
    QSaveFile file(m_url);
    if (!file.open(QIODevice::WriteOnly))
        return;
    const QByteArray bytes = encodeJson(value);
    if (file.write(bytes) != bytes.size())
        return; // the temporary file is discarded, the old file stays
    file.commit();
}

} // namespace core
