#include "core/preferences.h"

#include "core/json_store.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFileDevice>
#include <QFileInfo>
#include <QHash>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <mutex>

namespace core {

namespace {

// What this process last read from or wrote to each preferences file: QSettings reads a file
// again whenever its size or time changed, and writes its keys back over whatever it found.
struct FileState
{
    std::optional<QByteArray> digest; // of the content last read or written; none before any
    QSettings::SettingsMap keys; // the keys last read or written
};

std::mutex &statesLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, FileState> &states()
{
    static QHash<QString, FileState> map;
    return map;
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

QString pathOf(const QIODevice &device)
{
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    return file ? QFileInfo(file->fileName()).absoluteFilePath() : QString();
}

std::optional<QSettings::SettingsMap> parsed(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    QSettings::SettingsMap map;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        map.insert(it.key(), it.value().toVariant());
    return map;
}

// The content of the plain file at path, up to the stores' limit; none for anything else.
std::optional<QByteArray> plainContent(const QString &path)
{
    const QFileInfo info(path);
    QFile file(path);
    if (info.isSymLink() || !info.isFile() || info.size() > maxFileBytes
        || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(maxFileBytes + 1);
}

// A link or damage put in place of the file while the program runs is set aside like at the
// open, and the keys read before stand: another program's mistake costs no setting.
bool readJson(QIODevice &device, QSettings::SettingsMap &map)
{
    const QString path = pathOf(device);
    const bool tooLarge = device.size() > maxFileBytes;
    const QByteArray bytes = tooLarge ? QByteArray() : device.readAll();
    const std::optional<QSettings::SettingsMap> keys = tooLarge ? std::nullopt : parsed(bytes);
    if (path.isEmpty()) {
        if (keys)
            map = *keys;
        return keys.has_value();
    }
    const std::lock_guard guard(statesLock());
    FileState &state = states()[path];
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) {
        JsonFileStore::onFile(path).quarantine(JsonFileStore::Quarantine::move);
        map = state.keys;
        return true;
    }
    if (!keys) {
        // Known keys stand only for a file seen before; a first read of damage starts empty.
        if (!state.digest)
            return false;
        JsonFileStore::onFile(path).quarantine(JsonFileStore::Quarantine::copy);
        state.digest = digest(bytes);
        map = state.keys;
        return true;
    }
    state.digest = digest(bytes);
    state.keys = *keys;
    map = *keys;
    return true;
}

QByteArray jsonBytes(const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), QJsonValue::fromVariant(it.value()));
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// A plain file of our own at path holding map, remembered as what was written last.
void writeOwnFile(const QString &path, const QSettings::SettingsMap &map, FileState &state)
{
    const QByteArray bytes = jsonBytes(map);
    QSaveFile own(path);
    if (own.open(QIODevice::WriteOnly) && own.write(bytes) == bytes.size() && own.commit()) {
        state.digest = digest(bytes);
        state.keys = map;
    }
}

bool writeJson(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = jsonBytes(map);
    const QString path = pathOf(device);
    if (path.isEmpty())
        return device.write(bytes) == bytes.size();

    const std::lock_guard guard(statesLock());
    FileState &state = states()[path];
    const JsonFileStore file = JsonFileStore::onFile(path);
    const QFileInfo info(path);
    // QSettings's QSaveFile resolved a link when it opened, and would replace the link's target.
    // The link goes aside, a file of our own takes its place, and QSettings's write is dropped.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        file.quarantine(JsonFileStore::Quarantine::move);
        writeOwnFile(path, map, state);
        return false;
    }
    // Content that changed since it was last read is kept under a dated name before it goes.
    const std::optional<QByteArray> current = plainContent(path);
    if (current && !current->isEmpty() && digest(*current) != state.digest.value_or(QByteArray()))
        file.quarantine(JsonFileStore::Quarantine::copy);
    if (device.write(bytes) != bytes.size())
        return false;
    state.digest = digest(bytes);
    state.keys = map;
    return true;
}

QSettings::Format jsonFormat()
{
    static QSettings::Format format;
    static std::once_flag once;
    std::call_once(once,
        [] { format = QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson); });
    return format;
}

std::optional<QVariant> stored(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid())
        return std::nullopt;
    return value;
}

// Whether path is free for QSettings to open: absent, or a plain file. Anything else (a named
// pipe, a folder, a device, a link) is first set aside without being opened; a pipe opened to
// read would wait for a writer without end, and QSettings opens the file to read before every
// write. False while it is still there.
bool clearForSettings(const QString &path)
{
    const auto clear = [&path] {
        const QFileInfo info(path);
        return !info.isSymLink() && (!info.exists() || info.isFile());
    };
    if (path.isEmpty() || clear())
        return true;
    JsonFileStore::onFile(path).quarantine(JsonFileStore::Quarantine::move);
    if (!clear())
        return false;
    // QSettings would take the empty place for a file emptied on purpose and drop every key it
    // read; the keys known last take the place instead, and QSettings reads them back.
    const std::lock_guard guard(statesLock());
    const auto state = states().find(QFileInfo(path).absoluteFilePath());
    if (state != states().end() && state->digest)
        writeOwnFile(path, state->keys, *state);
    return true;
}

// QSettings writes its changes from its event loop after a change, at sync() and when it goes;
// the first and the last look at the file's place here first.
class CheckedSettings : public QSettings
{
public:
    CheckedSettings(const QString &path, Format format)
        : QSettings(path, format)
    { }
    ~CheckedSettings() override { clearForSettings(fileName()); }

protected:
    bool event(QEvent *event) override
    {
        // Left pending, the changes wait in memory for the next sync or the end.
        if (event->type() == QEvent::UpdateRequest && !clearForSettings(fileName()))
            return true;
        return QSettings::event(event);
    }
};

// QSettings treats a file it cannot parse as empty and writes its defaults over it at the next
// change, and it follows a link when it saves. So before it opens the file, whatever is not a
// plain, readable JSON object of a sane size goes aside under its dated name, as the stores' files
// do, and the settings start empty.
std::shared_ptr<QSettings> openChecked(const QString &path)
{
    const JsonFileStore file = JsonFileStore::onFile(path);
    const std::optional<QByteArray> bytes = file.read(JsonFileStore::Quarantine::move);
    if (bytes && !parsed(*bytes))
        file.quarantine(JsonFileStore::Quarantine::move);
    return std::make_shared<CheckedSettings>(path, jsonFormat());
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

void syncPreferences(QSettings &settings)
{
    if (clearForSettings(settings.fileName()))
        settings.sync();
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
