/*
 * Checks how service errors become text for the user, using two tables of named rows and one plain
 * test. The first table feeds an error to friendlyMessage(), where a known code selects fixed
 * wording, an unknown code falls back to the service's own message, and an empty message to a
 * general sentence. The plain test covers equality and the unmapped errorDescription(). The second
 * table feeds raw service text and a limit to shownServiceText(), which strips or replaces control
 * characters before cutting. Rows are independent, so their order carries no meaning.
 */
#include "online/api_error.h"

#include <gtest/gtest.h>

using online::APIError;

namespace {

struct FriendlyCase
{
    // Ends up in the generated test name, so it must be unique within the table and hold only
    // letters, digits and underscores, or GoogleTest rejects the suite.
    const char *name;
    APIError error;
    QString expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// row type. Without it a failure would dump the row's raw bytes.
void PrintTo(const FriendlyCase &row, std::ostream *out)
{
    *out << row.name;
}

class FriendlyMessage : public ::testing::TestWithParam<FriendlyCase>
{
};

// Reads up to the terminating null, so a literal with an embedded null would be cut there.
QString text(const char16_t *utf16)
{
    return QString::fromUtf16(utf16);
}

} // namespace

TEST_P(FriendlyMessage, Text)
{
    EXPECT_EQ(GetParam().error.friendlyMessage(), GetParam().expected);
}

// The code alone picks the fixed wording: rate_limited maps even with status 0, and "token
// expired" stays hidden behind unauthorized. Matching is exact, so "Offline" counts as unknown and
// shows the service's message. Only an empty message gets the general sentence; a single space is
// shown as it is.
INSTANTIATE_TEST_SUITE_P(Codes, FriendlyMessage,
    ::testing::Values(FriendlyCase { "usernameTaken",
                          { 409, QStringLiteral("username_taken"), QStringLiteral("x") },
                          QStringLiteral("That username is taken.") },
        FriendlyCase { "invalidUsername", { 400, QStringLiteral("invalid_username"), {} },
            text(u"Usernames are 3\u201320 letters, numbers, _ or .") },
        FriendlyCase { "weakPassword", { 400, QStringLiteral("weak_password"), {} },
            QStringLiteral("Use at least 8 characters.") },
        FriendlyCase { "invalidCredentials", { 401, QStringLiteral("invalid_credentials"), {} },
            text(u"That username and password don\u2019t match.") },
        FriendlyCase { "rateLimitedWithoutStatus", { 0, QStringLiteral("rate_limited"), {} },
            QStringLiteral("Too many tries. Wait a minute and try again.") },
        FriendlyCase { "unauthorizedHidesServiceMessage",
            { 401, QStringLiteral("unauthorized"), QStringLiteral("token expired") },
            QStringLiteral("Your session ended. Sign in again.") },
        FriendlyCase { "invalidImage", { 400, QStringLiteral("invalid_image"), {} },
            QStringLiteral("Pick a smaller JPEG, PNG or WebP photo.") },
        FriendlyCase { "payloadTooLarge", { 413, QStringLiteral("payload_too_large"), {} },
            QStringLiteral("That photo is too large. Try another one.") },
        FriendlyCase { "offline", APIError::offline(),
            text(u"You\u2019re offline. Try again when you have a connection.") },
        FriendlyCase { "codesAreCaseSensitive",
            { 0, QStringLiteral("Offline"), QStringLiteral("Service says no") },
            QStringLiteral("Service says no") },
        FriendlyCase { "statusFallback",
            { 500, QStringLiteral("http_500"), QStringLiteral("Internal Server Error") },
            QStringLiteral("Internal Server Error") },
        FriendlyCase { "badRequest", APIError::badRequest(),
            QStringLiteral("That request could not be made.") },
        FriendlyCase { "badResponse", APIError::badResponse(), QStringLiteral("No response.") },
        FriendlyCase { "unknownCodeEmptyMessage", { 418, QStringLiteral("teapot"), {} },
            QStringLiteral("Something went wrong.") },
        FriendlyCase { "blankMessageIsShown",
            { 418, QStringLiteral("teapot"), QStringLiteral(" ") }, QStringLiteral(" ") }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(APIError, ValuesAndEquality)
{
    EXPECT_EQ(APIError::offline().friendlyMessage(), APIError::offline().message);
    // The outer parentheses keep the macro from splitting the braced initializer at its commas.
    EXPECT_EQ(APIError::offline(),
        (APIError { 0, QStringLiteral("offline"),
            text(u"You\u2019re offline. Try again when you have a connection.") }));

    const APIError unauthorized { 401, QStringLiteral("unauthorized"), QStringLiteral("expired") };
    EXPECT_EQ(unauthorized.errorDescription(), QStringLiteral("expired"));
    // QString compares null and empty strings as equal, so this does not tell them apart.
    EXPECT_EQ((APIError { 401, QStringLiteral("x"), {} }).errorDescription(), QString());

    APIError other = unauthorized;
    other.status = 400;
    EXPECT_NE(other, unauthorized);
    // Starts again from the original so that the message is the only difference; the status
    // changed above would otherwise make the check pass by itself.
    other = unauthorized;
    other.message = QStringLiteral("Expired");
    EXPECT_NE(other, unauthorized);
}

namespace {

struct ShownCase
{
    const char *name;
    QString text;
    // Counted in code points, with the ellipsis included.
    qsizetype limit;
    QString expected;
};

void PrintTo(const ShownCase &row, std::ostream *out)
{
    *out << row.name;
}

class ShownServiceText : public ::testing::TestWithParam<ShownCase>
{
};

} // namespace

TEST_P(ShownServiceText, DropsControlsAndDirectionMarksAndCuts)
{
    EXPECT_EQ(online::shownServiceText(GetParam().text, GetParam().limit), GetParam().expected);
}

// Line breaks and tabs each become one space, so \r\n gives two, while other controls and
// direction marks vanish. With limit 5, "abcdefgh" keeps four letters plus the ellipsis. The last
// row has 6 code points in 8 UTF-16 units: it keeps abc and one emoji plus the ellipsis, which is
// 5 code points but 6 units, so the result's size() can exceed the limit.
INSTANTIATE_TEST_SUITE_P(Texts, ShownServiceText,
    ::testing::Values(ShownCase { "plain", text(u"Taken"), 300, text(u"Taken") },
        ShownCase { "rightToLeftOverride", text(u"a\u202Egnp.exe"), 300, text(u"agnp.exe") },
        ShownCase { "embeddingsIsolatesAndMarks",
            text(u"\u202Aa\u202Bb\u202Cc\u202Dd\u2066e\u2067f\u2068g\u2069h\u200Ei\u200Fj\u061Ck"),
            300, text(u"abcdefghijk") },
        ShownCase { "controlsAndBreaks", text(u"a\nb\tc\rd\u0007e\u001Bf\u009Bg"), 300,
            text(u"a b c defg") },
        ShownCase { "everyLineBreak",
            text(u"a\u2028b\u2029c\u000Bd\u000Ce\u0085f\r\ng"), 300, text(u"a b c d e f  g") },
        ShownCase { "deprecatedFormatMarks", text(u"a\u206Ab\u206Bc\u206Ed\u206Fe"), 300,
            text(u"abcde") },
        ShownCase { "rightToLeftScriptKept", text(u"\u05E9\u05DC\u05D5\u05DD"), 300,
            text(u"\u05E9\u05DC\u05D5\u05DD") },
        ShownCase { "cutWithAnEllipsis", text(u"abcdefgh"), 5, text(u"abcd\u2026") },
        ShownCase { "exactlyTheLimit", text(u"abcde"), 5, text(u"abcde") },
        ShownCase { "exactlyTheDefaultLimit", QString(online::maxServiceTextLength, u'n'),
            online::maxServiceTextLength, QString(online::maxServiceTextLength, u'n') },
        ShownCase { "onePastTheDefaultLimit", QString(online::maxServiceTextLength + 1, u'n'),
            online::maxServiceTextLength,
            QString(online::maxServiceTextLength - 1, u'n') + QChar(0x2026) },
        ShownCase { "cutNeverSplitsAPair", text(u"abc\U0001F600\U0001F600d"), 5,
            text(u"abc\U0001F600\u2026") }),
    [](const auto &info) { return std::string(info.param.name); });
