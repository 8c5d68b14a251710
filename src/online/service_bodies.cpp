/*
 * Turns the service's request and answer records into JSON and back. Encoders build objects from
 * literal keys; decoders take the value as an object, then fetch each member through the core
 * helpers for required and optional fields. A player's look becomes a patch in fromLook() before
 * it is encoded.
 */
#include "online/service_bodies.h"

using namespace core;
using namespace online;

namespace {

// A present but empty text is written as an empty string; only an absent one becomes null.
QJsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

ProfilePatch ProfilePatch::fromLook(const ProfileLook &look)
{
    // Read once because it fills both avatar.color and tint, so the two agree in a patch made
    // here.
    const QString color = look.avatarColor.rawValue();
    // Values go in by position: avatar (sticker, color, frame), title, showcase, tint, banner,
    // bio. Reordering text fields in the struct would still compile and swap their values.
    return { { look.avatarSticker, color, look.avatarFrame.rawValue() }, look.title, look.showcase,
        color, look.banner.rawValue(), ProfileLook::cleanBio(look.bio) };
}

QJsonValue JsonCodec<ProfilePatch>::encode(const ProfilePatch &patch)
{
    return QJsonObject { { QStringLiteral("avatar"),
                             QJsonObject { { QStringLiteral("sticker"), patch.avatar.sticker },
                                 { QStringLiteral("color"), patch.avatar.color },
                                 { QStringLiteral("frame"), patch.avatar.frame } } },
        { QStringLiteral("title"), textOrNull(patch.title) },
        { QStringLiteral("showcase"), toJson(patch.showcase) },
        { QStringLiteral("tint"), patch.tint }, { QStringLiteral("banner"), patch.banner },
        { QStringLiteral("bio"), textOrNull(patch.bio) } };
}

ProfilePatch JsonCodec<ProfilePatch>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    const QJsonObject avatar = requireObject(object, u"avatar");
    // The three reads look in the inner object, so each is wrapped with the key that object sits
    // under. The tint is read on its own further down and not compared with the avatar's color, so
    // a decoded patch may hold two different ones.
    return { { insideKey(u"avatar", [&] { return requireString(avatar, u"sticker"); }),
                 insideKey(u"avatar", [&] { return requireString(avatar, u"color"); }),
                 insideKey(u"avatar", [&] { return requireString(avatar, u"frame"); }) },
        optionalString(object, u"title"), requireField<QStringList>(object, u"showcase"),
        requireString(object, u"tint"), requireString(object, u"banner"),
        optionalString(object, u"bio") };
}

QJsonValue JsonCodec<SessionResponse>::encode(const SessionResponse &value)
{
    return QJsonObject { { QStringLiteral("token"), value.token },
        { QStringLiteral("profile"), toJson(value.profile) } };
}

SessionResponse JsonCodec<SessionResponse>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    return { requireString(object, u"token"), requireField<RemoteProfile>(object, u"profile") };
}

QJsonValue JsonCodec<MeResponse>::encode(const MeResponse &value)
{
    QJsonObject object { { QStringLiteral("profile"), toJson(value.profile) },
        { QStringLiteral("blocked"), toJson(value.blocked) } };
    // The request count may be absent, so it is added apart from the two fixed keys.
    insertOptional(object, u"incomingRequests", value.incomingRequests);
    return object;
}

MeResponse JsonCodec<MeResponse>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // An answer needs "blocked" even when nobody is blocked, as an empty list; only the request
    // count may be missing.
    return { requireField<RemoteProfile>(object, u"profile"),
        requireField<QStringList>(object, u"blocked"), optionalInt64(object, u"incomingRequests") };
}

QJsonValue JsonCodec<ProfileResponse>::encode(const ProfileResponse &value)
{
    return QJsonObject { { QStringLiteral("profile"), toJson(value.profile) } };
}

ProfileResponse JsonCodec<ProfileResponse>::decode(const QJsonValue &json)
{
    return { requireField<RemoteProfile>(objectValue(json), u"profile") };
}

QJsonValue JsonCodec<UsersResponse>::encode(const UsersResponse &value)
{
    return QJsonObject { { QStringLiteral("users"), toJson(value.users) } };
}

UsersResponse JsonCodec<UsersResponse>::decode(const QJsonValue &json)
{
    return { requireField<QList<RemoteProfile>>(objectValue(json), u"users") };
}

QJsonValue JsonCodec<RelationResponse>::encode(const RelationResponse &value)
{
    return QJsonObject { { QStringLiteral("relation"), toJson(value.relation) } };
}

RelationResponse JsonCodec<RelationResponse>::decode(const QJsonValue &json)
{
    return { requireField<Relation>(objectValue(json), u"relation") };
}
