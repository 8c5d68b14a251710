#pragma once

#include "core/choices.h"
#include "core/json_codec.h"

#include <QStringList>

namespace core {

class AvatarFrame
{
public:
    enum Value : std::uint8_t { none, ring, double_, gold, holo, pixel };

    constexpr AvatarFrame() = default;
    constexpr AvatarFrame(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<AvatarFrame, 6> allCases()
    {
        return { none, ring, double_, gold, holo, pixel };
    }
    static std::optional<AvatarFrame> fromRawValue(QStringView raw);

    // "none", "ring", "double", "gold", "holo", "pixel".
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Clean" for none, else the capitalised raw value.
    QString name() const;

private:
    Value m_value = none;
};

class ProfileBanner
{
public:
    enum Value : std::uint8_t { wash, grid, dots, stripes, sunset, aurora };

    constexpr ProfileBanner() = default;
    constexpr ProfileBanner(Value value)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static constexpr std::array<ProfileBanner, 6> allCases()
    {
        return { wash, grid, dots, stripes, sunset, aurora };
    }
    static std::optional<ProfileBanner> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString name() const;

private:
    Value m_value = wash;
};

inline size_t qHash(AvatarFrame value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}
inline size_t qHash(ProfileBanner value, size_t seed = 0)
{
    return ::qHash(int(value), seed);
}

// The first limit user-perceived characters (grapheme clusters) of text, or all of it when it is
// shorter.
QString firstCharacters(const QString &text, int limit);

// How a player is shown. The record checks nothing: ownership, the showcase limit and the bio
// rule are applied by the profile store when the look changes.
struct ProfileLook
{
    QString avatarSticker = QStringLiteral("pencil"); // catalogue sticker id
    Tint avatarColor = Tint::tangerine;
    AvatarFrame avatarFrame = AvatarFrame::none;
    std::optional<QString> avatarImageVersion; // version of the uploaded photo, absent for none
    std::optional<QString> title; // title id
    QStringList showcase; // sticker ids in display order
    ProfileBanner banner = ProfileBanner::wash;
    std::optional<QString> bio;

    static ProfileLook defaultLook() { return {}; }

    // Every line break (LF, VT, FF, CR, NEL, LS, PS) and tab becomes one space, runs kept; the
    // ends are trimmed of white space; an empty result is absent; then the first 80 user-perceived
    // characters are kept (an emoji sequence counts as one).
    static std::optional<QString> cleanBio(const std::optional<QString> &bio);
    static constexpr int bioLimit = 80;

    bool operator==(const ProfileLook &) const = default;
};

// Every key optional: missing or null gives the default of that field; a present value of the
// wrong type, or an unknown case, fails the look. Absent optionals are left out when writing.
template <> struct JsonCodec<ProfileLook>
{
    static QJsonValue encode(const ProfileLook &look);
    static ProfileLook decode(const QJsonValue &json);
};

} // namespace core
