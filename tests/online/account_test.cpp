/*
 * Tests the life of a session in Account: start-up from a stored token and cached profile,
 * refresh, register, login, logout, password change and account deletion. The token store, the
 * preferences and the account's own fields must change together, and most tests check them side by
 * side after an answer or a failure. Faults injected into the fake service hold, drop or refuse
 * chosen requests, which lets the tests place a sign-out or a new sign-in between a request and
 * its answer. Such late answers must not alter the session that has replaced theirs.
 */
#include "online/account.h"

#include "account_fixture.h"
#include "qt_printers.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPromise>
#include <QTest>

#include <gtest/gtest.h>

using namespace online;
using namespace accounttest;

namespace {

// Also the password with which users made by addUser can log in, so the login tests depend on it
// matching the fake service.
const QString password = QStringLiteral("password1");

// A cached profile complete enough to decode; one with nothing but a username is not. The start-up
// tests compare the stored text with it exactly, so its spelling matters too.
const char *const cachedAnn
    = R"({"avatar":{"color":"ocean","sticker":"owl"},"showcase":[],"tint":"ocean","username":"ann"})";

// Runs the task and returns the error it must throw. When nothing is thrown it records a failure
// itself, so a caller may ignore the result and still check that the call failed.
APIError apiErrorOf(QCoro::Task<> task)
{
    try {
        fake::await(std::move(task));
    } catch (const APIError &error) {
        return error;
    }
    ADD_FAILURE() << "no APIError was thrown";
    return {};
}

class SessionTest : public AccountTest
{
protected:
    // Signed in as ann, who has blocked bob and has one incoming friend request.
    void signInWithState()
    {
        // Both users must exist before the block and the friend request below can name them.
        service.addUser(QStringLiteral("bob"));
        service.addUser(QStringLiteral("carl"));
        signInAnn();
        // Block and request are made on the service behind the account's back; the second refresh
        // brings them in.
        service.block(QStringLiteral("ann"), QStringLiteral("bob"));
        service.request(QStringLiteral("carl"), QStringLiteral("ann"));
        fake::await(account->refresh());
        // The sign-out tests prove nothing unless there is something to clear, so the state is
        // asserted here first.
        ASSERT_EQ(account->blocked(), QSet<QString> { QStringLiteral("bob") });
        ASSERT_EQ(account->incomingRequests(), 1);
    }

    // Checks every place where a session leaves traces: profile, token, cache, blocked names and
    // request count. The checks do not stop at the first failure, so one run shows everything left
    // behind.
    void expectSignedOutLocally()
    {
        EXPECT_FALSE(account->isSignedIn());
        EXPECT_EQ(account->username(), std::nullopt);
        EXPECT_EQ(tokens->read(), std::nullopt);
        EXPECT_FALSE(preferences->contains(Account::profileKey));
        EXPECT_TRUE(account->blocked().isEmpty());
        EXPECT_EQ(account->incomingRequests(), 0);
    }
};

struct StartCase
{
    const char *name;
    bool token;
    const char *cache; // null for none
    bool signedIn;
};

void PrintTo(const StartCase &row, std::ostream *out)
{
    *out << row.name;
}

class StartUp : public SessionTest, public ::testing::WithParamInterface<StartCase>
{
};

TEST_P(StartUp, IsSignedInOnlyWithATokenAndAReadableCacheAndSendsNothing)
{
    const StartCase &row = GetParam();
    if (row.token)
        tokens->write(QString());
    if (row.cache)
        preferences->setValue(Account::profileKey, QString::fromUtf8(row.cache));
    // The fixture's account was made before the token and the cache were in place, so a new one
    // has to go through start-up with them.
    account = makeAccount();

    EXPECT_EQ(account->isSignedIn(), row.signedIn);
    if (row.signedIn) {
        EXPECT_EQ(account->username(), QStringLiteral("ann"));
    }
    // An unreadable cache or one without a token must stay in place, even though it does not sign
    // the player in.
    EXPECT_EQ(preferences->contains(Account::profileKey), row.cache != nullptr)
        << "start-up neither removes nor rewrites the cache";
    if (row.cache) {
        EXPECT_EQ(cachedText(), QString::fromUtf8(row.cache));
    }
    EXPECT_TRUE(service.requests().isEmpty());
}

// Both parts are needed: only the row with a token and a cache that decodes is signed in.
INSTANTIATE_TEST_SUITE_P(Account, StartUp,
    ::testing::Values(StartCase { "TokenAndCache", true, cachedAnn, true },
        StartCase { "CacheWithoutToken", false, cachedAnn, false },
        StartCase { "TokenAndUnreadableCache", true, R"({"username":"ann"})", false },
        StartCase { "TokenWithoutCache", true, nullptr, false }),
    [](const auto &info) { return std::string(info.param.name); });

// A token store that answers only when let, like a Secret Service slow to answer; holds token.
class HeldTokenStore final : public TokenStore
{
public:
    explicit HeldTokenStore(std::optional<QString> token)
        : m_token(std::move(token))
    {
        // Puts the future into the running state, so whoever takes it from fetch() waits until
        // answer() is called.
        m_answer.start();
    }
    // Finds nothing even when a token is held, so an account that used read() instead of fetch()
    // would never sign in here.
    std::optional<QString> read() const override { return std::nullopt; }
    QFuture<std::optional<QString>> fetch() const override { return m_answer.future(); }
    void write(const std::optional<QString> &) override { }
    // Gives the result and then finishes, in that order, because a finished future takes no more
    // results. Meant to be called once per store.
    void answer()
    {
        m_answer.addResult(m_token);
        m_answer.finish();
    }

private:
    std::optional<QString> m_token;
    mutable QPromise<std::optional<QString>> m_answer;
};

TEST_F(SessionTest, StartUpDoesNotWaitForASlowTokenStoreAndActsOnItsAnswer)
{
    // The first round ends signed in, the second without a token; each makes its own store and
    // account.
    for (const bool found : { true, false }) {
        SCOPED_TRACE(found ? "token found" : "no token (service missing or locked)");
        preferences->setValue(Account::profileKey, QString::fromUtf8(cachedAnn));
        const auto held = std::make_shared<HeldTokenStore>(
            found ? std::optional(QStringLiteral("t")) : std::nullopt);
        account = std::make_unique<Account>(held, service.baseUrl(), preferences);
        const auto profileSignals = countEmissions(*account, &Account::profileChanged);
        // The cached profile is there, but until the store answers the account must not count as
        // signed in.
        EXPECT_FALSE(account->isSignedIn());

        held->answer();
        // Without a token the expected count is 0 and this holds at once, so the events processed
        // next give a wrong, late signal the chance to arrive.
        ASSERT_EVENTUALLY(*profileSignals == (found ? 1 : 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(account->isSignedIn(), found);
        EXPECT_EQ(*profileSignals, found ? 1 : 0);
        EXPECT_EQ(cachedText(), QString::fromUtf8(cachedAnn)) << "the cache stays as it was";
        EXPECT_TRUE(service.requests().isEmpty());
    }
}

TEST_F(SessionTest, RefreshLoadsProfileBlockedNamesAndRequestsAndNotifiesOnlyOnChange)
{
    // The counters start before the sign-in and so cover both refreshes in signInWithState(): the
    // first brings the profile, the second the blocked name and the request.
    const auto profileSignals = countEmissions(*account, &Account::profileChanged);
    const auto blockedSignals = countEmissions(*account, &Account::blockedChanged);
    const auto requestSignals = countEmissions(*account, &Account::incomingRequestsChanged);
    signInWithState();
    EXPECT_EQ(*profileSignals, 1);
    EXPECT_EQ(*blockedSignals, 1);
    EXPECT_EQ(*requestSignals, 1);
    EXPECT_EQ(
        core::fromJson<RemoteProfile>(core::parseJson(cachedText().toUtf8())), *account->profile());

    fake::await(account->refresh());
    EXPECT_EQ(*profileSignals, 1) << "the same answer changes nothing";
    EXPECT_EQ(*blockedSignals, 1);
    EXPECT_EQ(*requestSignals, 1);

    // An answer made by hand that names "x" twice and has no request count. The repeated name
    // collapses in the set, bob disappears and the count stays at 1.
    QJsonObject me { { QStringLiteral("profile"), service.profile(QStringLiteral("ann")) },
        { QStringLiteral("blocked"), QJsonArray { QStringLiteral("x"), QStringLiteral("x") } } };
    service.inject(fake::Fault::respond(fake::Response::json(200, me)));
    fake::await(account->refresh());
    EXPECT_EQ(account->blocked(), QSet<QString> { QStringLiteral("x") }) << "the list replaces";
    EXPECT_EQ(account->incomingRequests(), 1) << "a missing count keeps the old one";
}

TEST_F(SessionTest, RefreshWithoutATokenSignsOutButKeepsBlockedNamesAndCount)
{
    signInWithState();
    // Removes the token without telling the account, which notices at the next refresh.
    tokens->write(std::nullopt);
    fake::await(account->refresh());

    EXPECT_FALSE(account->isSignedIn());
    EXPECT_FALSE(preferences->contains(Account::profileKey));
    // Unlike a logout, this way of signing out clears only the profile and its cache.
    EXPECT_EQ(account->blocked().size(), 1);
    EXPECT_EQ(account->incomingRequests(), 1);
}

struct RefreshFailure
{
    const char *name;
    // The test narrows this fault to GET on "me", so the rows need not name the request.
    fake::Fault fault;
    bool signsOut;
};

void PrintTo(const RefreshFailure &row, std::ostream *out)
{
    *out << row.name;
}

class RefreshFails : public SessionTest, public ::testing::WithParamInterface<RefreshFailure>
{
};

TEST_P(RefreshFails, SignsOutOnlyWhenTheServiceSaysUnauthorized)
{
    signInWithState();
    // Kept for comparison: a failure that does not sign out must leave profile, cache, token and
    // count as they were.
    const std::optional<RemoteProfile> before = account->profile();
    const QString cache = cachedText();
    service.inject(GetParam().fault.on("GET", QStringLiteral("me")));
    fake::await(account->refresh());

    EXPECT_EQ(account->blocked().size(), 1) << "blocked names stay either way";
    if (GetParam().signsOut) {
        EXPECT_FALSE(account->isSignedIn());
        EXPECT_EQ(tokens->read(), std::nullopt);
        EXPECT_FALSE(preferences->contains(Account::profileKey));
        // The count is reset together with the session, while the blocked names checked above
        // remain.
        EXPECT_EQ(account->incomingRequests(), 0);
    } else {
        EXPECT_EQ(account->profile(), before);
        EXPECT_NE(tokens->read(), std::nullopt);
        EXPECT_EQ(cachedText(), cache);
        EXPECT_EQ(account->incomingRequests(), 1);
    }
}

// The error code decides, not the status: a 401 without an error body keeps the session. Offline
// drops three requests in a row, so up to two repeated tries fail as well.
INSTANTIATE_TEST_SUITE_P(Account, RefreshFails,
    ::testing::Values(
        RefreshFailure { "Unauthorized",
            fake::Fault::error(401, QStringLiteral("unauthorized"), QStringLiteral("Gone.")),
            true },
        RefreshFailure {
            "Status401WithoutErrorBody", fake::Fault::respond({ 401, "", "", {} }), false },
        RefreshFailure { "OtherCode",
            fake::Fault::error(503, QStringLiteral("maintenance"), QStringLiteral("Later.")),
            false },
        RefreshFailure { "Offline", fake::Fault::drop().times(3), false },
        RefreshFailure { "AnswerThatDoesNotDecode", fake::Fault::malformed(), false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, RegisterSendsTheNameInLowerCaseThenTheLook)
{
    core::ProfileLook look;
    look.avatarColor = core::Tint::ocean;
    fake::await(account->registerAccount(QStringLiteral("ABC"), password, look));

    // Exactly two requests, the registration and the look; unlike a login, it does not end with a
    // refresh.
    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[0].path, QStringLiteral("auth/register"));
    EXPECT_EQ(service.requests()[0].json().toObject().value(u"username"), QStringLiteral("abc"));
    EXPECT_EQ(service.requests()[0].json().toObject().value(u"password"), password);
    EXPECT_EQ(service.requests()[1].path, QStringLiteral("me/profile"));
    EXPECT_EQ(account->username(), QStringLiteral("abc"));
    EXPECT_EQ(account->profile()->avatar.color, QStringLiteral("ocean"));
    // The token kept must be one the service accepts, not just any text.
    EXPECT_TRUE(service.isValidToken(*tokens->read()));
    EXPECT_EQ(
        core::fromJson<RemoteProfile>(core::parseJson(cachedText().toUtf8())), *account->profile());
}

TEST_F(SessionTest, RegisterStaysSignedInWhenTheLookIsRefused)
{
    // Limited to the look update, so the registration before it succeeds. Its failure must not
    // reach the caller as an exception.
    service.inject(fake::Fault::error(500, QStringLiteral("oops"), QStringLiteral("No."))
                       .on("PATCH", QStringLiteral("me/profile")));
    fake::await(account->registerAccount(QStringLiteral("abc"), password, {}));
    EXPECT_EQ(account->username(), QStringLiteral("abc"));
}

TEST_F(SessionTest, RefusedRegisterChangesNothing)
{
    service.addUser(QStringLiteral("abc"));
    EXPECT_EQ(apiErrorOf(account->registerAccount(QStringLiteral("abc"), password, {})).code,
        QStringLiteral("username_taken"));
    // The name was taken, so neither a session nor a token may be left behind.
    EXPECT_FALSE(account->isSignedIn());
    EXPECT_EQ(tokens->read(), std::nullopt);
}

TEST_F(SessionTest, LoginSendsTheNameInLowerCaseAndEndsWithARefresh)
{
    service.addUser(QStringLiteral("ann"));
    service.addUser(QStringLiteral("bob"));
    service.block(QStringLiteral("ann"), QStringLiteral("bob"));
    fake::await(account->login(QStringLiteral("Ann"), password));

    ASSERT_EQ(service.requests().size(), 2);
    EXPECT_EQ(service.requests()[0].json().toObject().value(u"username"), QStringLiteral("ann"));
    // The second request is the refresh, and it is what brings in the blocked names checked below.
    EXPECT_EQ(service.requests()[1].path, QStringLiteral("me"));
    EXPECT_EQ(account->username(), QStringLiteral("ann"));
    EXPECT_EQ(account->blocked(), QSet<QString> { QStringLiteral("bob") });
}

TEST_F(SessionTest, LoginFailsWhenItEndsSignedOut)
{
    service.addUser(QStringLiteral("ann"));
    EXPECT_EQ(apiErrorOf(account->login(QStringLiteral("ann"), QStringLiteral("wrong"))).code,
        QStringLiteral("invalid_credentials"));
    // A wrong password ends the login after one request, with no refresh.
    EXPECT_TRUE(service.requests().size() == 1 && !account->isSignedIn());

    // The login itself is accepted, but its refresh is refused and signs the player out again, so
    // the login as a whole must throw.
    service.inject(fake::Fault::error(401, QStringLiteral("unauthorized"), QStringLiteral("Gone."))
                       .on("GET", QStringLiteral("me")));
    apiErrorOf(account->login(QStringLiteral("ann"), password));
    EXPECT_FALSE(account->isSignedIn()) << "the closing refresh was refused";
    EXPECT_EQ(tokens->read(), std::nullopt);

    // This store drops the token at once, so the refresh finds none and the login must fail
    // without leaving a cached profile.
    account = std::make_unique<Account>(
        std::make_shared<ForgetfulTokenStore>(), service.baseUrl(), preferences);
    apiErrorOf(account->login(QStringLiteral("ann"), password));
    EXPECT_FALSE(account->isSignedIn()) << "the token could not be kept";
    EXPECT_FALSE(preferences->contains(Account::profileKey));
}

TEST_F(SessionTest, LogoutSignsOutHereEvenWhenTheServiceCannotBeReached)
{
    signInWithState();
    // Copied first, because the logout removes it from the store and the header check below still
    // needs it.
    const QString token = *tokens->read();
    // Three drops make two repeated tries fail too; the sign-out on this device must go ahead all
    // the same.
    service.inject(fake::Fault::drop().on("POST", QStringLiteral("auth/logout")).times(3));
    fake::await(account->logout());

    EXPECT_EQ(service.lastRequest().header("Authorization"), "Bearer " + token.toUtf8());
    expectSignedOutLocally();
}

TEST_F(SessionTest, LogoutWithoutATokenStillAsksTheService)
{
    fake::await(account->logout());
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("auth/logout"));
    // With no token to send, the request goes out without the header instead of with an empty one.
    EXPECT_FALSE(service.lastRequest().hasHeader("Authorization"));
    expectSignedOutLocally();
}

// How the service takes a logout: the player's sign-out is final on this device at the press.
struct LogoutAnswer
{
    enum class End {
        answer, // the service answers (or fails) at once
        release, // the answer comes once the test releases it
        giveUp, // no answer ever comes: the client's wait runs out
    };

    const char *name;
    fake::Fault fault;
    // Rows that leave this out expect the logout to end without further help from the test.
    End end = End::answer;
};

void PrintTo(const LogoutAnswer &row, std::ostream *out)
{
    *out << row.name;
}

class LogoutAnswers : public SessionTest, public ::testing::WithParamInterface<LogoutAnswer>
{
};

TEST_P(LogoutAnswers, ForgetTheTokenAtThePressAndTheSessionAtTheAnswer)
{
    const LogoutAnswer &row = GetParam();
    signInWithState();
    const QString token = *tokens->read();
    service.inject(row.fault.on("POST", QStringLiteral("auth/logout")));

    // A QCoro task starts when it is called and runs to its first wait, so the next check already
    // sees the token gone although nothing has been awaited.
    QCoro::Task<> logout = account->logout();
    EXPECT_EQ(tokens->read(), std::nullopt) << "the token outlived the press";
    // Lets the request reach the service before its header is read.
    ASSERT_EVENTUALLY(service.lastRequest().path == u"auth/logout");
    EXPECT_EQ(service.lastRequest().header("Authorization"), "Bearer " + token.toUtf8());
    if (row.end != LogoutAnswer::End::answer) {
        // Until the answer the player still shows as signed in, a refresh meanwhile included.
        fake::await(account->refresh());
        // The refresh found no token and sent nothing. Outside a logout that would sign the player
        // out; while one is pending it must leave the session as it is.
        EXPECT_EQ(service.lastRequest().path, QStringLiteral("auth/logout"));
        EXPECT_EQ(account->username(), QStringLiteral("ann"));
        EXPECT_EQ(account->blocked(), QSet<QString> { QStringLiteral("bob") });
        EXPECT_EQ(account->incomingRequests(), 1);
    }
    if (row.end == LogoutAnswer::End::release)
        service.server().releaseHeld();
    if (row.end == LogoutAnswer::End::giveUp) {
        // Ends the client's wait by hand, picked by its default length, so the test does not sit
        // through it. If it fails, no such wait was pending.
        ASSERT_TRUE(timers.runOut(APIClient::Limits {}.jsonTimeout))
            << "the sign-out waits on no timeout";
    }
    // An error, a dropped connection or a wait that ran out must not be thrown to the caller.
    fake::await(std::move(logout));
    expectSignedOutLocally();
}

// Slow is held until released and noAnswer is never answered, so these two also check the state in
// between; error and dropped go straight to the end.
INSTANTIATE_TEST_SUITE_P(Account, LogoutAnswers,
    ::testing::Values(LogoutAnswer { "slow", fake::Fault::hold(), LogoutAnswer::End::release },
        LogoutAnswer { "noAnswer", fake::Fault::stall(), LogoutAnswer::End::giveUp },
        LogoutAnswer { "error",
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("Down.")) },
        LogoutAnswer { "dropped", fake::Fault::drop() }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, ASignInWhileTheLogoutWaitsStays)
{
    signInWithState();
    service.inject(fake::Fault::hold().on("POST", QStringLiteral("auth/logout")));
    QCoro::Task<> logout = account->logout();
    ASSERT_EVENTUALLY(service.lastRequest().path == u"auth/logout");

    // Bob signs in while ann's logout is still open. When its answer comes, the logout must see
    // that the session is no longer its own and clear nothing.
    fake::await(account->login(QStringLiteral("bob"), password));
    service.server().releaseHeld();
    fake::await(std::move(logout));
    EXPECT_EQ(account->username(), QStringLiteral("bob"));
    const std::optional<QString> token = tokens->read();
    // Checks the stored token as well as the name, since a late clean-up could remove bob's token
    // while he still shows as signed in.
    EXPECT_TRUE(token && service.isValidToken(*token)) << "bob's token is not the one kept";
    EXPECT_TRUE(cachedText().contains(QStringLiteral("\"bob\"")));
}

TEST_F(SessionTest, ChangePasswordSendsBothAndKeepsTheSession)
{
    signInAnn();
    // The wrong attempt must fail without ending the session, because the second call needs it.
    EXPECT_EQ(
        apiErrorOf(account->changePassword(QStringLiteral("wrong"), QStringLiteral("newpassword")))
            .code,
        QStringLiteral("invalid_credentials"));
    fake::await(account->changePassword(password, QStringLiteral("newpassword")));

    const QJsonObject body = service.lastRequest().json().toObject();
    EXPECT_EQ(body.value(u"currentPassword"), password);
    EXPECT_EQ(body.value(u"newPassword"), QStringLiteral("newpassword"));
    EXPECT_TRUE(account->isSignedIn());
    // The token in the store is still accepted after the change, so the player need not log in
    // again.
    EXPECT_TRUE(service.isValidToken(*tokens->read()));
}

TEST_F(SessionTest, DeleteAccountWithAWrongPasswordChangesNothing)
{
    signInWithState();
    const std::optional<RemoteProfile> before = account->profile();
    const QString cache = cachedText();
    EXPECT_EQ(apiErrorOf(account->deleteAccount(QStringLiteral("wrong"))).code,
        QStringLiteral("invalid_credentials"));
    // A refused deletion must leave profile, cache, names, count and token untouched.
    EXPECT_EQ(account->profile(), before);
    EXPECT_EQ(cachedText(), cache);
    EXPECT_EQ(account->blocked().size(), 1);
    EXPECT_EQ(account->incomingRequests(), 1);
    EXPECT_NE(tokens->read(), std::nullopt);

    // Works with the same session, which shows that the failed attempt did not damage it.
    fake::await(account->deleteAccount(password));
    EXPECT_EQ(service.lastRequest().method, "DELETE");
    EXPECT_EQ(service.lastRequest().json().toObject().value(u"password"), password);
    EXPECT_FALSE(service.hasUser(QStringLiteral("ann")));
    expectSignedOutLocally();
}

TEST_F(SessionTest, TheCachedProfileSurvivesARestart)
{
    fake::await(account->registerAccount(QStringLiteral("ann"), password, {}));
    const std::optional<RemoteProfile> profile = account->profile();
    const qsizetype requests = service.requests().size();
    // QSettings writes pending changes when it is destroyed, so the account and the settings are
    // let go before the same file is opened again.
    account.reset();
    preferences.reset();

    preferences = core::openPreferences(path(QStringLiteral("prefs.json")));
    account = makeAccount();
    EXPECT_EQ(account->profile(), profile);
    // The profile came from the cache alone; the restart asked the service nothing.
    EXPECT_EQ(service.requests().size(), requests);
}

// An operation whose answer is held back until the player has signed out.
struct LateAnswer
{
    const char *name;
    QByteArray method;
    const char *path;
    // A plain function pointer, so the rows can use only lambdas without captures and get the
    // account as an argument.
    QCoro::Task<> (*start)(Account &);
};

void PrintTo(const LateAnswer &row, std::ostream *out)
{
    *out << row.name;
}

class LateAnswers : public SessionTest, public ::testing::WithParamInterface<LateAnswer>
{
};

TEST_P(LateAnswers, AreDroppedAfterASignOut)
{
    const LateAnswer &row = GetParam();
    signInWithState();
    // Holds only the row's own request, so the logout below is answered while this one waits.
    service.inject(fake::Fault::hold().on(row.method, QString::fromLatin1(row.path)));
    QCoro::Task<> late = row.start(*account);
    // The request must have reached the service before the logout, or its answer would not be a
    // late one.
    ASSERT_EVENTUALLY(service.lastRequest().path == QLatin1String(row.path));

    fake::await(account->logout());
    service.server().releaseHeld();
    // The late task must still end normally; its answer is ignored, not reported as an error.
    fake::await(std::move(late));
    expectSignedOutLocally();
}

// Each row would write something back if its answer were used: the profile, the request count or a
// blocked name. FriendsList wraps its call in a coroutine because friends() returns a list and the
// pointer type wants a task without a value.
INSTANTIATE_TEST_SUITE_P(Account, LateAnswers,
    ::testing::Values(LateAnswer { "Refresh", "GET", "me", [](Account &a) { return a.refresh(); } },
        LateAnswer {
            "LookUpdate", "PATCH", "me/profile", [](Account &a) { return a.updateLook({}); } },
        LateAnswer { "FriendsList", "GET", "friends",
            [](Account &a) -> QCoro::Task<> { co_await a.friends(); } },
        LateAnswer { "Block", "POST", "blocks/carl",
            [](Account &a) { return a.block(QStringLiteral("carl")); } }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SessionTest, AnAnswerForTheOldSessionIsDroppedAfterANewerSignIn)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
    QCoro::Task<> late = account->refresh();
    // The first request was the refresh of the sign-in, the second is the one being held.
    ASSERT_EVENTUALLY(service.requests().size() == 2);

    // The hold is already spent on ann's refresh, so the refresh that ends this login is answered
    // at once.
    fake::await(account->login(QStringLiteral("bob"), password));
    service.server().releaseHeld();
    fake::await(std::move(late));
    // Ann's held answer arrives last, yet neither the name nor the cache may go back to her.
    EXPECT_EQ(account->username(), QStringLiteral("bob"));
    EXPECT_TRUE(cachedText().contains(QStringLiteral("\"bob\"")));
}

} // namespace
