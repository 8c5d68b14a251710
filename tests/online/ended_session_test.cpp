// A sign-out is kept on this device from the press on: the cached profile leaves the disk at once,
// an ended session's token is never used again and is erased at each start until its store lets
// go of it, and nothing that answers while the service still has the logout undoes any of it.
#include "online/account.h"
#include "online/ended_sessions.h"

#include "account_fixture.h"
#include "qt_printers.h"

#include <QFile>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

using namespace online;
using namespace accounttest;

namespace {

// Where a token store keeps its token between runs, like a keyring, and whether it takes deletes.
struct Keeper
{
    std::optional<QString> token;
    bool takesDeletes = false;
    int deletes = 0; // asked for, taken or not
};

// A store over a keeper that refuses deletes while told to, as a locked keyring does.
class StubbornTokenStore final : public TokenStore
{
public:
    explicit StubbornTokenStore(std::shared_ptr<Keeper> keeper)
        : m_keeper(std::move(keeper))
        , m_token(m_keeper->token)
    { }
    std::optional<QString> read() const override { return m_token; }
    void write(const std::optional<QString> &token) override
    {
        m_token = token;
        if (!token)
            ++m_keeper->deletes;
        if (m_keeper->takesDeletes)
            m_keeper->token = token;
    }
    QFuture<bool> written() const override
    {
        return QtFuture::makeReadyFuture(m_keeper->takesDeletes);
    }

private:
    std::shared_ptr<Keeper> m_keeper;
    std::optional<QString> m_token;
};

class EndedSessionTest : public AccountTest
{
protected:
    // The preferences as the next start reads them from the disk.
    std::shared_ptr<QSettings> onDisk() const
    {
        return core::openPreferences(path(QStringLiteral("prefs.json")));
    }
    QByteArray fileBytes() const
    {
        QFile file(path(QStringLiteral("prefs.json")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool sentWith(qsizetype skipped, const QString &token) const
    {
        const QByteArray bearer = "Bearer " + token.toUtf8();
        for (const fake::RecordedRequest &request : service.requests().mid(skipped))
            if (request.header("Authorization") == bearer)
                return true;
        return false;
    }
};

TEST_F(EndedSessionTest, TheCachedProfileLeavesTheDiskAtThePressAndStaysGone)
{
    signInAnn();
    core::syncPreferences(*preferences);
    ASSERT_TRUE(onDisk()->contains(Account::profileKey));

    // A refresh sent before the press is answered while the service still has the logout.
    const QJsonObject me { { QStringLiteral("profile"), service.profile(QStringLiteral("ann")) } };
    service.inject(
        fake::Fault::respond(fake::Response::json(200, me)).on("GET", QStringLiteral("me")));
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("auth/logout")));
    QCoro::Task<> refresh = account->refresh();
    QCoro::Task<> logout = account->logout();
    EXPECT_FALSE(onDisk()->contains(Account::profileKey)) << "the profile outlived the press";
    EXPECT_EQ(account->username(), QStringLiteral("ann")) << "shown until the service answers";

    fake::await(std::move(refresh));
    EXPECT_EQ(account->username(), QStringLiteral("ann"));
    EXPECT_FALSE(preferences->contains(Account::profileKey)) << "the late answer cached it again";
    core::syncPreferences(*preferences);
    EXPECT_FALSE(onDisk()->contains(Account::profileKey));

    service.server().releaseHeld();
    fake::await(std::move(logout));
    EXPECT_FALSE(account->isSignedIn());
}

TEST_F(EndedSessionTest, ARefreshRefusedWhileTheLogoutWaitsLeavesTheBlockedNamesToTheSignOut)
{
    service.addUser(QStringLiteral("bob"));
    signInAnn();
    service.block(QStringLiteral("ann"), QStringLiteral("bob"));
    fake::await(account->refresh());
    ASSERT_EQ(account->blocked(), QSet<QString> { QStringLiteral("bob") });

    service.inject(fake::Fault::error(401, QStringLiteral("unauthorized"), QStringLiteral("No."))
                       .on("GET", QStringLiteral("me")));
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("auth/logout")));
    QCoro::Task<> refresh = account->refresh();
    QCoro::Task<> logout = account->logout();
    fake::await(std::move(refresh));
    EXPECT_FALSE(account->isSignedIn());

    service.server().releaseHeld();
    fake::await(std::move(logout));
    EXPECT_TRUE(account->blocked().isEmpty()) << "the sign-out's clean-up was skipped";
    EXPECT_EQ(account->incomingRequests(), 0);
}

TEST_F(EndedSessionTest, EachStartErasesTheEndedTokenAgainUntilTheStoreHas)
{
    const auto keeper = std::make_shared<Keeper>();
    keeper->token = service.addUser(QStringLiteral("ann"));
    const QString token = *keeper->token;
    account = std::make_unique<Account>(
        std::make_shared<StubbornTokenStore>(keeper), service.baseUrl(), preferences);
    fake::await(account->refresh());
    ASSERT_TRUE(account->isSignedIn());
    // The service never hears of the sign-out: the token still opens the session there.
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("auth/logout")));
    fake::await(account->logout());
    ASSERT_EQ(keeper->token, token) << "the store took the delete: this shows nothing";
    EXPECT_FALSE(fileBytes().contains(token.toUtf8())) << "the token is on the disk in the clear";

    for (const bool takes : { false, false, true }) {
        SCOPED_TRACE(takes ? "the store takes the delete" : "the store refuses the delete");
        keeper->takesDeletes = takes;
        const int deletes = keeper->deletes;
        const qsizetype sent = service.requests().size();
        account = std::make_unique<Account>(
            std::make_shared<StubbornTokenStore>(keeper), service.baseUrl(), onDisk());
        fake::await(account->refresh());
        EXPECT_FALSE(account->isSignedIn());
        EXPECT_FALSE(sentWith(sent, token)) << "the ended token was sent";
        EXPECT_GT(keeper->deletes, deletes) << "this start did not erase it";
        EXPECT_EQ(keeper->token.has_value(), !takes);
    }
    EXPECT_FALSE(onDisk()->contains(EndedSessions::key)) << "kept after the store let it go";
}

TEST(EndedSessions, KeepTheLastSessionsOnDiskByFingerprintOnly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.json"));
    EndedSessions ended(core::openPreferences(file));
    const auto token = [](int n) { return QStringLiteral("token-%1").arg(n); };
    for (int n = 0; n < EndedSessions::limit; ++n)
        ended.add(token(n));

    const EndedSessions full(core::openPreferences(file));
    for (int n = 0; n < EndedSessions::limit; ++n)
        EXPECT_TRUE(full.names(token(n))) << n;
    EXPECT_FALSE(full.names(QStringLiteral("token-")));
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    EXPECT_FALSE(bytes.readAll().contains("token-")) << "a token is on the disk in the clear";

    ended.add(token(EndedSessions::limit));
    const EndedSessions over(core::openPreferences(file));
    for (const EndedSessions &sessions : { std::cref(ended), std::cref(over) }) {
        EXPECT_FALSE(sessions.names(token(0))) << "the oldest stays past the limit";
        EXPECT_TRUE(sessions.names(token(1)));
        EXPECT_TRUE(sessions.names(token(EndedSessions::limit)));
    }

    ended.forget(ended.fingerprints());
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_FALSE(core::openPreferences(file)->contains(EndedSessions::key));
}

} // namespace
