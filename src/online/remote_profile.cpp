/*
 * Turns a player's profile between its JSON form, an exact record and the look the game draws.
 * Decoding checks only the presence and type of fields, so the record keeps ids and raw values the
 * game does not know. look() is the step that replaces or drops such values, on a copy, and the
 * avatar's part is worked out first, then extended with the profile's own fields. Encoding writes
 * the record, not the look, so unknown values survive a round trip.
 */
#include "online/remote_profile.h"

#include "online/canonical_text.h"

#include "core/sticker.h"

using namespace core;

namespace online {

bool RemoteProfile::Avatar::operator==(const Avatar &other) const
{
    return canonicallyEqual(sticker, other.sticker) && canonicallyEqual(color, other.color)
        && canonicallyEqual(frame, other.frame)
        && canonicallyEqual(imageVersion, other.imageVersion);
}

const RemoteProfile::Stats &RemoteProfile::Stats::empty()
{
    static const Stats stats;
    return stats;
}

// Absent stats differ from Stats::empty(): a profile without statistics does not equal one whose
// counts are all 0.
bool RemoteProfile::operator==(const RemoteProfile &other) const
{
    return canonicallyEqual(username, other.username) && avatar == other.avatar
        && canonicallyEqual(title, other.title) && canonicallyEqual(showcase, other.showcase)
        && canonicallyEqual(tint, other.tint) && canonicallyEqual(banner, other.banner)
        && canonicallyEqual(bio, other.bio) && stats == other.stats
        && canonicallyEqual(joined, other.joined);
}

ProfileLook RemoteProfile::Avatar::look() const
{
    ProfileLook look;
    // An unknown id is skipped, so the default look's sticker stays in place.
    if (StickerCatalog::sticker(sticker))
        look.avatarSticker = sticker;
    look.avatarColor = Tint::fromRawValue(color).value_or(Tint::tangerine);
    if (frame)
        look.avatarFrame = AvatarFrame::fromRawValue(*frame).value_or(AvatarFrame::none);
    look.avatarImageVersion = imageVersion;
    return look;
}

ProfileLook RemoteProfile::look() const
{
    const auto known = [](const QString &id) { return StickerCatalog::sticker(id).has_value(); };
    ProfileLook look = avatar.look();
    // Passed on without a lookup, unlike the showcase ids below, so the look can carry a title id
    // the game does not know.
    look.title = title;
    // Order and repeats survive: a known id, an unknown one and the first again append the known
    // id twice.
    for (const QString &id : showcase)
        if (known(id))
            look.showcase.append(id);
    // Only a banner that was sent but is unknown becomes wash here; an absent one leaves the
    // default look's banner.
    if (banner)
        look.banner = ProfileBanner::fromRawValue(*banner).value_or(ProfileBanner::wash);
    look.bio = ProfileLook::cleanBio(bio);
    return look;
}

} // namespace online

using online::RemoteProfile;

QJsonValue JsonCodec<RemoteProfile::Avatar>::encode(const RemoteProfile::Avatar &avatar)
{
    QJsonObject object { { QStringLiteral("sticker"), avatar.sticker },
        { QStringLiteral("color"), avatar.color } };
    insertOptional(object, u"frame", avatar.frame);
    insertOptional(object, u"imageVersion", avatar.imageVersion);
    return object;
}

RemoteProfile::Avatar JsonCodec<RemoteProfile::Avatar>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // Filled by position, so the order must match the fields in the struct; two texts swapped here
    // would still compile.
    return { requireString(object, u"sticker"), requireString(object, u"color"),
        optionalString(object, u"frame"), optionalString(object, u"imageVersion") };
}

QJsonValue JsonCodec<RemoteProfile::Stats::Best>::encode(const RemoteProfile::Stats::Best &best)
{
    // With no best times this gives an empty object, which decode() reads back as three absent
    // times.
    QJsonObject object;
    insertOptional(object, u"easy", best.easy);
    insertOptional(object, u"medium", best.medium);
    insertOptional(object, u"hard", best.hard);
    return object;
}

RemoteProfile::Stats::Best JsonCodec<RemoteProfile::Stats::Best>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    return { optionalInt64(object, u"easy"), optionalInt64(object, u"medium"),
        optionalInt64(object, u"hard") };
}

QJsonValue JsonCodec<RemoteProfile::Stats>::encode(const RemoteProfile::Stats &stats)
{
    // The best object is written even when it holds no times, because decode() requires its key.
    return QJsonObject { { QStringLiteral("solved"), stats.solved },
        { QStringLiteral("streak"), stats.streak },
        { QStringLiteral("longestStreak"), stats.longestStreak },
        { QStringLiteral("best"), toJson(stats.best) },
        { QStringLiteral("trophies"), stats.trophies },
        { QStringLiteral("stickers"), stats.stickers } };
}

RemoteProfile::Stats JsonCodec<RemoteProfile::Stats>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // Also by position: five of the six values are whole numbers, so a wrong order would compile
    // and mix up the counts.
    return { requireInt64(object, u"solved"), requireInt64(object, u"streak"),
        requireInt64(object, u"longestStreak"),
        requireField<RemoteProfile::Stats::Best>(object, u"best"),
        requireInt64(object, u"trophies"), requireInt64(object, u"stickers") };
}

QJsonValue JsonCodec<RemoteProfile>::encode(const RemoteProfile &profile)
{
    QJsonObject object { { QStringLiteral("username"), profile.username },
        { QStringLiteral("avatar"), toJson(profile.avatar) },
        { QStringLiteral("showcase"), toJson(profile.showcase) },
        { QStringLiteral("tint"), profile.tint } };
    // From here on an absent value leaves its key out, while the four above are written even when
    // empty.
    insertOptional(object, u"title", profile.title);
    insertOptional(object, u"banner", profile.banner);
    insertOptional(object, u"bio", profile.bio);
    insertOptional(object, u"stats", profile.stats);
    insertOptional(object, u"joined", profile.joined);
    return object;
}

RemoteProfile JsonCodec<RemoteProfile>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    RemoteProfile profile;
    profile.username = requireString(object, u"username");
    profile.avatar = requireField<RemoteProfile::Avatar>(object, u"avatar");
    profile.title = optionalString(object, u"title");
    profile.showcase = requireField<QStringList>(object, u"showcase");
    profile.tint = requireString(object, u"tint");
    profile.banner = optionalString(object, u"banner");
    profile.bio = optionalString(object, u"bio");
    // Absent stats are accepted, but stats that are present must be complete: an object without
    // trophies fails the whole profile.
    profile.stats = optionalField<RemoteProfile::Stats>(object, u"stats");
    profile.joined = optionalString(object, u"joined");
    return profile;
}
