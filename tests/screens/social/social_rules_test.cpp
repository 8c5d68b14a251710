/*
 * Checks the rules behind the social screens as plain function calls, with no service, account or
 * widget. The sign-in form is driven by a table, where one row gives the typed text and the three
 * answers expected for it: message, submit and checkmark. The remaining tests call one or two
 * functions each, mostly at the edges: seven against eight characters, missing values, malformed
 * dates. Text with accents or characters beyond the BMP is written in UTF-16, because several
 * rules depend on counting or ordering characters and not code units.
 */
#include "screens/social/social_rules.h"

#include "online/api_error.h"
#include "online/remote_profile.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using social::SignInForm;

// One typed form and what it should answer. The strings are UTF-16 so that a combining accent or a
// curly apostrophe can be written as exact code units.
struct FormCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold nothing but
    // letters, digits or underscores.
    const char *name;
    bool creating;
    const char16_t *username;
    const char16_t *password;
    const char16_t *message; // nullptr: none
    // Kept apart from message because a form can be incomplete without a complaint: the "Empty"
    // row has no message and still can't be submitted.
    bool canSubmit;
    // Judges the username alone. "SevenCharacters" has a checkmark beside a password that is too
    // short, while the sign-in rows have none.
    bool checkmark;
};

// Both sides of each limit are here: 2 and 3 letters, 20 and 21, passwords of 7 and 8. Creating
// checks the username's form and the password's length, with the username's message first when
// both are wrong. Signing in just needs something in both fields, so "x" with "y" may be sent, but
// a name of blanks may not, as it is empty once trimmed.
const FormCase formCases[] = {
    { "Empty", true, u"", u"", nullptr, false, false },
    { "TwoLetters", true, u"ab", u"", u"3\u201320 characters", false, false },
    { "ThreeLetters", true, u"abc", u"password", nullptr, true, true },
    { "TwentyCharacters", true, u"abcdefghij0123456789", u"password", nullptr, true, true },
    { "TwentyOneCharacters", true, u"abcdefghij0123456789k", u"password", u"3\u201320 characters",
        false, false },
    { "PaddedCapitalsAccepted", true, u"  Ann ", u"password", nullptr, true, true },
    { "LeadingDot", true, u".ann", u"password", u"Can\u2019t start or end with .", false, false },
    { "Space", true, u"an n", u"password", u"Letters, numbers, _ and . only", false, false },
    { "SevenCharacters", true, u"ann", u"passwor", u"Passwords need at least 8 characters", false,
        true },
    { "EightCharacters", true, u"ann", u"password", nullptr, true, true },
    { "EightSpaces", true, u"ann", u"        ", nullptr, true, true },
    // e + combining acute is one character: 7 characters in 8 code units, then 8 in 9.
    { "SevenWithCombiningAccent", true, u"ann", u"passwoe\u0301",
        u"Passwords need at least 8 characters", false, true },
    { "EightWithCombiningAccent", true, u"ann", u"passwore\u0301", nullptr, true, true },
    { "UsernameProblemWins", true, u"ab", u"short", u"3\u201320 characters", false, false },
    { "PasswordWithoutUsername", true, u"", u"password", nullptr, false, false },
    { "SignInAnything", false, u"x", u"y", nullptr, true, false },
    { "SignInBlankName", false, u"   ", u"password", nullptr, false, false },
    { "SignInNoPassword", false, u"ann", u"", nullptr, false, false },
};

class SignInFormTable : public testing::TestWithParam<FormCase>
{
};

TEST_P(SignInFormTable, ValidatesAsTyped)
{
    const FormCase &row = GetParam();
    const SignInForm form { row.creating, QString::fromUtf16(row.username),
        QString::fromUtf16(row.password) };
    // No message is nullopt and not an empty string, so a form answering with an empty message
    // would fail the comparison.
    const std::optional<QString> expected
        = row.message ? std::optional(QString::fromUtf16(row.message)) : std::nullopt;
    EXPECT_EQ(form.validationMessage(), expected);
    EXPECT_EQ(form.canSubmit(), row.canSubmit);
    EXPECT_EQ(form.showsCheckmark(), row.checkmark);
}

// Names the tests after their rows, so a failure says which input broke instead of giving an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, SignInFormTable, testing::ValuesIn(formCases),
    [](const testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

TEST(SignInForm, TrimsOnlyTheUsername)
{
    // The name loses its space, tab and newline. The password keeps its spaces because they count
    // as characters: eight of them are a valid password in the table above.
    const SignInForm form { false, QStringLiteral(" \tann\n"), QStringLiteral(" pw ") };
    EXPECT_EQ(form.trimmedUsername(), QStringLiteral("ann"));
    EXPECT_EQ(form.password, QStringLiteral(" pw "));
}

// A profile that still counts as blank. Its colour and frame are set on purpose, to show that
// choosing those doesn't make it a look of the player's own.
online::RemoteProfile blankProfile()
{
    online::RemoteProfile profile;
    profile.username = QStringLiteral("ann");
    profile.avatar.sticker = QStringLiteral("pencil");
    profile.avatar.color = QStringLiteral("iris");
    profile.avatar.frame = QStringLiteral("gold");
    profile.banner = QStringLiteral("wash");
    return profile;
}

TEST(BlankLook, OnlyTheNewAccountLookIsBlank)
{
    EXPECT_TRUE(social::isBlankLook(blankProfile())); // colour and frame do not count
    online::RemoteProfile noBanner = blankProfile();
    // A missing banner is treated like "wash", the banner of the blank profile.
    noBanner.banner.reset();
    EXPECT_TRUE(social::isBlankLook(noBanner));

    // Every entry changes a single field, so each is shown to be enough by itself to make the look
    // count as chosen.
    const std::function<void(online::RemoteProfile &)> changes[] = {
        [](auto &p) { p.avatar.sticker = QStringLiteral("grid"); },
        [](auto &p) { p.title = QStringLiteral("rookie"); },
        [](auto &p) { p.avatar.imageVersion = QStringLiteral("3"); },
        [](auto &p) { p.showcase = { QStringLiteral("grid") }; },
        [](auto &p) { p.banner = QStringLiteral("dots"); },
        [](auto &p) { p.bio = QStringLiteral("hi"); },
    };
    for (const auto &change : changes) {
        // A fresh copy for each change; with a shared one, the first change would hide whether the
        // later ones matter.
        online::RemoteProfile profile = blankProfile();
        change(profile);
        EXPECT_FALSE(social::isBlankLook(profile));
    }
}

TEST(FriendsSegment, CountsIncomingRequests)
{
    EXPECT_EQ(social::friendsSegmentTitle(0), QStringLiteral("Friends"));
    // A count below zero reads like none, without a number in brackets.
    EXPECT_EQ(social::friendsSegmentTitle(-2), QStringLiteral("Friends"));
    EXPECT_EQ(social::friendsSegmentTitle(1), QStringLiteral("Friends (1)"));
    EXPECT_EQ(social::friendsSegmentTitle(12), QStringLiteral("Friends (12)"));
}

// By code point "." is 2E, "_" is 5F and "b" is 62, which orders the first three names. The emoji
// tests more: in UTF-16 it begins with a surrogate, D83D, which is lower than FF21, so comparing
// code units would put it before the full-width letter.
TEST(SortedNames, ByCodePoint)
{
    EXPECT_EQ(
        social::sortedNames({ QStringLiteral("ab"), QStringLiteral("a_b"), QStringLiteral("a.b") }),
        (QStringList { QStringLiteral("a.b"), QStringLiteral("a_b"), QStringLiteral("ab") }));
    // Upper case before lower; a character beyond the BMP after every one inside it.
    EXPECT_EQ(social::sortedNames({ QStringLiteral("b"), QStringLiteral("B"),
                  QString::fromUtf16(u"\U0001F600"), QString::fromUtf16(u"\uFF21") }),
        (QStringList { QStringLiteral("B"), QStringLiteral("b"), QString::fromUtf16(u"\uFF21"),
            QString::fromUtf16(u"\U0001F600") }));
}

TEST(AccountAction, NeedsTheCurrentAndEightNewCharacters)
{
    using social::AccountAction;
    using social::canSubmitAccountAction;
    EXPECT_FALSE(canSubmitAccountAction(AccountAction::deleteAccount, QString(), QString()));
    // A single space is enough: the current password is not trimmed, and deleting ignores the new
    // one.
    EXPECT_TRUE(
        canSubmitAccountAction(AccountAction::deleteAccount, QStringLiteral(" "), QString()));
    EXPECT_FALSE(canSubmitAccountAction(
        AccountAction::password, QStringLiteral("old"), QStringLiteral("1234567")));
    EXPECT_TRUE(canSubmitAccountAction(
        AccountAction::password, QStringLiteral("old"), QStringLiteral("        ")));
    EXPECT_FALSE(
        canSubmitAccountAction(AccountAction::password, QString(), QStringLiteral("12345678")));
    // Eight code units but seven characters, since the e and its accent count as one.
    EXPECT_FALSE(canSubmitAccountAction(
        AccountAction::password, QStringLiteral("old"), QString::fromUtf16(u"123456e\u0301")));
}

TEST(FailureText, FriendlyForServiceErrorsElseGeneric)
{
    // The code is what leads to the friendly sentence. The plain runtime_error below has none, and
    // its own text "x" isn't shown.
    const online::APIError refused { 401, QStringLiteral("invalid_credentials"), QString() };
    EXPECT_EQ(social::failureText(std::make_exception_ptr(refused)),
        QString::fromUtf16(u"That username and password don\u2019t match."));
    EXPECT_EQ(social::failureText(std::make_exception_ptr(std::runtime_error("x"))),
        QStringLiteral("Something went wrong."));
}

TEST(SitePage, OnTheProductSite)
{
    EXPECT_EQ(social::sitePage(QStringLiteral("/privacy/")),
        QUrl(QStringLiteral("https://tavo.app/privacy/")));
}

TEST(PlayerCard, JoinedLineAndBestTimes)
{
    // A fixed locale keeps the month's name and the order of month and day the same on any
    // machine.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(
        social::joinedLine(QStringLiteral("2026-01-05"), english), QStringLiteral("Joined Jan 5"));
    // An empty date, text that is no date and a missing date all give no line at all, not a
    // "Joined" with nothing after it.
    EXPECT_EQ(social::joinedLine(QString(), english), std::nullopt);
    EXPECT_EQ(social::joinedLine(QStringLiteral("soon"), english), std::nullopt);
    EXPECT_EQ(social::joinedLine(std::nullopt, english), std::nullopt);
    // Exactly three whole numbers split at "-", nothing skipped or added.
    EXPECT_EQ(
        social::joinedLine(QStringLiteral("2026-1-5"), english), QStringLiteral("Joined Jan 5"));
    // The texts fail in different ways: a part too many or too few, an empty part from a doubled,
    // leading or trailing "-", a space or letter inside a number, a sign without digits, and a
    // year too large for an integer.
    for (const char *text :
        { "2026-x-01-05", "-2026-01-05", "2026--01-05", "2026-01-05-", "2026-01", "2026-01-05-07",
            "2026-01-0 5", "2026-01-05x", "2026-+-05", "99999999999999999999-01-05" })
        EXPECT_EQ(social::joinedLine(QString::fromLatin1(text), english), std::nullopt) << text;
    // 245 is 4 × 60 + 5, with the seconds padded to two digits. From 3600 on, hours come first and
    // the minutes are padded too.
    EXPECT_EQ(social::bestText(245), QStringLiteral("4:05"));
    EXPECT_EQ(social::bestText(3600), QStringLiteral("1:00:00"));
    EXPECT_EQ(social::bestText(std::nullopt), QString::fromUtf16(u"\u2014"));
}

} // namespace
