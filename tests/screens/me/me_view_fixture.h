#pragma once

#include "account_fixture.h"
#include "sections_fixture.h"

#include "core/preferences.h"
#include "screens/me/avatar_image_cache.h"
#include "screens/me/me_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/shell/online_refresh.h"
#include "ui/tavo_settings.h"

#include <QTest>

namespace testing_me {

// The Me screen's world: the store and profile store of the sections on a temporary storage
// root, and an account against the fake service whose preferences live apart from that root.
class MeViewTest : public SectionsTest, public AccountFixture
{
protected:
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return me::lookSyncsRunning() == 0; }, 10000));
    }

    me::MeContext context()
    {
        me::MeContext context { store(), account, avatars, {}, me::SitePages::defaultSite(), {}, {},
            {}, {}, {} };
        context.openUrl = [this](const QUrl &url) { opened.append(url); };
        context.refreshDay = shell::sudokuRefreshHooks(account, store(), settings).refreshDay;
        return context;
    }

    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::TavoSettings settings { core::openPreferences(
        accountDir.filePath(QStringLiteral("settings.json"))) };
    QList<QUrl> opened;
};

} // namespace testing_me
