/*
 * Runs the online refresh as a chain in which each step is awaited before the next, and packs it
 * with the day's refresh into hooks. The hooks hold references, so the account, store and settings
 * must outlive them.
 */
#include "screens/shell/online_refresh.h"

#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "online/account.h"
#include "ui/tavo_settings.h"

namespace shell {

QCoro::Task<> refreshOnline(online::Account &account, game::SudokuStore &store)
{
    co_await account.refresh();
    // Tested after the refresh, so its outcome decides whether the store is synchronised.
    if (!account.isSignedIn())
        co_return;
    co_await store.syncOnline(account);
    if (const std::optional<online::RemoteProfile> &profile = account.profile()) {
        const std::optional<QString> version = profile->avatar.imageVersion;
        store.profile().update(
            [&version](core::ProfileLook &look) { look.avatarImageVersion = version; });
    }
}

RootRefresh::Hooks sudokuRefreshHooks(
    online::Account &account, game::SudokuStore &store, const ui::TavoSettings &settings)
{
    RootRefresh::Hooks hooks;
    hooks.refreshDay = [&store, &settings] {
        // The day is refreshed before the snapshot is published; tint and style are read afresh on
        // each call.
        store.refreshDay();
        store.publishWidgetSnapshot(settings.tint(), settings.style());
    };
    hooks.refreshOnline = [&account, &store]() { return refreshOnline(account, store); };
    return hooks;
}

} // namespace shell
