#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace core {

// The user preferences: a QSettings over a JSON file, so every value keeps its type (a boolean
// stays a boolean, a number a number) where the platform's INI files would turn all into text.
// path: the file to use; empty for the application's own (<config>/Tavo/preferences.json), for
// which every call returns the same object (main thread only).
// Keys are flat dotted names ("sudoku.showTimer"). A file that cannot be used (not a JSON object,
// larger than the stores' limit, a symbolic link) is moved aside under a dated name first
// ("preferences.unreadable-<stamp>.json"), and the preferences start empty. While the program
// runs, every read and write checks the file again: a link or other entry put in its place goes
// aside and is replaced by a plain file, never written through; content that changed on disk
// since it was last read gets a dated copy before it is replaced; damage keeps the keys known.
// Anything that is no plain file (a named pipe, a folder, a device, a link) found in the file's
// place when the settings write, on their own after a change, at sync or when they go, is set aside
// unopened first: opening a pipe would wait for a writer without end. While it cannot be set
// aside (a folder that cannot be written to), changes stay in memory until the settings go.
std::shared_ptr<QSettings> openPreferences(const QString &path = QString());

// Writes the pending changes of settings to its file now, with the care openPreferences takes.
// Use it instead of QSettings::sync().
void syncPreferences(QSettings &settings);

// Typed reads: absent when the key is missing or holds a value of another type.
std::optional<bool> preferenceBool(const QSettings &settings, const QString &key);
// A whole number (a stored 2.5 or "2" is absent).
std::optional<qint64> preferenceInt(const QSettings &settings, const QString &key);
std::optional<QString> preferenceString(const QSettings &settings, const QString &key);

} // namespace core
