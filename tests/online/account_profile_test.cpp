/*
 * Tests how Account changes and addresses the player's own profile: look, avatar, stats and score
 * submission. The fake service records what arrives, so the tests compare method, path and body,
 * then check that the account and the copy cached in preferences took over the answer. Tests that
 * need a session call signInAnn() first, and two of them first show that a signed-out call sends
 * nothing. Avatar addresses and the rule that guards the stats are checked from their return
 * values alone.
 */
#include "online/account.h"

#include "account_fixture.h"
#include "qt_printers.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace online;
using namespace accounttest;

namespace {

class ProfileTest : public AccountTest
{
protected:
    // Decodes the cached text so that the tests compare it with the account's profile by value,
    // not by spelling or key order.
    std::optional<RemoteProfile> cached() const
    {
        return core::fromJson<RemoteProfile>(core::parseJson(cachedText().toUtf8()));
    }
};

TEST_F(ProfileTest, UpdateLookSendsTheWholeLookWithExplicitNulls)
{
    // Must finish without throwing although there is no session.
    fake::await(account->updateLook({}));
    EXPECT_TRUE(service.requests().isEmpty()) << "nothing is sent while signed out";

    signInAnn();
    core::ProfileLook look;
    look.avatarSticker = QStringLiteral("owl");
    look.avatarColor = core::Tint::ocean;
    look.avatarFrame = core::AvatarFrame::gold;
    look.banner = core::ProfileBanner::aurora;
    // Has no counterpart in the expected body: a look update does not send the image version.
    look.avatarImageVersion = QStringLiteral("v9");
    look.showcase = QStringList { QStringLiteral("owl"), QStringLiteral("fox") };
    // White space alone counts as no bio, so the body carries null instead of these characters.
    look.bio = QStringLiteral(" \n\t ");
    fake::await(account->updateLook(look));

    EXPECT_EQ(service.lastRequest().method, "PATCH");
    // Compared as exact text. The unset title and the blank bio must appear as null, not be left
    // out, and the one colour is sent twice, inside avatar and as tint.
    EXPECT_EQ(service.lastRequest().body,
        R"({"avatar":{"color":"ocean","frame":"gold","sticker":"owl"},"banner":"aurora",)"
        R"("bio":null,"showcase":["owl","fox"],"tint":"ocean","title":null})");
    EXPECT_EQ(account->profile()->avatar.sticker, QStringLiteral("owl"));
    EXPECT_EQ(cached(), account->profile());
}

TEST_F(ProfileTest, AvatarUploadSendsTheBytesRawAndTakesTheNewProfile)
{
    signInAnn();
    // Begins with bytes that are not valid UTF-8, so a trip through text would alter them and fail
    // the comparison with the stored avatar.
    const QByteArray photo = QByteArray::fromHex("ffd8ffe0") + "not really a jpeg";
    const RemoteProfile uploaded
        = fake::await(account->uploadAvatar(photo, QStringLiteral("image/jpeg")));

    EXPECT_EQ(service.lastRequest().method, "PUT");
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("me/avatar"));
    EXPECT_EQ(service.lastRequest().header("Content-Type"), "image/jpeg");
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), photo);
    EXPECT_EQ(uploaded.avatar.imageVersion, QStringLiteral("v1"));
    // The returned profile, the one held by the account and the cached one must agree after an
    // upload.
    EXPECT_EQ(account->profile(), uploaded);
    EXPECT_EQ(cached(), uploaded);

    // The photo has 21 bytes, four from the hex and 17 from the text, so the same upload that just
    // passed is now refused.
    service.setMaxAvatarBytes(4);
    try {
        fake::await(account->uploadAvatar(photo, QStringLiteral("image/jpeg")));
        // Reached only when nothing was thrown; it records a failure and lets the rest of the test
        // run.
        ADD_FAILURE() << "the photo was taken";
    } catch (const APIError &error) {
        EXPECT_EQ(error.code, QStringLiteral("payload_too_large"));
    }
    EXPECT_EQ(account->profile(), uploaded) << "a refusal keeps the old photo";

    // Deleting also answers with a whole profile, now without an image version, and the account
    // takes it over.
    const RemoteProfile removed = fake::await(account->deleteAvatar());
    EXPECT_EQ(service.lastRequest().method, "DELETE");
    EXPECT_EQ(removed.avatar.imageVersion, std::nullopt);
    EXPECT_EQ(account->profile(), removed);
}

struct AvatarCase
{
    const char *name;
    const char *base;
    const char *username;
    // Either no value or an empty string means there is no image, and then no address is built.
    std::optional<QString> version;
    const char *url; // null for none
};

void PrintTo(const AvatarCase &row, std::ostream *out)
{
    *out << row.name;
}

// AccountTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AvatarAddress : public AccountTest, public ::testing::WithParamInterface<AvatarCase>
{
};

TEST_P(AvatarAddress, IsBuiltFromBaseNameAndEscapedVersion)
{
    const AvatarCase &row = GetParam();
    // The base address is passed at construction, so the row needs an account of its own in place
    // of the fixture's.
    account = makeAccount(QUrl(QString::fromLatin1(row.base)));
    const std::optional<QUrl> url
        = account->avatarURL(QString::fromUtf8(row.username), row.version);
    if (row.url) {
        ASSERT_TRUE(url);
        // FullyEncoded keeps the escapes visible; the default form would show %20 as a space and
        // hide a difference.
        EXPECT_EQ(url->toString(QUrl::FullyEncoded), QString::fromLatin1(row.url));
    } else {
        EXPECT_EQ(url, std::nullopt);
    }
}

// The rows fix where escaping starts and stops. A slash at the end of the base is not doubled. In
// the version, "+", "&" and "=" stay plain, while a space and "#" are escaped, since "#" would
// begin a fragment. The name ".." gives no address because it would step up a level in the path.
INSTANTIATE_TEST_SUITE_P(Account, AvatarAddress,
    ::testing::Values(
        AvatarCase { "Plain", "https://api.example.org/v1", "ann", QStringLiteral("v3"),
            "https://api.example.org/v1/users/ann/avatar?v=v3" },
        AvatarCase { "BaseEndingInSlash", "https://api.example.org/v1/", "a.b", QStringLiteral("7"),
            "https://api.example.org/v1/users/a.b/avatar?v=7" },
        AvatarCase { "VersionKeepsWhatAQueryAllows", "https://api.example.org/v1", "ann",
            QStringLiteral("a+b&c=d"), "https://api.example.org/v1/users/ann/avatar?v=a+b&c=d" },
        AvatarCase { "VersionWithSpaceAndHash", "https://api.example.org/v1", "ann",
            QStringLiteral("a b#c"), "https://api.example.org/v1/users/ann/avatar?v=a%20b%23c" },
        AvatarCase { "NoVersion", "https://api.example.org/v1", "ann", std::nullopt, nullptr },
        AvatarCase { "EmptyVersion", "https://api.example.org/v1", "ann", QString(), nullptr },
        AvatarCase { "NameThatWouldLeaveThePath", "https://api.example.org/v1", "..",
            QStringLiteral("1"), nullptr },
        // Any other name is escaped into one segment: the service decides what it names.
        AvatarCase { "NameWithSlashes", "https://api.example.org/v1", "ann/../x",
            QStringLiteral("1"), "https://api.example.org/v1/users/ann%2F..%2Fx/avatar?v=1" },
        AvatarCase { "NameInCapitals", "https://api.example.org/v1", "zzCAP", QStringLiteral("1"),
            "https://api.example.org/v1/users/zzCAP/avatar?v=1" },
        AvatarCase { "NameWithDashAndSpace", "https://api.example.org/v1", "zz-d sp",
            QStringLiteral("1+2"), "https://api.example.org/v1/users/zz-d%20sp/avatar?v=1+2" }),
    [](const auto &info) { return std::string(info.param.name); });

// Builds stats that differ as a whole by count: zero gives streak 0 and no best time, a positive
// count gives streak 2 and an easy best of 95.
RemoteProfile::Stats solved(qint64 count)
{
    RemoteProfile::Stats stats;
    stats.solved = count;
    stats.streak = count > 0 ? 2 : 0;
    stats.best.easy = count > 0 ? std::optional<qint64>(95) : std::nullopt;
    return stats;
}

// Only an empty local record against a service known to hold solves is refused. Unknown service
// stats do not block the push, and neither does a smaller count that is not zero, such as 3
// against 12.
TEST(Account, ShouldPushStatsRefusesOnlyToWipeTheServicesSolves)
{
    EXPECT_FALSE(Account::shouldPushStats(solved(0), solved(12)));
    EXPECT_TRUE(Account::shouldPushStats(solved(0), std::nullopt));
    EXPECT_TRUE(Account::shouldPushStats(solved(0), solved(0)));
    EXPECT_TRUE(Account::shouldPushStats(solved(3), solved(12)));
}

TEST_F(ProfileTest, PushStatsSendsUnlessThatWouldWipeTheServicesSolves)
{
    // The second argument overrides the guard against wiping, but not the need for a session.
    EXPECT_FALSE(fake::await(account->pushStats(solved(5), true)));
    EXPECT_TRUE(service.requests().isEmpty()) << "nothing is sent while signed out";

    signInAnn();
    // Taken after the sign-in, which sends a request of its own.
    const qsizetype requests = service.requests().size();
    EXPECT_TRUE(fake::await(account->pushStats(solved(12), false)));
    EXPECT_EQ(service.lastRequest().method, "PUT");
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("me/stats"));
    EXPECT_EQ(account->profile()->stats, solved(12));
    EXPECT_EQ(cached(), account->profile());

    // The profile now holds 12 solves, so pushing zero is refused on the client; the count below
    // shows that only the first push went out.
    EXPECT_FALSE(fake::await(account->pushStats(solved(0), false)));
    EXPECT_EQ(service.requests().size(), requests + 1);
    // With true the same zero stats are sent, and the service's solves do drop to 0.
    EXPECT_TRUE(fake::await(account->pushStats(solved(0), true)));
    EXPECT_EQ(
        service.profile(QStringLiteral("ann")).value(u"stats").toObject().value(u"solved"), 0);

    service.inject(fake::Fault::error(500, QStringLiteral("oops"), QStringLiteral("No.")));
    // A service error comes back as false, not as an exception, and the profile keeps the stats of
    // the last push that worked.
    EXPECT_FALSE(fake::await(account->pushStats(solved(7), true)));
    EXPECT_EQ(account->profile()->stats, solved(0)) << "a failure changes nothing";
}

TEST_F(ProfileTest, SubmitPostsTheScoreAndReturnsTheRank)
{
    signInAnn();
    service.setToday(QDate(2026, 1, 5));
    service.addUser(QStringLiteral("bob"));
    // Bob's 60 beats the 90 that ann submits, which puts her second of two in the expected result.
    service.addScore(
        { QStringLiteral("bob"), QStringLiteral("2026-01-05"), QStringLiteral("easy"), 60, 0, 0 });
    const ScoreSubmission submission { QStringLiteral("2026-01-05"), QStringLiteral("easy"), 90, 1,
        0,
        QStringLiteral("534678912672195348198342567859761423426853791713924856961537284287419635"
                       "345286179"),
        QStringLiteral("2026-01-05") };
    const std::optional<RemoteProfile> before = account->profile();

    const ScoreResult result = fake::await(account->submit(submission));
    EXPECT_EQ(result, (ScoreResult { true, 2, 2, 90 }));
    // Decoding the sent body must give back the same submission, so a field lost or renamed on the
    // way would show.
    EXPECT_EQ(core::fromJson<ScoreSubmission>(service.lastRequest().json()), submission);
    // A score does not touch the profile held by the account.
    EXPECT_EQ(account->profile(), before);
}

} // namespace
