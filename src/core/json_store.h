#pragma once

#include "core/json_codec.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace core {

// The folder under which every store keeps its files when no storage root is given:
// the user's data folder followed by "Tavo" (~/.local/share/Tavo).
QString defaultStorageRoot();

// Removes the temporary files that saves of path (through QSaveFile) cut short by a crash left
// beside it: "<name>.XXXXXX", six letters or digits. Only while no save of path is under way.
void removeSaveLeftovers(const QString &path);

// Largest file a store reads (64 MiB) unless its owner knows a smaller bound; anything bigger
// counts as unreadable.
inline constexpr qint64 maxFileBytes = qint64(64) << 20;

// The untyped file work of JSONStore: one file "<root>/<namespace>/<name>.json", read whole,
// written atomically, set aside under a dated name when it cannot be used. Nothing here reports a
// failure: a load gives nothing and a save is skipped.
class JsonFileStore
{
public:
    // root: the storage root; absent for defaultStorageRoot(). Touches no file.
    JsonFileStore(
        const QString &nameSpace, const QString &name, const std::optional<QString> &root = {});
    // The store of the file at path, which should end in ".json".
    static JsonFileStore onFile(const QString &path);

    // The file's full path.
    const QString &url() const { return m_url; }

    // The clock that dates set-aside copies (UTC); tests pass a fixed one.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    enum class Quarantine { move, copy };
    // Sets the file aside as "<name>.unreadable-<stamp>.json" (stamp 2026-03-01T08-15-30Z), or
    // "...-2.json", "-3" ... when that name is taken. A symbolic link, or anything else that is
    // no plain file, is always moved itself, never copied. A plain file whose exact content a
    // set-aside file already holds is not set aside again (a move then just removes it).
    // Failures are ignored.
    void quarantine(Quarantine mode) const;

    // The whole file. Nothing when there is no file; a file that exists but cannot be read (no
    // permission, a folder, larger than maxBytes) is set aside first as unreadable says, so a
    // later save cannot overwrite what it held. A symbolic link in the file's place is moved aside
    // unread. Temporary files that an interrupted save left beside the file are removed first.
    std::optional<QByteArray> read(
        Quarantine unreadable = Quarantine::copy, qint64 maxBytes = maxFileBytes) const;

protected:
    // Creates the folders, then replaces the file atomically with the compact, key-sorted JSON.
    // A symbolic link in the file's place is moved aside first: the save never writes through it.
    void write(const QJsonValue &value) const;

private:
    struct OnFile
    {
    };
    JsonFileStore(OnFile, QString path);

    QString m_url;
    std::function<QDateTime()> m_now;
};

// A JSON file holding one value of T.
template <JsonCodable T> class JSONStore : public JsonFileStore
{
public:
    using JsonFileStore::JsonFileStore;

    // Strict: content that does not decode as T is moved aside and gives nothing. A file larger
    // than maxBytes is unreadable (read() sets it aside) and never parsed.
    std::optional<T> load(qint64 maxBytes = maxFileBytes) const
    {
        const std::optional<QByteArray> bytes = read(Quarantine::copy, maxBytes);
        if (!bytes)
            return std::nullopt;
        try {
            return fromJson<T>(parseJson(*bytes));
        } catch (const DecodeError &) {
            quarantine(Quarantine::move);
            return std::nullopt;
        }
    }

    // For lists and maps: a strict read, else a copy is set aside (the file stays) and the
    // elements or entries that decode are kept, in file order. Nothing when the content is not
    // even a list (or object).
    std::optional<T> loadLossy() const requires LossyJsonCodable<T>
    {
        const std::optional<QByteArray> bytes = read();
        if (!bytes)
            return std::nullopt;
        QJsonValue json;
        try {
            json = parseJson(*bytes);
            return fromJson<T>(json);
        } catch (const DecodeError &) {
            quarantine(Quarantine::copy);
        }
        try {
            return JsonCodec<T>::decodeLossy(json);
        } catch (const DecodeError &) {
            return std::nullopt;
        }
    }

    // Silent on every failure; the next save writes the whole value again.
    void save(const T &value) const { write(toJson(value)); }
};

} // namespace core
