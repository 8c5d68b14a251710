/*
 * Converts a player's look between its C++ values and JSON, and cleans the free text in it. Frames
 * and banners are stored as words from two tables; reading a word back compares it with rawValue()
 * of the cases in turn, so the tables serve both directions. decode() takes a bio as it finds it,
 * so cleanBio() has to be called by whoever changes a look.
 */
#include "core/profile_look.h"

#include "core/raw_value.h"

#include <QTextBoundaryFinder>

namespace core {

namespace {

// Indexed by AvatarFrame::Value, so the order must follow the enumeration: gold is 3 and
// frameRaw[3] is "gold". Renaming a word makes saved looks that hold the old one fail to decode.
constexpr std::array<QStringView, 6> frameRaw { u"none", u"ring", u"double", u"gold", u"holo",
    u"pixel" };
constexpr std::array<QStringView, 6> bannerRaw { u"wash", u"grid", u"dots", u"stripes", u"sunset",
    u"aurora" };

bool isLineBreak(QChar ch)
{
    switch (ch.unicode()) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString firstCharacters(const QString &text, int limit)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The first boundary returned ends the first character. For "e" with a combining accent, then
    // "xy", the boundaries are 2, 3 and 4, so a limit of 2 cuts at 3. A limit below 1 never
    // matches the count and gives the whole text.
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (++count == limit)
            return text.left(at);
    }
    return text;
}

std::optional<AvatarFrame> AvatarFrame::fromRawValue(QStringView raw)
{
    return caseWithRawValue<AvatarFrame>(raw);
}

QString AvatarFrame::rawValue() const
{
    return frameRaw[m_value].toString();
}

QString AvatarFrame::name() const
{
    return m_value == none ? QStringLiteral("Clean") : capitalised(frameRaw[m_value]);
}

std::optional<ProfileBanner> ProfileBanner::fromRawValue(QStringView raw)
{
    return caseWithRawValue<ProfileBanner>(raw);
}

QString ProfileBanner::rawValue() const
{
    return bannerRaw[m_value].toString();
}

QString ProfileBanner::name() const
{
    return capitalised(bannerRaw[m_value]);
}

std::optional<QString> ProfileLook::cleanBio(const std::optional<QString> &bio)
{
    if (!bio)
        return std::nullopt;
    QString text = *bio;
    for (QChar &ch : text) {
        if (isLineBreak(ch) || ch == u'\t')
            ch = u' ';
    }
    // QChar::isSpace is the Unicode white space and line break set: Z* categories, 9-13 and NEL.
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // Cut last, so white space trimmed from the ends uses up none of the limit.
    return firstCharacters(text, bioLimit);
}

QJsonValue JsonCodec<ProfileLook>::encode(const ProfileLook &look)
{
    QJsonObject object {
        { QStringLiteral("avatarSticker"), look.avatarSticker },
        { QStringLiteral("avatarColor"), toJson(look.avatarColor) },
        { QStringLiteral("avatarFrame"), toJson(look.avatarFrame) },
        { QStringLiteral("showcase"), toJson(look.showcase) },
        { QStringLiteral("banner"), toJson(look.banner) },
    };
    insertOptional(object, u"avatarImageVersion", look.avatarImageVersion);
    insertOptional(object, u"title", look.title);
    insertOptional(object, u"bio", look.bio);
    return object;
}

ProfileLook JsonCodec<ProfileLook>::decode(const QJsonValue &json)
{
    const QJsonObject object = objectValue(json);
    // Missing keys take the member initialisers of ProfileLook, so changing one there also changes
    // how files without that key read.
    const ProfileLook defaults;
    ProfileLook look;
    look.avatarSticker = fieldOr(object, u"avatarSticker", defaults.avatarSticker);
    look.avatarColor = fieldOr(object, u"avatarColor", defaults.avatarColor);
    look.avatarFrame = fieldOr(object, u"avatarFrame", defaults.avatarFrame);
    look.avatarImageVersion = optionalString(object, u"avatarImageVersion");
    look.title = optionalString(object, u"title");
    look.showcase = fieldOr(object, u"showcase", defaults.showcase);
    look.banner = fieldOr(object, u"banner", defaults.banner);
    look.bio = optionalString(object, u"bio");
    return look;
}

} // namespace core
