#pragma once

#include "account_fixture.h"
#include "render_looks.h"

#include "core/profile_store.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "ui/theme_scope.h"

#include "requests_ended.h"

#include <QTest>

namespace testing_me {

// A profile store on a temporary root and an account against the fake service.
class StickersTest : public testing::Test, public AccountFixture
{
protected:
    void TearDown() override
    {
        EXPECT_EVENTUALLY(me::lookSyncsRunning() == 0);
        EXPECT_TRUE(tavo_test::requestsEnded(account));
    }

    // Waits until the service has seen count requests in all and every look sync has ended.
    bool waitForRequests(qsizetype count)
    {
        return QTest::qWaitFor(
            [&] { return service.requests().size() >= count && me::lookSyncsRunning() == 0; },
            tavo_test::waitTimeoutMs);
    }
    static core::Sticker sticker(const char *id)
    {
        return *core::StickerCatalog::sticker(QString::fromLatin1(id));
    }

    QTemporaryDir dir;
    core::ProfileStore profile { dir.path() };
};

// The sticker book of that profile on screen in a window.
class StickerBookFixture : public StickersTest
{
protected:
    me::StickerBookView *showBook(int height = 620)
    {
        book = new me::StickerBookView(profile, account);
        scope.setContent(book);
        scope.resize(880, height);
        scope.show();
        settleLayouts();
        return book;
    }
    me::StickerCell *cell(const QString &id) const
    {
        for (me::StickerCell *cell : book->cells())
            if (cell->sticker().id == id)
                return cell;
        return nullptr;
    }

    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean) };
    me::StickerBookView *book = nullptr;
};

} // namespace testing_me
