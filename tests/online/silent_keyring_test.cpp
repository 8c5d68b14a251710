// The account beside a keyring that never answers (locked, its unlock prompt unanswered).
#include "online/account.h"
#include "online/token_store.h"

#include "await.h"
#include "child_failures.h"
#include "fake_service.h"
#include "silent_secret_service.h"

#include "core/preferences.h"

#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace online;

namespace {

// Signs in as ann with a keyring that takes every call and answers none; the start-up's lookup
// of the token is the call it holds. Runs in a process of its own: libsecret picks its Secret
// Service once per process. 0 when every check held.
int signInBesideASilentKeyring()
{
    tavo_test::SilentSecretService keyring;
    EXPECT_TRUE(keyring.isRegistered());
    qputenv("SECRET_SERVICE_BUS_NAME", keyring.name().toUtf8());

    QTemporaryDir dir;
    fake::FakeService service;
    service.addUser(QStringLiteral("ann"));
    const auto preferences = core::openPreferences(dir.filePath(QStringLiteral("prefs.json")));
    preferences->setValue(Account::profileKey,
        QStringLiteral(R"({"avatar":{"color":"ocean","sticker":"owl"},"showcase":[],)"
                       R"("tint":"ocean","username":"ann"})"));
    auto tokens = std::make_shared<KeychainTokenStore>(
        QStringLiteral("app.tavo.tests.") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    const std::weak_ptr<KeychainTokenStore> store = tokens;
    auto account = std::make_unique<Account>(std::move(tokens), service.baseUrl(), preferences);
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

} // namespace

// The sign-in ends with the service's answer, the token kept in memory meanwhile, and the
// account with its store goes at once, leaving the keyring's call waiting.
TEST(SilentKeyring, SignInEndsAndTheStoreGoesWhileTheKeyringWaits)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(signInBesideASilentKeyring()), ::testing::ExitedWithCode(0), "");
}
