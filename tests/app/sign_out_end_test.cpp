// A sign-out the player confirmed stays done however the program ends while the service still has
// the logout, and whatever the keyring does meanwhile: the next start is signed out and the
// keyring holds no token. Each case runs in a process of its own: libsecret picks its Secret
// Service once per process, and the application's account lives as long as the process.
#include "app/quit_signals.h"

#include "online/account.h"
#include "online/token_store.h"

#include "await.h"
#include "child_failures.h"
#include "fake_secret_service.h"
#include "fake_service.h"

#include "core/preferences.h"

#include <QCoreApplication>
#include <QFuture>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <QCoroFuture>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

using namespace online;

namespace {

using Attributes = tavo_test::FakeSecretService::Attributes;

// The keyring item of the application's session token.
Attributes tokenItem()
{
    return { { QStringLiteral("service"), KeychainTokenStore::applicationService() },
        { QStringLiteral("account"), QStringLiteral("token") },
        { QStringLiteral("xdg:schema"), QStringLiteral("app.tavo.SessionToken") } };
}

// How the program ends.
enum class End {
    quit,
    terminate, // SIGTERM, as a desktop logout or `kill` sends it
    closeWindow, // the last window closed
};

struct EndCase
{
    const char *name;
    fake::Fault logout; // what the service does with POST auth/logout
    End end;
};

void PrintTo(const EndCase &row, std::ostream *out)
{
    *out << row.name;
}

class SignOutThenEnd : public testing::TestWithParam<EndCase>
{
};

QCoro::Task<std::optional<QString>> fetched(const KeychainTokenStore &store)
{
    // A named local: a temporary inside the co_await would be destroyed twice by GCC 12.
    QFuture<std::optional<QString>> fetching = store.fetch();
    co_return co_await fetching;
}

bool hasLogout(const fake::FakeService &service)
{
    for (const fake::RecordedRequest &request : service.requests())
        if (request.method == "POST" && request.path == u"auth/logout")
            return true;
    return false;
}

// A run of the program signed in as ann through the application's account, beside a keyring and
// a service of the test's own, with its preferences in config.
struct SignedInRun
{
    SignedInRun()
    {
        EXPECT_TRUE(keyring.isRegistered());
        qputenv("SECRET_SERVICE_BUS_NAME", keyring.name().toUtf8());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        service.addUser(QStringLiteral("ann"));
        core::openPreferences()->setValue(
            QStringLiteral("TavoAPIBase"), service.baseUrl().toString());
        try {
            fake::await(account().login(QStringLiteral("ann"), QStringLiteral("password1")));
        } catch (...) {
            ADD_FAILURE() << "the sign-in failed";
        }
        EXPECT_EVENTUALLY(keyring.secret(tokenItem()).has_value())
            << "the sign-in's token never reached the keyring";
    }

    tavo_test::FakeSecretService keyring;
    QTemporaryDir config;
    fake::FakeService service;
    // Made at the sign-in, once the preferences point at config and the service.
    static Account &account() { return Account::shared(); }
};

// Signs out as the confirmed "Sign out" does (no one waits for it) and runs the program's loop;
// end() ends it once the service has the logout. The loop's exit code.
int signOutThenRun(SignedInRun &run, QObject &context, const std::function<void()> &end)
{
    Account &account = SignedInRun::account();
    QTimer::singleShot(0, &account, [&account] { account.logout(); });
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, &context, [&] {
        if (!hasLogout(run.service))
            return;
        ending.stop();
        end();
    });
    ending.start(1);
    QTimer::singleShot(
        tavo_test::waitLimit, qApp, [] { QCoreApplication::exit(1); }); // never a hang
    return QCoreApplication::exec();
}

// Signs in, signs out and ends the program once the service has the logout. 0 when every check
// held.
int signOutThenEnd(const EndCase &row)
{
    SignedInRun run;
    fake::FakeService &service = run.service;
    tavo_test::FakeSecretService &keyring = run.keyring;
    service.inject(row.logout.on("POST", QStringLiteral("auth/logout")));
    const app::QuitSignals quitSignals;
    EXPECT_TRUE(quitSignals.isActive());
    QWidget window;
    window.show();
    const int status = signOutThenRun(run, window, [&] {
        switch (row.end) {
        case End::quit:
            QCoreApplication::quit();
            break;
        case End::terminate:
            std::raise(SIGTERM);
            break;
        case End::closeWindow:
            window.close();
            break;
        }
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(keyring.secret(tokenItem()), std::nullopt) << "the keyring still holds the token";

    // The next start, over the same preferences and keyring.
    const auto store
        = std::make_shared<KeychainTokenStore>(KeychainTokenStore::applicationService());
    const Account next(store, service.baseUrl(), core::openPreferences());
    EXPECT_EQ(fake::await(fetched(*store)), std::nullopt);
    EXPECT_FALSE(next.isSignedIn())
        << "the next start is signed in as " << next.username().value_or(QString()).toStdString();
    return tavo_test::reportChildFailures();
}

} // namespace

TEST_P(SignOutThenEnd, LeavesTheNextStartSignedOut)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends at once: the account's request and its store's thread may still be under way.
    EXPECT_EXIT(std::_Exit(signOutThenEnd(GetParam())), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Account, SignOutThenEnd,
    testing::Values(EndCase { "heldThenQuit", fake::Fault::hold(), End::quit },
        EndCase { "heldThenTerminated", fake::Fault::hold(), End::terminate },
        EndCase { "heldThenWindowClosed", fake::Fault::hold(), End::closeWindow },
        EndCase { "noAnswerThenQuit", fake::Fault::stall(), End::quit },
        EndCase { "errorThenTerminated",
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("Down.")),
            End::terminate },
        EndCase { "droppedThenWindowClosed", fake::Fault::drop(), End::closeWindow }),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// What the keyring does from the sign-out on.
enum class Keyring {
    silent, // stopped, or waiting on an unlock prompt no one answers
    refusing, // deletes are refused
    locked, // locked with no one to unlock it: it lists the item as locked and deletes nothing
};

struct StuckCase
{
    const char *name;
    Keyring keyring;
    fake::Fault logout;
};

void PrintTo(const StuckCase &row, std::ostream *out)
{
    *out << row.name;
}

class SignOutBesideAStuckKeyring : public testing::TestWithParam<StuckCase>
{
};

// Whether a request after the first skipped ones carried token.
bool sentWith(const fake::FakeService &service, qsizetype skipped, const QString &token)
{
    const QByteArray bearer = "Bearer " + token.toUtf8();
    for (const fake::RecordedRequest &request : service.requests().mid(skipped))
        if (request.header("Authorization") == bearer)
            return true;
    return false;
}

// Signs in through the application's account, the keyring gets stuck, the player signs out (the
// service never takes the logout) and quits; then the keyring answers again and the program
// starts anew over the same preferences file. 0 when every check held.
int signOutBesideAStuckKeyring(const StuckCase &row)
{
    SignedInRun run;
    fake::FakeService &service = run.service;
    tavo_test::FakeSecretService &keyring = run.keyring;
    const QString token = QString::fromUtf8(keyring.secret(tokenItem()).value_or(QByteArray()));

    switch (row.keyring) {
    case Keyring::silent:
        keyring.hold();
        break;
    case Keyring::refusing:
        keyring.refuseChanges();
        break;
    case Keyring::locked:
        keyring.lock();
        break;
    }
    service.inject(row.logout.on("POST", QStringLiteral("auth/logout")));
    EXPECT_EQ(signOutThenRun(run, SignedInRun::account(), [] { QCoreApplication::quit(); }), 0);
    EXPECT_EQ(keyring.secret(tokenItem()), token.toUtf8())
        << "the keyring took the delete: this case shows nothing";
    EXPECT_TRUE(service.isValidToken(token)) << "the service took the logout: this case shows "
                                                "nothing";

    // The quit program's calls go with it; the keyring answers the next start's.
    keyring.forgetHeld();
    keyring.refuseChanges(false);
    keyring.lock(false);
    const qsizetype before = service.requests().size();
    const auto store
        = std::make_shared<KeychainTokenStore>(KeychainTokenStore::applicationService());
    const auto preferences
        = core::openPreferences(run.config.filePath(QStringLiteral("Tavo/preferences.json")));
    Account next(store, service.baseUrl(), preferences);
    // As the window does when it is first shown.
    fake::await(next.refresh());
    EXPECT_FALSE(next.isSignedIn())
        << "the next start is signed in as " << next.username().value_or(QString()).toStdString();
    EXPECT_EVENTUALLY(!keyring.secret(tokenItem()).has_value())
        << "the next start left the ended session's token in the keyring";
    EXPECT_FALSE(sentWith(service, before, token)) << "the next start sent the ended token";
    return tavo_test::reportChildFailures();
}

} // namespace

TEST_P(SignOutBesideAStuckKeyring, LeavesTheNextStartSignedOutAndTheTokenDeleted)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Ends at once: the first store's thread may still wait on the stopped keyring.
    EXPECT_EXIT(std::_Exit(signOutBesideAStuckKeyring(GetParam())), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Account, SignOutBesideAStuckKeyring,
    testing::Values(StuckCase { "silentKeyringNoAnswer", Keyring::silent, fake::Fault::stall() },
        StuckCase { "refusingKeyringRefusedLogout", Keyring::refusing,
            fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("Down.")) },
        StuckCase { "silentKeyringDroppedLogout", Keyring::silent, fake::Fault::drop() },
        StuckCase { "lockedKeyringNoAnswer", Keyring::locked, fake::Fault::stall() }),
    [](const auto &info) { return std::string(info.param.name); });
