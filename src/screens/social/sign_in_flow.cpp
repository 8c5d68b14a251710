#include "screens/social/sign_in_flow.h"

#include "screens/social/social_rules.h"

#include "core/profile_store.h"
#include "game/sudoku_store.h"
#include "online/account.h"

namespace social {

QCoro::Task<> signInAndReconcile(online::Account &account, core::ProfileStore &profile,
    game::SudokuStore &store, bool creating, QString username, QString password)
{
    if (creating) {
        // A photo version left by an account this device had before names that account's photo:
        // the new account has none until the local photo goes up. It is dropped here only once
        // the account exists, so a refused sign-up leaves the look as it was.
        core::ProfileLook look = profile.look();
        look.avatarImageVersion.reset();
        co_await account.registerAccount(username, password, look);
        profile.update([](core::ProfileLook &kept) { kept.avatarImageVersion.reset(); });
        co_await uploadLocalPhoto(account, profile);
    } else {
        co_await account.login(username, password);
        co_await reconcileLook(account, profile);
    }
    co_await store.syncOnline(account);
}

QCoro::Task<> uploadLocalPhoto(online::Account &account, core::ProfileStore &profile)
{
    const std::optional<QByteArray> data = profile.localAvatarData();
    if (!data)
        co_return;
    try {
        const online::RemoteProfile uploaded
            = co_await account.uploadAvatar(*data, QStringLiteral("image/jpeg"));
        const std::optional<QString> version = uploaded.avatar.imageVersion;
        profile.update([&](core::ProfileLook &look) { look.avatarImageVersion = version; });
    } catch (...) {
        // The photo stays on this device only; saving the profile later sends it again.
    }
}

QCoro::Task<> reconcileLook(online::Account &account, core::ProfileStore &profile)
{
    const std::optional<online::RemoteProfile> remote = account.profile();
    if (!remote)
        co_return;
    if (isBlankLook(*remote)) {
        co_await uploadLocalPhoto(account, profile);
        try {
            co_await account.updateLook(profile.look());
        } catch (...) {
            // The look is kept here and goes out with the next change.
        }
        co_return;
    }
    profile.adopt(remote->look());
    const std::optional<QString> &version = remote->avatar.imageVersion;
    if (version && !version->isEmpty())
        profile.saveLocalAvatar(std::nullopt); // the account's photo shows instead
}

} // namespace social
