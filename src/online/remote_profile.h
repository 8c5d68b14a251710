#pragma once

#include "core/json_codec.h"
#include "core/profile_look.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace online {

// A player's profile as the service returns it. Values are kept as sent: nothing is trimmed,
// looked up or range-checked. Texts compare as canonically equivalent Unicode, case-sensitively.
struct RemoteProfile
{
    struct Avatar
    {
        QString sticker; // catalogue sticker id
        QString color; // a tint raw value
        std::optional<QString> frame; // an avatar frame raw value
        std::optional<QString> imageVersion; // version of the uploaded photo; absent for none

        // The look of this avatar alone: an unknown sticker becomes "pencil", an unknown colour
        // tangerine, an unknown or absent frame none (raw values match exactly); the version
        // is kept; every other field is the default look's.
        core::ProfileLook look() const;

        bool operator==(const Avatar &other) const;
    };

    struct Stats
    {
        // Best times in whole seconds; absent where the player has none.
        struct Best
        {
            std::optional<qint64> easy;
            std::optional<qint64> medium;
            std::optional<qint64> hard;

            bool operator==(const Best &) const = default;
        };

        qint64 solved = 0;
        qint64 streak = 0; // days
        qint64 longestStreak = 0; // days
        Best best;
        qint64 trophies = 0;
        qint64 stickers = 0;

        // All counts 0, no best times.
        static const Stats &empty();

        bool operator==(const Stats &) const = default;
    };

    QString username;
    Avatar avatar;
    std::optional<QString> title; // title id
    QStringList showcase; // sticker ids in display order
    QString tint; // kept by the service; the look does not read it
    std::optional<QString> banner; // a profile banner raw value
    std::optional<QString> bio;
    std::optional<Stats> stats;
    std::optional<QString> joined; // a day as "yyyy-mm-dd", unchecked

    const QString &id() const { return username; }

    // The local look: unknown stickers become "pencil" (and leave the showcase), unknown colours
    // tangerine, unknown frames none, unknown banners wash; the bio is cleaned. Never fails.
    core::ProfileLook look() const;

    bool operator==(const RemoteProfile &other) const;
};

} // namespace online

// Required keys must be present and not null; optional ones may be missing or null; a wrong type
// anywhere fails the record. Absent optionals are left out when writing.
template <> struct core::JsonCodec<online::RemoteProfile::Avatar>
{
    static QJsonValue encode(const online::RemoteProfile::Avatar &avatar);
    static online::RemoteProfile::Avatar decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::RemoteProfile::Stats::Best>
{
    static QJsonValue encode(const online::RemoteProfile::Stats::Best &best);
    static online::RemoteProfile::Stats::Best decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::RemoteProfile::Stats>
{
    static QJsonValue encode(const online::RemoteProfile::Stats &stats);
    static online::RemoteProfile::Stats decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::RemoteProfile>
{
    static QJsonValue encode(const online::RemoteProfile &profile);
    static online::RemoteProfile decode(const QJsonValue &json);
};
