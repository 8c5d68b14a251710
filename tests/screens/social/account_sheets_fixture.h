#pragma once

#include "social_fixture.h"

#include "screens/social/account_action_sheet.h"
#include "screens/social/blocked_accounts_sheet.h"

#include <QAbstractButton>

namespace socialtest {

// ann signed in, with the sheet of an account action (password change or deletion) to show.
class AccountSheetFixture : public SocialFixture
{
protected:
    void SetUp() override { signInAnn(); }

    // The sheet on screen with its first field taking the keys.
    social::AccountActionSheet *makeSheet(social::AccountAction action)
    {
        auto *sheet = new social::AccountActionSheet(action, account);
        show(sheet);
        EXPECT_TRUE(waitFor([&] { return sheet->currentField()->hasFocus(); }));
        return sheet;
    }
};

// ann signed in, with the blocked accounts sheet shown over the players she has blocked.
class BlockedSheetFixture : public SocialFixture
{
protected:
    // ann has blocked these players (who exist on the service).
    void blockedByAnn(const QStringList &names)
    {
        signInAnn();
        for (const QString &name : names) {
            service.addUser(name);
            service.block(QStringLiteral("ann"), name);
        }
        fake::await(account.refresh());
        service.server().clearRequests();
    }
    social::BlockedAccountsSheet *makeSheet()
    {
        auto *sheet = new social::BlockedAccountsSheet(account);
        show(sheet);
        return sheet;
    }
    // The "Unblock" of name's row.
    static QAbstractButton *unblockOf(social::BlockedAccountsSheet *sheet, const QString &name)
    {
        for (QAbstractButton *button : sheet->unblockButtons())
            if (button->accessibleName() == QStringLiteral("Unblock ") + name)
                return button;
        return nullptr;
    }
};

} // namespace socialtest
