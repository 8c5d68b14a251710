#include "core/preferences.h"

#include "core/json_store.h"

#include <QDir>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>

#include <cmath>
#include <mutex>

namespace core {

namespace {

bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    if (device.size() > maxFileBytes)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return true;
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    return device.write(bytes) == bytes.size();
}

QSettings::Format jsonFormat()
{
    static QSettings::Format format;
    static std::once_flag once;
    std::call_once(once, [] {
        format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson);
    });
    return format;
}

std::optional<QVariant> stored(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

bool isJsonObject(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    return error.error == QJsonParseError::NoError && document.isObject();
}

// QSettings treats a file it cannot parse as empty and writes its defaults over it at the next
// change, and it follows a link when it saves. So before it opens the file, whatever is not a
// plain, readable JSON object of a sane size goes aside under its dated name, as the stores' files
// do, and the settings start empty.
std::shared_ptr<QSettings> openChecked(const QString &path)
{
    const JsonFileStore file = JsonFileStore::onFile(path);
    const std::optional<QByteArray> bytes = file.read(JsonFileStore::Quarantine::move);
    if (bytes && !isJsonObject(*bytes))
        file.quarantine(JsonFileStore::Quarantine::move);
    return std::make_shared<QSettings>(path, jsonFormat());
}

} // namespace

std::shared_ptr<QSettings> openPreferences(const QString &path)
{
    if (!path.isEmpty())
        return openChecked(path);
    // One object for the application's own file, so every owner sees every write at once.
    static const std::shared_ptr<QSettings> shared = [] {
        const QString folder
            = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Tavo");
        QDir().mkpath(folder);
        return openChecked(folder + QStringLiteral("/preferences.json"));
    }();
    return shared;
}

std::optional<bool> preferenceBool(const QSettings &settings, const QString &key)
{
    const auto value = stored(settings, key);
    if (!value || value->typeId() != QMetaType::Bool)
        return std::nullopt;
    return value->toBool();
}

std::optional<qint64> preferenceInt(const QSettings &settings, const QString &key)
{
    const auto value = stored(settings, key);
    if (!value)
        return std::nullopt;
    switch (value->typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value->toLongLong();
    case QMetaType::Double: {
        const double number = value->toDouble();
        if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
            return std::nullopt;
        return qint64(number);
    }
    default:
        return std::nullopt;
    }
}

std::optional<QString> preferenceString(const QSettings &settings, const QString &key)
{
    const auto value = stored(settings, key);
    if (!value || value->typeId() != QMetaType::QString)
        return std::nullopt;
    return value->toString();
}

} // namespace core
