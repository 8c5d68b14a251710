#pragma once

#include "online/remote_profile.h"

#include <QList>

#include <array>
#include <optional>

namespace online {

// One row of a daily board; identified by its username.
struct LeaderboardEntry
{
    qint64 rank = 0;
    QString username;
    RemoteProfile::Avatar avatar;
    std::optional<QString> title;
    QString tint;
    qint64 seconds = 0;
    qint64 mistakes = 0;

    const QString &id() const { return username; }
    // Texts compare as canonically equivalent Unicode, case-sensitively.
    bool operator==(const LeaderboardEntry &other) const;
};

// One daily board of a day and difficulty, rows in the service's order.
struct Leaderboard
{
    QString date;
    QString difficulty;
    QString scope; // "friends" or "global" as asked
    qint64 total = 0; // solves on the board as the service counts them
    QList<LeaderboardEntry> entries;
    std::optional<LeaderboardEntry> me; // the signed-in player's own row
};

// How the viewer stands to another player; travels as its raw value.
class Relation
{
public:
    enum Value : std::uint8_t { self, friends, outgoing, incoming, blocked, none };

    constexpr Relation() = default;
    constexpr Relation(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<Relation, 6> allCases()
    {
        return { self, friends, outgoing, incoming, blocked, none };
    }
    // Exactly one of the six raw values (case-sensitive); absent for any other text.
    static std::optional<Relation> fromRawValue(QStringView raw);

    QString rawValue() const;

private:
    Value m_value = none;
};

inline size_t qHash(Relation relation, size_t seed = 0)
{
    return qHash(relation.rawValue(), seed);
}

// Another player's profile with the viewer's relation to them.
struct PlayerPage
{
    RemoteProfile profile;
    Relation relation;
};

// The player's friends and open friend requests.
struct FriendsList
{
    QList<RemoteProfile> friends;
    QList<RemoteProfile> incoming; // requests sent to the player
    QList<RemoteProfile> outgoing; // requests the player sent

    static const FriendsList &empty();
};

} // namespace online

template <> struct core::JsonCodec<online::LeaderboardEntry>
{
    static QJsonValue encode(const online::LeaderboardEntry &entry);
    static online::LeaderboardEntry decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::Leaderboard>
{
    static QJsonValue encode(const online::Leaderboard &board);
    static online::Leaderboard decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::PlayerPage>
{
    static QJsonValue encode(const online::PlayerPage &page);
    static online::PlayerPage decode(const QJsonValue &json);
};

template <> struct core::JsonCodec<online::FriendsList>
{
    static QJsonValue encode(const online::FriendsList &list);
    static online::FriendsList decode(const QJsonValue &json);
};
