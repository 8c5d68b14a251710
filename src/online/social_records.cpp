/*
 * Compares the rows of daily boards, gives relations their texts and converts the social records
 * to and from JSON. The codecs nest: a board encodes its rows, and a page its profile and
 * relation, through toJson(), and decoding reads them back with requireField() or optionalField().
 * Records are filled by position, so each decoder depends on the field order in the header.
 */
#include "online/social_records.h"

#include "online/canonical_text.h"

#include "core/raw_value.h"

using namespace core;
using online::FriendsList;
using online::Leaderboard;
using online::LeaderboardEntry;
using online::PlayerPage;
using online::RemoteProfile;

namespace online {

bool LeaderboardEntry::operator==(const LeaderboardEntry &other) const
{
    // Canonical comparison makes "é" as one character equal to "e" followed by a combining accent.
    // All seven fields count, so two rows of one player with different times are unequal although
    // id() is the same.
    return rank == other.rank && canonicallyEqual(username, other.username)
        && avatar == other.avatar && canonicallyEqual(title, other.title)
        && canonicallyEqual(tint, other.tint) && seconds == other.seconds
        && mistakes == other.mistakes;
}

std::optional<Relation> Relation::fromRawValue(QStringView raw)
{
    return caseWithRawValue<Relation>(raw);
}

QString Relation::rawValue() const
{
    // There is no default label, so a compiler can warn when a new case lacks a text. The case
    // none leaves the switch to share the last return. qHash() hashes these texts too.
    switch (m_value) {
    case self:
        return QStringLiteral("self");
    case friends:
        return QStringLiteral("friends");
    case outgoing:
        return QStringLiteral("outgoing");
    case incoming:
        return QStringLiteral("incoming");
    case blocked:
        return QStringLiteral("blocked");
    case none:
        break;
    }
    return QStringLiteral("none");
}

const FriendsList &FriendsList::empty()
{
    // Built on the first call, once even if threads race for it, and shared by every caller after
    // that.
    static const FriendsList list;
    return list;
}

} // namespace online

QJsonValue JsonCodec<LeaderboardEntry>::encode(const LeaderboardEntry &entry)
{
    QJsonObject object { { QStringLiteral("rank"), entry.rank },
        { QStringLiteral("username"), entry.username },
        { QStringLiteral("avatar"), toJson(entry.avatar) }, { QStringLiteral("tint"), entry.tint },
        { QStringLiteral("seconds"), entry.seconds },
        { QStringLiteral("mistakes"), entry.mistakes } };
    // The title is the only optional member of a row, so it is added after the six fixed keys.
    insertOptional(object, u"title", entry.title);
    return object;
}

LeaderboardEntry JsonCodec<LeaderboardEntry>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // The title comes between avatar and tint here, as in the struct, although encode() adds it
    // last. Swapping seconds and mistakes would compile unnoticed, since both are whole numbers.
    return { requireInt64(object, u"rank"), requireString(object, u"username"),
        requireField<RemoteProfile::Avatar>(object, u"avatar"), optionalString(object, u"title"),
        requireString(object, u"tint"), requireInt64(object, u"seconds"),
        requireInt64(object, u"mistakes") };
}

QJsonValue JsonCodec<Leaderboard>::encode(const Leaderboard &board)
{
    QJsonObject object { { QStringLiteral("date"), board.date },
        { QStringLiteral("difficulty"), board.difficulty },
        { QStringLiteral("scope"), board.scope }, { QStringLiteral("total"), board.total },
        { QStringLiteral("entries"), toJson(board.entries) } };
    insertOptional(object, u"me", board.me);
    return object;
}

Leaderboard JsonCodec<Leaderboard>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // An empty board still needs "entries", as an empty array, while "me" may be missing. The
    // total is taken as sent and not compared with the number of rows.
    return { requireString(object, u"date"), requireString(object, u"difficulty"),
        requireString(object, u"scope"), requireInt64(object, u"total"),
        requireField<QList<LeaderboardEntry>>(object, u"entries"),
        optionalField<LeaderboardEntry>(object, u"me") };
}

QJsonValue JsonCodec<PlayerPage>::encode(const PlayerPage &page)
{
    return QJsonObject { { QStringLiteral("profile"), toJson(page.profile) },
        { QStringLiteral("relation"), toJson(page.relation) } };
}

PlayerPage JsonCodec<PlayerPage>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    return { requireField<RemoteProfile>(object, u"profile"),
        requireField<online::Relation>(object, u"relation") };
}

QJsonValue JsonCodec<FriendsList>::encode(const FriendsList &list)
{
    return QJsonObject { { QStringLiteral("friends"), toJson(list.friends) },
        { QStringLiteral("incoming"), toJson(list.incoming) },
        { QStringLiteral("outgoing"), toJson(list.outgoing) } };
}

FriendsList JsonCodec<FriendsList>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // All three lists have one type, so only their order ties each key to its field: swapping the
    // last two would show received requests as sent ones.
    return { requireField<QList<RemoteProfile>>(object, u"friends"),
        requireField<QList<RemoteProfile>>(object, u"incoming"),
        requireField<QList<RemoteProfile>>(object, u"outgoing") };
}
