#pragma once

#include "account_fixture.h"

#include "core/profile_store.h"
#include "screens/me/sticker_detail_sheet.h"

#include <QTest>

namespace testing_me {

// A profile store on a temporary root and an account against the fake service.
class StickersTest : public testing::Test, public AccountFixture
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return me::lookSyncsRunning() == 0; }, 10000));
    }

    // Waits until the service has seen count requests in all and every look sync has ended.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor(
            [&] { return service.requests().size() >= count && me::lookSyncsRunning() == 0; },
            10000);
    }
    static core::Sticker sticker(const char *id)
    {
        return *core::StickerCatalog::sticker(QString::fromLatin1(id));
    }

    QTemporaryDir dir;
    core::ProfileStore profile { dir.path() };
};

} // namespace testing_me
