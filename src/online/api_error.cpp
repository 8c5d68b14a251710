/*
 * Builds the errors that carry status 0 and picks the sentence a player sees for an error. The
 * code decides before the message does: friendlyMessage() searches a fixed table first, so a
 * listed code overrides whatever text came with it.
 */
#include "online/api_error.h"

#include <utility>

namespace online {

namespace {

// Ordered: the first code that matches exactly gives the sentence.
const std::pair<const char16_t *, const char16_t *> friendlyTexts[] = {
    { u"username_taken", u"That username is taken." },
    { u"invalid_username", u"Usernames are 3\u201320 letters, numbers, _ or ." },
    { u"weak_password", u"Use at least 8 characters." },
    { u"invalid_credentials", u"That username and password don\u2019t match." },
    { u"rate_limited", u"Too many tries. Wait a minute and try again." },
    { u"unauthorized", u"Your session ended. Sign in again." },
    { u"invalid_image", u"Pick a smaller JPEG, PNG or WebP photo." },
    { u"payload_too_large", u"That photo is too large. Try another one." },
    { u"offline", u"You\u2019re offline. Try again when you have a connection." },
};

} // namespace

const APIError &APIError::offline()
{
    // Built on the first call and then shared; throwing it copies it. The text repeats the table's
    // "offline" entry, so change both together.
    static const APIError error { 0, QStringLiteral("offline"),
        QStringLiteral("You\u2019re offline. Try again when you have a connection.") };
    return error;
}

APIError APIError::badRequest()
{
    return { 0, QStringLiteral("bad_request"), QStringLiteral("That request could not be made.") };
}

APIError APIError::badResponse()
{
    return { 0, QStringLiteral("bad_response"), QStringLiteral("No response.") };
}

QString APIError::friendlyMessage() const
{
    // The match is exact and case-sensitive: "username_taken" gives the table's sentence, while
    // "bad_request" is not listed and falls through to its own message.
    for (const auto &[key, text] : friendlyTexts) {
        if (code == QStringView(key))
            return QString::fromUtf16(text);
    }
    if (!message.isEmpty())
        return message;
    return QStringLiteral("Something went wrong.");
}

} // namespace online
