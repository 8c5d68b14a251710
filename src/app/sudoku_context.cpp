/*
 * Wires the Sudoku screens to the application's shared models. The root context carries factories
 * that build a tab's page, or the settings view, when they are called. The Today and Archive pages
 * each receive a play host context whose factory makes the play screen, and the Me page receives
 * functions that open its sheets. The pages work on the same shared store and account, so they
 * have one state between them.
 */
#include "app/sudoku_context.h"

#include "screens/archive/archive_view.h"
#include "screens/me/avatar_image_cache.h"
#include "screens/me/me_view.h"
#include "screens/me/profile_editor.h"
#include "screens/play/play_view.h"
#include "screens/shell/deep_link_router.h"
#include "screens/shell/online_refresh.h"
#include "screens/shell/sudoku_router.h"
#include "screens/social/account_action_sheet.h"
#include "screens/social/blocked_accounts_sheet.h"
#include "screens/social/friends_panel.h"
#include "screens/social/leaderboard_panel.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_view.h"
#include "screens/today/sudoku_settings_view.h"
#include "screens/today/today_view.h"

#include "core/profile_store.h"
#include "game/sudoku_preferences.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "ui/kit/sheet.h"
#include "ui/tavo_settings.h"

#include <QTimer>

namespace app {

namespace {

// Serves both the play screen and the root view; each call makes a new view over the same shared
// settings.
QWidget *makeSettings()
{
    return new today::SudokuSettingsView(
        ui::TavoSettings::shared(), game::SudokuPreferences::shared());
}

// The dismissal is posted with the router as its context object, so it is dropped if the router is
// destroyed before the event loop gets to it.
QWidget *makePlayView(game::GameSession &session, shell::SudokuRouter &router)
{
    auto *view = new screens::play::PlayView(session, game::SudokuStore::shared(),
        game::SudokuPreferences::shared(), ui::TavoSettings::shared(), router);
    // Leaving the route deletes the view: not from inside its own call.
    view->setDismiss(
        [&router] { QTimer::singleShot(0, &router, [&router] { router.removeLast(); }); });
    view->setSettingsFactory(makeSettings);
    return view;
}

// The Me tab over the application's shared models, with the sheets of the social screens.
me::MeContext meContext()
{
    me::MeContext context { game::SudokuStore::shared(), online::Account::shared(),
        me::AvatarImageCache::shared() };
    // Only the day refresh is taken from these hooks; the root context gets a full set built from
    // the same three models.
    const shell::RootRefresh::Hooks refresh = shell::sudokuRefreshHooks(
        online::Account::shared(), game::SudokuStore::shared(), ui::TavoSettings::shared());
    context.refreshDay = refresh.refreshDay;
    // The sheet functions capture nothing and look the shared models up when called, so the
    // profile is read as the sheet opens, not when the page is made.
    context.presentProfileEditor = [](QWidget *host) {
        return me::presentProfileEditor(host, game::SudokuStore::shared().profile(),
            online::Account::shared(), me::AvatarImageCache::shared());
    };
    context.presentSignIn = [](QWidget *host) {
        game::SudokuStore &store = game::SudokuStore::shared();
        return ui::Sheet::present(host,
            new social::SignInView(online::Account::shared(), store.profile(), store,
                me::AvatarImageCache::shared()),
            social::SignInView::sheetOptions());
    };
    context.presentBlockedAccounts = [](QWidget *host) {
        return ui::Sheet::present(host, new social::BlockedAccountsSheet(online::Account::shared()),
            social::BlockedAccountsSheet::sheetOptions());
    };
    // The action goes in twice because both the sheet's content and its options depend on it.
    context.presentAccountAction = [](QWidget *host, me::AccountAction action) {
        return ui::Sheet::present(host,
            new social::AccountActionSheet(action, online::Account::shared()),
            social::AccountActionSheet::sheetOptions(action));
    };
    return context;
}

} // namespace

// Starts from the context that over() builds for the shared store and preferences, and sets
// makeView to the play screen factory above.
shell::PlayHostContext playHostContext()
{
    shell::PlayHostContext context = shell::PlayHostContext::over(
        game::SudokuStore::shared(), game::SudokuPreferences::shared());
    context.makeView = makePlayView;
    return context;
}

// main() makes the shared models in their dependency order before it calls this. That matters
// because the refresh hooks, profile and account below are taken at once, while the pages wait
// until makePage runs.
shell::RootContext sudokuRootContext()
{
    shell::RootContext context;
    context.makePage = [](int tab) -> QWidget * {
        if (tab == shell::archiveTab)
            return new archive::ArchiveView(
                archive::ArchiveContext { game::SudokuStore::shared(), playHostContext() });
        if (tab == shell::friendsTab) {
            auto *view
                = new social::SocialView(online::Account::shared(), game::SudokuStore::shared());
            // The host view arrives as an argument on each call, so the factory holds no pointer
            // to the view it is set on.
            view->setPanelFactory(
                [](social::SocialView::Section section, social::SocialView &host) -> QWidget * {
                    online::Account &account = online::Account::shared();
                    game::SudokuStore &store = game::SudokuStore::shared();
                    // Any section other than the leaderboard gets the friends panel.
                    if (section == social::SocialView::leaderboard)
                        return social::LeaderboardPanel::forView(host, account, store);
                    return social::FriendsPanel::forView(host, account, store);
                });
            return view;
        }
        if (tab == shell::meTab)
            return new me::MeView(meContext());
        // Unknown tabs are turned away here, so the last return is reached for the Today tab
        // alone.
        if (tab != shell::todayTab)
            return nullptr; // a placeholder
        return new today::TodayView(today::TodayContext { game::SudokuStore::shared(),
            ui::TavoSettings::shared(), game::SudokuPreferences::shared(), playHostContext() });
    };
    context.makeSettings = makeSettings;
    context.refresh = shell::sudokuRefreshHooks(
        online::Account::shared(), game::SudokuStore::shared(), ui::TavoSettings::shared());
    context.profile = &core::ProfileStore::shared();
    context.account = &online::Account::shared();
    return context;
}

} // namespace app
