#pragma once

#include "await.h"
#include "fake_service.h"
#include "fake_service_rules.h"
#include "reply_timers.h"

#include "online/account.h"
#include "online/token_store.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_me {

// An account against the fake service, signed out until signIn(), with its preferences in a
// folder of their own.
class AccountFixture
{
protected:
    // Signs username in; photoVersion: the photo the service holds for them, if any.
    void signIn(const QString &username = QStringLiteral("ann"),
        const std::optional<QString> &photoVersion = std::nullopt)
    {
        tokens->write(service.addUser(username));
        if (photoVersion)
            service.setProfile(
                username, fake::withImageVersion(service.profile(username), photoVersion));
        fake::await(account.refresh());
        ASSERT_TRUE(account.isSignedIn());
    }
    // "DELETE me/avatar", in the order sent, from the request at index from on.
    QStringList requestsSince(qsizetype from) const
    {
        QStringList sent;
        for (qsizetype i = from; i < service.requests().size(); ++i) {
            const fake::RecordedRequest &request = service.requests()[i];
            sent.append(QString::fromLatin1(request.method) + u' ' + request.path);
        }
        return sent;
    }

    QTemporaryDir accountDir;
    fake::FakeService service;
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    // Its waits for the service run out only when a test says: a held answer waits for the test.
    fake::ReplyTimers timers;
    online::Account account { tokens, service.baseUrl(),
        std::make_shared<QSettings>(
            accountDir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat),
        timers.limits() };
};

} // namespace testing_me
