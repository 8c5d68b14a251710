#pragma once

#include "online/account.h"
#include "online/token_store.h"

#include "await.h"
#include "fake_service.h"
#include "reply_timers.h"

#include "core/preferences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace accounttest {

using namespace std::chrono_literals;

// A token store that loses every token written to it, like a keychain that refuses to keep one.
class ForgetfulTokenStore final : public online::TokenStore
{
public:
    std::optional<QString> read() const override { return std::nullopt; }
    void write(const std::optional<QString> &) override { }
};

// How many times signal was emitted since the counter was made.
template <typename Signal>
std::shared_ptr<int> countEmissions(online::Account &account, Signal signal)
{
    auto count = std::make_shared<int>(0);
    QObject::connect(&account, signal, &account, [count] { ++*count; });
    return count;
}

// A fake service, a token store, preferences in a private folder, and accounts over them.
class AccountTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }

    std::unique_ptr<online::Account> makeAccount(std::optional<QUrl> base = std::nullopt)
    {
        return std::make_unique<online::Account>(
            tokens, base.value_or(service.baseUrl()), preferences, timers.limits());
    }

    // "ann" exists on the service and the account is signed in as her.
    void signInAnn()
    {
        tokens->write(service.addUser(QStringLiteral("ann")));
        fake::await(account->refresh());
        ASSERT_TRUE(account->isSignedIn());
    }

    QString cachedText() const
    {
        return preferences->value(online::Account::profileKey).toString();
    }

    QTemporaryDir dir;
    fake::FakeService service;
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    std::shared_ptr<QSettings> preferences
        = core::openPreferences(path(QStringLiteral("prefs.json")));
    // The accounts' waits for the service run out only when a test says.
    fake::ReplyTimers timers;
    std::unique_ptr<online::Account> account = makeAccount();
};

} // namespace accounttest
