// A sign-out the player confirmed stays done however the program ends while the service still has
// the logout: the next start is signed out and the keyring holds no token. Each case runs in a
// process of its own: libsecret picks its Secret Service once per process, and the application's
// account lives as long as the process.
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

// Signs in through the application's account, signs out as the confirmed "Sign out" does (no one
// waits for it), and ends the program once the service has the logout. 0 when every check held.
int signOutThenEnd(const EndCase &row)
{
    tavo_test::FakeSecretService keyring;
    EXPECT_TRUE(keyring.isRegistered());
    qputenv("SECRET_SERVICE_BUS_NAME", keyring.name().toUtf8());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    fake::FakeService service;
    service.addUser(QStringLiteral("ann"));
    core::openPreferences()->setValue(QStringLiteral("TavoAPIBase"), service.baseUrl().toString());

    Account &account = Account::shared();
    try {
        fake::await(account.login(QStringLiteral("ann"), QStringLiteral("password1")));
    } catch (...) {
        ADD_FAILURE() << "the sign-in failed";
    }
    EXPECT_EVENTUALLY(keyring.secret(tokenItem()).has_value())
        << "the sign-in's token never reached the keyring";

    service.inject(row.logout.on("POST", QStringLiteral("auth/logout")));
    const app::QuitSignals quitSignals;
    EXPECT_TRUE(quitSignals.isActive());
    QWidget window;
    window.show();
    QTimer::singleShot(0, &account, [&account] { account.logout(); });
    QTimer ending;
    QObject::connect(&ending, &QTimer::timeout, &window, [&] {
        if (!hasLogout(service))
            return;
        ending.stop();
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
    ending.start(1);
    QTimer::singleShot(
        tavo_test::waitLimit, qApp, [] { QCoreApplication::exit(1); }); // never a hang
    EXPECT_EQ(QCoreApplication::exec(), 0);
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
