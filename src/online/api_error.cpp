#include "online/api_error.h"

#include <QList>

#include <algorithm>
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

// Marks that reorder the text around them: a message could make itself read backwards or
// disguise what follows it.
bool isDirectionMark(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

QString shownServiceText(QStringView text, qsizetype maxLength)
{
    QList<char32_t> kept;
    // Character by character, and no further than needed to know whether the text is cut.
    for (qsizetype i = 0; i < text.size() && kept.size() <= maxLength; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        if (c == u'\n' || c == u'\r' || c == u'\t')
            kept.append(u' ');
        else if (QChar::category(c) != QChar::Other_Control && !isDirectionMark(c)
            && QChar::category(c) != QChar::Other_Surrogate)
            kept.append(c);
    }
    if (kept.size() > maxLength) {
        kept.resize(std::max<qsizetype>(0, maxLength - 1));
        kept.append(U'\u2026');
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

const APIError &APIError::offline()
{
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
    for (const auto &[key, text] : friendlyTexts) {
        if (code == QStringView(key))
            return QString::fromUtf16(text);
    }
    if (!message.isEmpty())
        return message;
    return QStringLiteral("Something went wrong.");
}

} // namespace online
