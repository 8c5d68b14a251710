#pragma once

#include "await.h"
#include "fake_service.h"
#include "fake_service_rules.h"

#include "core/profile_store.h"
#include "screens/me/sticker_detail_sheet.h"
#include "online/account.h"
#include "online/token_store.h"

#include <QSettings>
#include <QTest>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testing_me {

// A profile store on a temporary root and an account against the fake service, signed out until
// signIn().
class StickersTest : public testing::Test
{
protected:
    void signIn(const std::optional<QString> &photoVersion = std::nullopt)
    {
        const QString ann = QStringLiteral("ann");
        tokens->write(service.addUser(ann));
        if (photoVersion)
            service.setProfile(ann, fake::withImageVersion(service.profile(ann), photoVersion));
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
    // Waits until the service has seen count requests in all and every look sync has ended.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor(
            [&] { return service.requests().size() >= count && me::lookSyncsRunning() == 0; },
            10000);
    }
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return me::lookSyncsRunning() == 0; }, 10000));
    }
    static core::Sticker sticker(const char *id)
    {
        return *core::StickerCatalog::sticker(QString::fromLatin1(id));
    }

    QTemporaryDir dir;
    fake::FakeService service;
    std::shared_ptr<online::MemoryTokenStore> tokens = std::make_shared<online::MemoryTokenStore>();
    online::Account account { tokens, service.baseUrl(),
        std::make_shared<QSettings>(
            dir.filePath(QStringLiteral("preferences.ini")), QSettings::IniFormat) };
    core::ProfileStore profile { dir.path() };
};

} // namespace testing_me
