#pragma once

#include "account_fixture.h"
#include "render_looks.h"
#include "sections_fixture.h"

#include "core/preferences.h"
#include "screens/me/avatar_image_cache.h"
#include "screens/me/me_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "screens/shell/online_refresh.h"
#include "ui/tavo_settings.h"
#include "ui/theme_scope.h"

#include "requests_ended.h"

#include <QApplication>
#include <QTest>

namespace testing_me {

// The Me screen's world: the store and profile store of the sections on a temporary storage
// root, and an account against the fake service whose preferences live apart from that root.
class MeViewTest : public SectionsTest, public AccountFixture
{
protected:
    void TearDown() override
    {
        EXPECT_EVENTUALLY(me::lookSyncsRunning() == 0);
        EXPECT_TRUE(tavo_test::requestsEnded(account));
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

// The Me screen itself on screen in a window.
class MeScreenFixture : public MeViewTest
{
protected:
    me::MeView *show(me::MeContext context)
    {
        view = new me::MeView(std::move(context));
        scope.setContent(view);
        scope.resize(880, 620);
        scope.show();
        settleLayouts();
        return view;
    }
    me::MeView *show() { return show(context()); }
    // Makes the window the active one, so that keys reach the focused widget.
    void activate()
    {
        scope.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    }
    // A press of the pointer on a control the player can see.
    static void press(QWidget *control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // A key as the player types it: to the widget that has the keyboard, else to the view.
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : view, key, modifiers);
    }

    ui::ThemeScope scope { ui::Theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean) };
    me::MeView *view = nullptr;
};

} // namespace testing_me
