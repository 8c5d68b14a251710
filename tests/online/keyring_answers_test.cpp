// The account beside a keyring that answers late or never: a sign-in or sign-out meanwhile knows
// better than the token the keyring still held, the end of the program waits for the last write
// for a while, and a keyring that never answers holds nothing up. Each check runs in a process of
// its own: libsecret picks its Secret Service once per process.
#include "online/account.h"
#include "online/token_store.h"

#include "await.h"
#include "child_failures.h"
#include "fake_secret_service.h"
#include "fake_service.h"
#include "qt_printers.h"
#include "silent_secret_service.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

using namespace online;

namespace {

using Attributes = tavo_test::FakeSecretService::Attributes;

// The attributes of the keyring item that holds the token kept under service.
Attributes tokenItem(const QString &service)
{
    return { { QStringLiteral("service"), service },
        { QStringLiteral("account"), QStringLiteral("token") },
        { QStringLiteral("xdg:schema"), QStringLiteral("app.tavo.SessionToken") } };
}

// Aims the process's keyring calls at keyring; before the first of them.
void useKeyring(const tavo_test::FakeSecretService &keyring)
{
    EXPECT_TRUE(keyring.isRegistered());
    qputenv("SECRET_SERVICE_BUS_NAME", keyring.name().toUtf8());
}

// A service name of its own for the store of each check.
QString uniqueService()
{
    return QStringLiteral("app.tavo.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Preferences in dir as a run signed in as ann leaves them: her profile cached.
std::shared_ptr<QSettings> preferencesOfAnn(const QTemporaryDir &dir)
{
    const auto preferences = core::openPreferences(dir.filePath(QStringLiteral("prefs.json")));
    preferences->setValue(Account::profileKey,
        QStringLiteral(R"({"avatar":{"color":"ocean","sticker":"owl"},"showcase":[],)"
                       R"("tint":"ocean","username":"ann"})"));
    return preferences;
}

const QString oldToken = QStringLiteral("token-of-the-last-run");

struct LateCase
{
    const char *name;
    bool signOut; // after signing in again
};

void PrintTo(const LateCase &row, std::ostream *out)
{
    *out << row.name;
}

class LateKeyring : public testing::TestWithParam<LateCase>
{
};

// The keyring holds the last run's token and holds the start-up's lookup of it; the player signs
// in as bob meanwhile (and out again), then the keyring answers with the old token.
int signInWhileTheKeyringWaits(const LateCase &row)
{
    tavo_test::FakeSecretService keyring;
    useKeyring(keyring);
    const QString name = uniqueService();
    keyring.setSecret(tokenItem(name), oldToken.toUtf8());
    keyring.hold();

    QTemporaryDir dir;
    fake::FakeService service;
    service.addUser(QStringLiteral("bob"));
    const auto store = std::make_shared<KeychainTokenStore>(name);
    Account account(store, service.baseUrl(), preferencesOfAnn(dir));
    EXPECT_EVENTUALLY(keyring.held() >= 1) << "the start-up never asked the keyring";

    try {
        fake::await(account.login(QStringLiteral("bob"), QStringLiteral("password1")));
        if (row.signOut)
            fake::await(account.logout());
    } catch (...) {
        ADD_FAILURE() << "the sign-in failed";
    }
    const std::optional<QString> current = store->read();
    EXPECT_EQ(current.has_value(), !row.signOut);

    keyring.release();
    // The store asks one call at a time: its write goes once the lookup has had its answer.
    EXPECT_TRUE(store->finishWrites(QDeadlineTimer::Forever));
    EXPECT_EQ(keyring.held(), 0);
    EXPECT_EQ(store->read(), current) << "the late answer put the old token back";
    EXPECT_EQ(
        account.username(), row.signOut ? std::nullopt : std::optional(QStringLiteral("bob")));
    const std::optional<QByteArray> kept = keyring.secret(tokenItem(name));
    EXPECT_EQ(kept, current ? std::optional(current->toUtf8()) : std::nullopt)
        << "the keyring does not hold what the next launch should find";
    return tavo_test::reportChildFailures();
}

TEST_P(LateKeyring, LeavesTheTokenOfTheLastSignInOrSignOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(signInWhileTheKeyringWaits(GetParam())), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Keyring, LateKeyring,
    testing::Values(LateCase { "signedIn", false }, LateCase { "signedOut", true }),
    [](const auto &info) { return std::string(info.param.name); });

QCoro::Task<> signOutThenQuit(Account &account)
{
    co_await account.logout();
    QCoreApplication::quit();
}

// Signs in through the application's account, then signs out and quits in one go, as the
// program does: what the keyring holds once the event loop has ended is what the next launch
// finds. The keyring answers only from the start of the quit, so the sign-out's write is still
// on its way then; once the loop is over it answers nothing more, as a process that has ended.
int signOutAndQuit()
{
    tavo_test::FakeSecretService keyring;
    useKeyring(keyring);
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    fake::FakeService service;
    service.addUser(QStringLiteral("ann"));
    core::openPreferences()->setValue(QStringLiteral("TavoAPIBase"), service.baseUrl().toString());
    // Ahead of the account's own handlers.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&keyring] { keyring.release(); });

    Account &account = Account::shared();
    const Attributes item = tokenItem(KeychainTokenStore::applicationService());
    try {
        fake::await(account.login(QStringLiteral("ann"), QStringLiteral("password1")));
    } catch (...) {
        ADD_FAILURE() << "the sign-in failed";
    }
    EXPECT_EVENTUALLY(keyring.secret(item).has_value())
        << "the sign-in's token never reached the keyring";

    keyring.hold();
    QTimer::singleShot(0, &account, [&account] { signOutThenQuit(account); });
    QTimer::singleShot(
        tavo_test::waitLimit, qApp, [] { QCoreApplication::exit(1); }); // never a hang
    EXPECT_EQ(QCoreApplication::exec(), 0);
    keyring.hold();
    EXPECT_EQ(keyring.secret(item), std::nullopt) << "the sign-out never reached the keyring";
    return tavo_test::reportChildFailures();
}

TEST(QuitAfterSignOut, LeavesTheKeyringCleared)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends at once: the account's store keeps a thread of its own that may still wait on a call.
    EXPECT_EXIT(std::_Exit(signOutAndQuit()), testing::ExitedWithCode(0), "");
}

// Signs in as ann with a keyring that takes every call and answers none; the start-up's lookup
// of the token is the call it holds. 0 when every check held.
int signInBesideASilentKeyring()
{
    tavo_test::SilentSecretService keyring;
    useKeyring(keyring);

    QTemporaryDir dir;
    fake::FakeService service;
    service.addUser(QStringLiteral("ann"));
    auto tokens = std::make_shared<KeychainTokenStore>(uniqueService());
    const std::weak_ptr<KeychainTokenStore> store = tokens;
    auto account
        = std::make_unique<Account>(std::move(tokens), service.baseUrl(), preferencesOfAnn(dir));
    EXPECT_EVENTUALLY(keyring.calls() >= 1) << "the start-up never asked the keyring";
    EXPECT_FALSE(account->isSignedIn()) << "no token is known yet";

    try {
        fake::await(account->login(QStringLiteral("ann"), QStringLiteral("password1")));
    } catch (...) {
        ADD_FAILURE() << "the sign-in failed";
    }
    EXPECT_TRUE(account->isSignedIn());
    const std::optional<QString> token = store.lock()->read();
    EXPECT_TRUE(token && service.isValidToken(*token)) << "the session's token is not at hand";

    account.reset();
    EXPECT_TRUE(store.expired());
    EXPECT_EQ(keyring.calls(), 1) << "the keyring's first call did not still wait when the store "
                                     "went: something waited for it and then gave up on it";
    return tavo_test::reportChildFailures();
}

// The sign-in ends with the service's answer, the token kept in memory meanwhile, and the
// account with its store goes at once, leaving the keyring's call waiting.
TEST(SilentKeyring, SignInEndsAndTheStoreGoesWhileTheKeyringWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(signInBesideASilentKeyring()), ::testing::ExitedWithCode(0), "");
}

} // namespace
