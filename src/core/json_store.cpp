#include "core/json_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace core {

namespace {

bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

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

void JsonFileStore::quarantine(Quarantine mode) const
{
    const QString stamp
        = m_now().toUTC().toString(Qt::ISODate).replace(QLatin1Char(':'), QLatin1Char('-'));
    const QString base = m_url.chopped(5) + QStringLiteral(".unreadable-") + stamp;
    QString candidate = base + QStringLiteral(".json");
    for (int n = 2; taken(candidate); ++n)
        candidate = base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json");
    if (mode == Quarantine::move)
        QFile::rename(m_url, candidate);
    else if (!QFile::copy(m_url, candidate))
        QFile::rename(m_url, candidate); // what cannot be copied is kept by moving it instead
}

std::optional<QByteArray> JsonFileStore::read() const
{
    const QFileInfo info(m_url);
    if (!info.exists())
        return std::nullopt;
    QFile file(m_url);
    if (info.isFile() && info.size() <= maxFileBytes && file.open(QIODevice::ReadOnly)) {
        // Sized by the file, not by the limit; a file that grew meanwhile is read on to the limit.
        QByteArray bytes = file.read(info.size() + 1);
        if (bytes.size() > info.size())
            bytes += file.read(maxFileBytes + 1 - bytes.size());
        if (file.error() == QFileDevice::NoError && bytes.size() <= maxFileBytes)
            return bytes;
        file.close();
    }
    quarantine(Quarantine::copy);
    return std::nullopt;
}

void JsonFileStore::write(const QJsonValue &value) const
{
    if (!QDir().mkpath(QFileInfo(m_url).absolutePath()))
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
