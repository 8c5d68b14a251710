#pragma once

#include "core/day.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

namespace core {

// The launch settings: a storage folder, a day and a service address that override the real ones
// for one run. Each is read afresh at every call, from a "-Key value" pair of the command line
// first (the last pair wins), then from the preferences. On the command line, any argument that
// starts with "-" and has another after it is a key and that other its value, whatever either
// holds: "-TavoToday -TavoStorageRoot /x" gives TavoToday "-TavoStorageRoot" and TavoStorageRoot
// "/x", and "-TavoToday=2026-01-05 x" gives the unread key "TavoToday=2026-01-05" the value "x".
class LaunchOptions
{
public:
    // The launch settings the program reads, in the order they are named to the player.
    static const QStringList &keys();

    // arguments: the process arguments, program name first. settings: the preferences, or null.
    LaunchOptions(QStringList arguments, std::shared_ptr<QSettings> settings);
    // QCoreApplication::arguments() and the application's preferences (core/preferences.h).
    static LaunchOptions current();

    // "TavoStorageRoot": an absolute folder path (a relative one is taken from the current
    // folder). Absent when unset or empty.
    std::optional<QString> storageRoot() const;
    // "TavoToday": the command line's day, else the preferences' day; a text that is no day of
    // the calendar (2026-02-30 and 0000-01-01 are not) is passed over. Absent when neither holds
    // a day.
    std::optional<Day> today() const;
    // Why a "TavoToday" text is passed over, one line for the player per place that holds one
    // that is no day, naming the day used instead. Empty when nothing is passed over.
    QStringList todayRefusals() const;
    // "TavoAPIBase": an https address, or http to a loopback host (127.0.0.0/8, ::1, localhost),
    // without a user name or password; anything else is ignored as if unset.
    std::optional<QUrl> apiBase() const;
    // Why "TavoAPIBase" is ignored, in one line for the player: where the setting came from, its
    // text (decoded, without any user name, password, query or fragment) and the reason. Absent
    // when the setting is unset, empty or used.
    std::optional<QString> apiBaseRefusal() const;
    // "TavoUITest": "true", "yes" or a non-zero number; false when absent.
    bool isUITest() const;

    // The launch settings of keys() that the command line gives, found as their readers find them.
    QStringList givenKeys() const;

    // A setting as found, command line first (arguments are text; preferences keep their type).
    std::optional<QVariant> value(const QString &key) const;
    std::optional<QString> text(const QString &key) const;

    // Whether a service base address may be used: https, or http to a loopback host.
    static bool isAcceptableAPIBase(const QUrl &url);

    // Whether arguments[index] (program name first) is the key of a "-Key value" pair: it starts
    // with "-" and another argument follows it.
    static bool startsPair(const QStringList &arguments, qsizetype index);

private:
    struct Found
    {
        QVariant value;
        bool fromCommandLine;
    };
    std::optional<Found> find(const QString &key) const;
    std::optional<QVariant> fromCommandLine(const QString &key) const;
    std::optional<QVariant> fromPreferences(const QString &key) const;

    QStringList m_arguments;
    std::shared_ptr<QSettings> m_settings;
};

} // namespace core
