/*
 * Runs shell::refreshOnline against a fake service, once without a stored token and once with one.
 * The fixture joins a real online::Account and game::SudokuStore to that service and keeps their
 * files in a temporary directory. The tests set the avatar image version locally or on the
 * service, await the refresh, then read back the local version and the recorded requests.
 */
#include "screens/shell/online_refresh.h"

#include "await.h"
#include "fake_service.h"
#include "fake_service_rules.h"
#include "reply_timers.h"

#include "core/profile_store.h"
#include "game/puzzle_factory.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "online/token_store.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OnlineRefreshTest : public testing::Test
{
protected:
    // The token goes straight into the store without a sign-in request, so the recorded requests
    // hold only what the refresh sends.
    void signIn() { tokens->write(service.addUser(QStringLiteral("ann"))); }
    void serviceVersion(const std::optional<QString> &version)
    {
        const QString ann = QStringLiteral("ann");
        service.setProfile(ann, fake::withImageVersion(service.profile(ann), version));
    }
    void localVersion(const std::optional<QString> &version)
    {
        store.profile().update([&](core::ProfileLook &look) { look.avatarImageVersion = version; });
    }
    std::optional<QString> localVersion() const
    {
        return store.profile().look().avatarImageVersion;
    }
    // This is a prefix match, so a longer path below the prefix counts too. Each comparison adds 0
    // or 1.
    int requestsUnder(const QString &prefix) const
    {
        int count = 0;
        for (const fake::RecordedRequest &request : service.requests())
            count += request.path.startsWith(prefix);
        return count;
    }

    QTemporaryDir dir;
    fake::FakeService service;
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    // Its waits for the service run out only when a test says: a held answer waits for the test.
    fake::ReplyTimers timers;
    // It is built from tokens, service, dir and timers, so it must stay declared after them.
    online::Account account { tokens, service.baseUrl(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat),
        timers.limits() };
    game::PuzzleFactory factory; // nothing is generated here
    game::SudokuStore store { dir.path(), {}, nullptr, &factory };
};

TEST_F(OnlineRefreshTest, SignedOutOnlyRefreshesTheAccount)
{
    localVersion(QStringLiteral("7"));
    fake::await(shell::refreshOnline(account, store));
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(requestsUnder(QStringLiteral("me/stats")), 0);
    EXPECT_EQ(localVersion(), QStringLiteral("7"));
}

TEST_F(OnlineRefreshTest, SignedInSynchronisesAndTakesThePhotoVersion)
{
    signIn();
    serviceVersion(QStringLiteral("7"));
    fake::await(shell::refreshOnline(account, store));
    ASSERT_TRUE(account.isSignedIn());
    EXPECT_EQ(requestsUnder(QStringLiteral("me/stats")), 1); // the synchronisation's push
    EXPECT_EQ(localVersion(), QStringLiteral("7"));

    // A version that is gone from the service must clear the local 7: nullopt is taken over like
    // any other value.
    serviceVersion(std::nullopt);
    fake::await(shell::refreshOnline(account, store));
    EXPECT_EQ(localVersion(), std::nullopt);
}

} // namespace
