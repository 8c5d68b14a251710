#include "letters.h"
#include "social_fixture.h"

#include "screens/social/sign_in_flow.h"

#include <QJsonArray>

namespace {

using tavo_test::letters;

struct ServiceLookCase
{
    const char *name;
    QStringList showcase; // as the service holds it
    int bioLength; // letters of the service's bio
    QStringList keptShowcase;
    int keptBioLength;
};

void PrintTo(const ServiceLookCase &row, std::ostream *out)
{
    *out << row.name;
}

class SignInLookLimits : public socialtest::SocialFixture,
                         public testing::WithParamInterface<ServiceLookCase>
{
};

// A look that comes from the account at a sign-in keeps to this device's limits: at most three
// owned stickers in the showcase and 80 characters of bio, at the last allowed value and the first
// refused one. The stickers the service names that this device does not own take no place.
TEST_P(SignInLookLimits, TheAccountsLookIsKeptToTheLimits)
{
    const ServiceLookCase &row = GetParam();
    core::ProfileStore &profile = store.profile();
    profile.unlock({ QStringLiteral("star") }, {});
    service.addUser(QStringLiteral("ann"));
    QJsonObject remote = service.profile(QStringLiteral("ann"));
    remote.insert(QStringLiteral("showcase"), QJsonArray::fromStringList(row.showcase));
    remote.insert(QStringLiteral("bio"), letters(row.bioLength));
    service.setProfile(QStringLiteral("ann"), remote);

    fake::await(social::signInAndReconcile(
        account, profile, store, false, QStringLiteral("ann"), QStringLiteral("password1")));
    ASSERT_TRUE(account.isSignedIn());
    EXPECT_EQ(profile.look().showcase, row.keptShowcase);
    EXPECT_EQ(profile.look().bio, letters(row.keptBioLength));
    EXPECT_EQ(core::ProfileStore(dir.filePath(QStringLiteral("storage"))).look(), profile.look());
}

INSTANTIATE_TEST_SUITE_P(Table, SignInLookLimits,
    testing::Values(
        ServiceLookCase { "threeStickersAnd80Characters",
            { QStringLiteral("star"), QStringLiteral("pencil"), QStringLiteral("grid") }, 80,
            { QStringLiteral("star"), QStringLiteral("pencil"), QStringLiteral("grid") }, 80 },
        ServiceLookCase { "fourStickersAnd81Characters",
            { QStringLiteral("spark"), QStringLiteral("star"), QStringLiteral("pencil"),
                QStringLiteral("grid") },
            81, { QStringLiteral("spark"), QStringLiteral("star"), QStringLiteral("pencil") }, 80 },
        // Crown is a catalogue sticker this device does not own.
        ServiceLookCase { "anUnownedStickerFirst",
            { QStringLiteral("crown"), QStringLiteral("star"), QStringLiteral("pencil"),
                QStringLiteral("grid") },
            1, { QStringLiteral("star"), QStringLiteral("pencil"), QStringLiteral("grid") }, 1 }),
    [](const testing::TestParamInfo<ServiceLookCase> &info) { return info.param.name; });

} // namespace
