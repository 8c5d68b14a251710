#pragma once

#include "online/remote_profile.h"
#include "online/social_records.h"

#include "core/profile_look.h"

#include <QStringList>

#include <optional>

// The JSON bodies of the service's operations and the wrappers its answers come in.
namespace online {

struct Credentials
{
    QString username; // lower case, as the account sends it
    QString password;
};

struct PasswordChange
{
    QString currentPassword;
    QString newPassword;
};

struct PasswordOnly
{
    QString password;
};

struct ReportBody
{
    QString username;
    QString reason; // at most 500 characters, cut by the account
};

// The whole look to store on the service. Every key is always written: an absent title or bio
// as an explicit null.
struct ProfilePatch
{
    struct AvatarPatch
    {
        QString sticker;
        QString color; // a tint raw value
        QString frame; // an avatar frame raw value, "none" included
    };

    AvatarPatch avatar;
    std::optional<QString> title;
    QStringList showcase;
    QString tint; // the avatar colour again
    QString banner;
    std::optional<QString> bio;

    // The look as the service keeps it: the avatar colour also as the tint, the bio cleaned, the
    // photo version left out (the service reports it).
    static ProfilePatch fromLook(const core::ProfileLook &look);
};

struct SessionResponse
{
    QString token;
    RemoteProfile profile;
};

struct MeResponse
{
    RemoteProfile profile;
    QStringList blocked; // usernames the player has blocked
    std::optional<qint64> incomingRequests;
};

struct ProfileResponse
{
    RemoteProfile profile;
};

struct UsersResponse
{
    QList<RemoteProfile> users; // in the service's order
};

struct RelationResponse
{
    Relation relation; // after the request
};

// The records made only of required text members, with their keys in field order.
template <typename T> struct TextMembers;

template <> struct TextMembers<Credentials>
{
    static constexpr std::pair<const char16_t *, QString Credentials::*> list[]
        = { { u"username", &Credentials::username }, { u"password", &Credentials::password } };
};

template <> struct TextMembers<PasswordChange>
{
    static constexpr std::pair<const char16_t *, QString PasswordChange::*> list[]
        = { { u"currentPassword", &PasswordChange::currentPassword },
              { u"newPassword", &PasswordChange::newPassword } };
};

template <> struct TextMembers<PasswordOnly>
{
    static constexpr std::pair<const char16_t *, QString PasswordOnly::*> list[]
        = { { u"password", &PasswordOnly::password } };
};

template <> struct TextMembers<ReportBody>
{
    static constexpr std::pair<const char16_t *, QString ReportBody::*> list[]
        = { { u"username", &ReportBody::username }, { u"reason", &ReportBody::reason } };
};

} // namespace online

template <typename T>
requires requires
{
    online::TextMembers<T>::list;
}
struct core::JsonCodec<T>
{
    static QJsonValue encode(const T &value)
    {
        QJsonObject object;
        for (const auto &[key, member] : online::TextMembers<T>::list)
            object.insert(QString::fromUtf16(key), value.*member);
        return object;
    }
    static T decode(const QJsonValue &json)
    {
        const QJsonObject object = core::objectValue(json);
        T value;
        for (const auto &[key, member] : online::TextMembers<T>::list)
            value.*member = core::requireString(object, QStringView(key));
        return value;
    }
};

// Every key of these records is required unless it is optional above; the rules of the remote
// profile apply.
#define TAVO_ONLINE_JSON_CODEC(Type)                                                               \
    template <> struct core::JsonCodec<online::Type>                                               \
    {                                                                                              \
        static QJsonValue encode(const online::Type &value);                                       \
        static online::Type decode(const QJsonValue &json);                                        \
    };

TAVO_ONLINE_JSON_CODEC(ProfilePatch)
TAVO_ONLINE_JSON_CODEC(SessionResponse)
TAVO_ONLINE_JSON_CODEC(MeResponse)
TAVO_ONLINE_JSON_CODEC(ProfileResponse)
TAVO_ONLINE_JSON_CODEC(UsersResponse)
TAVO_ONLINE_JSON_CODEC(RelationResponse)

#undef TAVO_ONLINE_JSON_CODEC
