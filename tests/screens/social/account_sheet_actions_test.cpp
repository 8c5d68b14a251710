// The account action sheet (password, delete) and the blocked accounts sheet, each action done
// as the player does it and checked by the request sent, what the account holds and what shows.

#include "screens/social/account_action_sheet.h"
#include "screens/social/blocked_accounts_sheet.h"
#include "screens/social/player_sheet.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"

#include "account_sheets_fixture.h"
#include "social_actions.h"
#include "social_fixture.h"

#include "ui/kit/action_menu.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"

#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>

namespace {

using social::AccountAction;
using social::AccountActionSheet;
using social::BlockedAccountsSheet;
using socialtest::Failure;
using socialtest::requestLog;
using socialtest::waitFor;

// Adds nothing to its fixture; it names the suite and serves as the base of the failure table
// below.
class AccountSheetActions : public socialtest::AccountSheetFixture
{
};

// Return in the last field sends the action with the passwords exactly as typed.
TEST_F(AccountSheetActions, ReturnInTheLastFieldSends)
{
    // Each row holds the exact request an action must send and whether the account is still signed
    // in afterwards. The new password begins with a space and has one inside, so trimming it
    // anywhere on the way would change the body and fail the row.
    const struct
    {
        const char *name;
        AccountAction action;
        QByteArray method;
        QString path;
        QJsonObject body;
        bool signedInAfter;
    } rows[] = {
        { "password", AccountAction::password, "POST", QStringLiteral("auth/password"),
            { { QStringLiteral("currentPassword"), QStringLiteral("password1") },
                { QStringLiteral("newPassword"), QStringLiteral(" fresh 8") } },
            true },
        { "delete", AccountAction::deleteAccount, "DELETE", QStringLiteral("me"),
            { { QStringLiteral("password"), QStringLiteral("password1") } }, false },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Signing in again for each row keeps the rows independent, as a deletion leaves neither a
        // user nor a signed-in account behind.
        signInAnn(); // afresh, with "password1"
        AccountActionSheet *sheet = makeSheet(row.action);
        QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
        QTest::keyClicks(sheet->currentField(), QStringLiteral("password1"));
        // Deleting asks for the current password alone, so there the first field is also the last.
        // A password change has a second field, which then takes this place.
        QWidget *last = sheet->currentField();
        if (sheet->newField()) {
            QTest::keyClick(sheet->currentField(), Qt::Key_Return); // on to the new password
            ASSERT_TRUE(sheet->newField()->hasFocus());
            QTest::keyClicks(sheet->newField(), QStringLiteral(" fresh 8"));
            last = sheet->newField();
        }
        QTest::keyClick(last, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
        // Exactly one request also shows that Return in the first of two fields only moved the
        // focus and sent nothing.
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_EQ(service.lastRequest().method, row.method);
        EXPECT_EQ(service.lastRequest().path, row.path);
        // The whole body is compared, so a missing or an additional key fails as well.
        EXPECT_EQ(service.lastRequest().json().toObject(), row.body);
        EXPECT_EQ(account.isSignedIn(), row.signedInAfter);
    }
}

TEST_F(AccountSheetActions, CancelClosesAtOnceAndARunningDeleteStillSignsOut)
{
    // With no request running, the bar's button closes the sheet at once, and the password already
    // typed goes nowhere.
    AccountActionSheet *idle = makeSheet(AccountAction::password);
    QSignalSpy closedIdle(idle, &AccountActionSheet::dismissed);
    QTest::keyClicks(idle->currentField(), QStringLiteral("password1"));
    socialtest::press(idle->bar()->button());
    EXPECT_EQ(closedIdle.count(), 1);
    EXPECT_TRUE(service.requests().isEmpty());

    // The service keeps back its answer to this one request until releaseHeld(), which leaves time
    // to close the sheet while the deletion is still running.
    service.inject(fake::Fault::hold().on("DELETE", QStringLiteral("me")));
    AccountActionSheet *sheet = makeSheet(AccountAction::deleteAccount);
    QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
    QTest::keyClicks(sheet->currentField(), QStringLiteral("password1"));
    socialtest::press(sheet->actionButton());
    // The request must have reached the service before the sheet is cancelled; otherwise the test
    // would not show what happens to a deletion already on its way.
    ASSERT_TRUE(waitFor([&] { return service.requests().size() == 1; }));
    EXPECT_TRUE(sheet->bar()->button()->isEnabled()); // usable while the request runs
    socialtest::press(sheet->bar()->button());
    EXPECT_EQ(dismissed.count(), 1);
    // The sheet has been dismissed by now, so the answer has to take effect without it: the
    // account signs out and the service no longer has the user.
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !account.isSignedIn(); }));
    EXPECT_FALSE(service.hasUser(QStringLiteral("ann")));
}

struct ActionFailureCase
{
    const char *name;
    AccountAction action;
    Failure failure;
};

// GoogleTest finds this function by the type of its argument and prints the row's name in messages
// instead of its raw bytes.
void PrintTo(const ActionFailureCase &row, std::ostream *out)
{
    *out << row.name;
}

// The fixture comes from AccountSheetActions and only the parameter from WithParamInterface.
// TestWithParam would bring in testing::Test a second time.
class AccountActionFailures : public AccountSheetActions,
                              public testing::WithParamInterface<ActionFailureCase>
{
};

// A refused or cut-off action says why under the fields, keeps them, and leaves the account as
// it was on this device.
TEST_P(AccountActionFailures, SayWhyAndKeepTheAccount)
{
    const ActionFailureCase &row = GetParam();
    const bool deleting = row.action == AccountAction::deleteAccount;
    // The fault applies to one method and path, so these must match what the sheet sends for the
    // action: DELETE on me, or POST on auth/password.
    service.inject(socialtest::faultFor(row.failure, deleting ? QByteArray("DELETE") : "POST",
        deleting ? QStringLiteral("me") : QStringLiteral("auth/password")));
    // Remembered so that the token in the store can be compared after the failure: a failed action
    // must neither remove nor replace it.
    const std::optional<QString> token = tokens->read();
    AccountActionSheet *sheet = makeSheet(row.action);
    QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
    QTest::keyClicks(sheet->currentField(), QStringLiteral("password1"));
    if (sheet->newField())
        QTest::keyClicks(sheet->newField(), QStringLiteral("password2"));
    socialtest::press(sheet->actionButton());
    // The sheet must be busy right after the press. Without this check, the wait on the next line
    // could pass before the action had even begun.
    ASSERT_TRUE(sheet->isBusy());
    ASSERT_TRUE(waitFor([&] { return !sheet->isBusy(); }));

    // The reason is checked twice, as the sheet's state and as the visible line, since either
    // could be right without the other.
    EXPECT_EQ(sheet->error(), socialtest::textOf(row.failure));
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->errorLine()->text(), socialtest::textOf(row.failure));
    EXPECT_EQ(dismissed.count(), 0);
    // The button works again and the fields keep their text, so the player can retry without
    // typing anything anew.
    EXPECT_TRUE(sheet->actionButton()->isEnabled());
    EXPECT_EQ(sheet->currentField()->text(), QStringLiteral("password1"));
    if (sheet->newField()) {
        EXPECT_EQ(sheet->newField()->text(), QStringLiteral("password2"));
    }
    // Nothing may have changed on either side: the account is still signed in as ann with the same
    // token, and the service still has the user.
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(account.username(), QStringLiteral("ann"));
    EXPECT_EQ(tokens->read(), token);
    EXPECT_TRUE(service.hasUser(QStringLiteral("ann")));

    // Pressed again once the service answers, the same fields go and the sheet closes.
    service.server().clearFaults(); // drops Qt did not need to retry
    // Emptied so that the count of one below covers the second press alone and not the failed
    // attempt.
    service.server().clearRequests();
    socialtest::press(sheet->actionButton());
    ASSERT_TRUE(waitFor([&] { return dismissed.count() == 1; }));
    // A successful retry must also take away the message of the failure before it.
    EXPECT_EQ(sheet->error(), std::nullopt);
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_EQ(service.lastRequest().path,
        deleting ? QStringLiteral("me") : QStringLiteral("auth/password"));
    // The two actions send the current password under different keys: password for a deletion,
    // currentPassword for a change.
    EXPECT_EQ(service.lastRequest().json().toObject().value(
                  deleting ? QStringLiteral("password") : QStringLiteral("currentPassword")),
        QStringLiteral("password1"));
    // A deletion ends with the account signed out and the user gone, while a password change keeps
    // both, so !deleting is the expected value in each case.
    EXPECT_EQ(account.isSignedIn(), !deleting);
    EXPECT_EQ(service.hasUser(QStringLiteral("ann")), !deleting);
}

// Both actions meet both kinds of failure: a request the service refuses and one whose connection
// is dropped.
INSTANTIATE_TEST_SUITE_P(Table, AccountActionFailures,
    testing::Values(
        ActionFailureCase { "PasswordRefused", AccountAction::password, Failure::refused },
        ActionFailureCase { "PasswordDropped", AccountAction::password, Failure::dropped },
        ActionFailureCase { "DeleteRefused", AccountAction::deleteAccount, Failure::refused },
        ActionFailureCase { "DeleteDropped", AccountAction::deleteAccount, Failure::dropped }),
    [](const auto &info) { return std::string(info.param.name); });

class BlockedSheetActions : public socialtest::BlockedSheetFixture
{
};

TEST_F(BlockedSheetActions, UnblockLiftsThatNameAloneAndDoneCloses)
{
    // Two names are blocked so that lifting one can be told apart from clearing the whole list.
    blockedByAnn({ QStringLiteral("bob"), QStringLiteral("cat") });
    BlockedAccountsSheet *sheet = makeSheet();
    QSignalSpy dismissed(sheet, &BlockedAccountsSheet::dismissed);
    socialtest::press(unblockOf(sheet, QStringLiteral("cat")));
    ASSERT_TRUE(waitFor([&] { return sheet->names() == QStringList { QStringLiteral("bob") }; }));
    // The sheet's rows, the request log, the account's set and the service's own record must agree
    // that cat alone was lifted. The sheet stays open, as unblocking is not a reason to close it.
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("DELETE blocks/cat") });
    EXPECT_EQ(account.blocked(), QSet<QString> { QStringLiteral("bob") });
    EXPECT_EQ(service.blockedBy(QStringLiteral("ann")), QStringList { QStringLiteral("bob") });
    EXPECT_EQ(dismissed.count(), 0);

    // The last one pressed leaves the sheet's empty text.
    EXPECT_EQ(sheet->emptyText(), nullptr);
    socialtest::press(unblockOf(sheet, QStringLiteral("bob")));
    ASSERT_TRUE(waitFor([&] { return sheet->names().isEmpty(); }));
    EXPECT_EQ(requestLog(service).last(), QStringLiteral("DELETE blocks/bob"));
    EXPECT_TRUE(account.blocked().isEmpty());
    EXPECT_TRUE(service.blockedBy(QStringLiteral("ann")).isEmpty());
    // The list of names can be empty before the widgets have caught up, so pending events are
    // handled before the empty text is looked for.
    QApplication::processEvents();
    ASSERT_NE(sheet->emptyText(), nullptr);
    EXPECT_TRUE(sheet->emptyText()->isVisible());
    // The text uses the typographic apostrophe, U+2019; a plain one would not compare equal.
    EXPECT_EQ(sheet->emptyText()->text(), QString::fromUtf16(u"You haven\u2019t blocked anyone."));
    EXPECT_TRUE(sheet->unblockButtons().isEmpty());

    socialtest::press(sheet->bar()->button());
    EXPECT_EQ(dismissed.count(), 1);
    // Closing sends nothing: the two requests are the two unblocks from above.
    EXPECT_EQ(service.requests().size(), 2);
}

class BlockedSheetFailures : public BlockedSheetActions, public testing::WithParamInterface<Failure>
{
};

TEST_P(BlockedSheetFailures, KeepTheRowAndSayWhy)
{
    blockedByAnn({ QStringLiteral("bob") });
    // Only the removal of this one block fails, so building the sheet and the other requests are
    // not disturbed.
    service.inject(socialtest::faultFor(GetParam(), "DELETE", QStringLiteral("blocks/bob")));
    BlockedAccountsSheet *sheet = makeSheet();
    socialtest::press(unblockOf(sheet, QStringLiteral("bob")));
    // Waiting for the failure itself matters here, because the row looks the same before the press
    // and after a failed one.
    ASSERT_TRUE(waitFor([&] { return sheet->failure().has_value(); }));
    EXPECT_EQ(sheet->failure(), socialtest::textOf(GetParam()));
    EXPECT_TRUE(sheet->failureLabel()->isVisible());
    EXPECT_EQ(sheet->failureLabel()->text(), socialtest::textOf(GetParam()));
    // The row and its button remain, and the account still counts bob as blocked, so what shows
    // matches what the service holds and the player can try again.
    EXPECT_EQ(sheet->names(), QStringList { QStringLiteral("bob") });
    EXPECT_NE(unblockOf(sheet, QStringLiteral("bob")), nullptr);
    EXPECT_EQ(account.blocked(), QSet<QString> { QStringLiteral("bob") });
}

INSTANTIATE_TEST_SUITE_P(Table, BlockedSheetFailures,
    testing::Values(Failure::refused, Failure::dropped),
    [](const auto &info) { return std::string(socialtest::nameOf(info.param)); });

// Blocks made on another device arrive with the next refresh of the account, and show at once.
TEST_F(BlockedSheetActions, TheListFollowsARefreshOfTheAccount)
{
    blockedByAnn({ QStringLiteral("bob") });
    BlockedAccountsSheet *sheet = makeSheet();
    service.addUser(QStringLiteral("dan"));
    // The blocks are written to the service directly, as another device would do it, so neither
    // the account nor the open sheet hears of them before the refresh.
    service.block(QStringLiteral("ann"), QStringLiteral("dan"));
    service.block(QStringLiteral("ann"), QStringLiteral("bob")); // still blocked
    fake::await(account.refresh());
    // bob is blocked once more after dan, yet he is listed once and still comes first. The sheet
    // was not reopened or told to reload; it has to follow the account.
    EXPECT_EQ(sheet->names(), (QStringList { QStringLiteral("bob"), QStringLiteral("dan") }));
    // Separators stand between rows, so two rows have one.
    EXPECT_EQ(sheet->separatorCount(), 1);
    EXPECT_NE(unblockOf(sheet, QStringLiteral("dan")), nullptr);
}

// Escape on a sheet, pressed while typing in it: the sheet closes and nothing is sent.
enum class EscapedSheet { signIn, password, deleteAccount, blocked, report };

struct EscapeCase
{
    const char *name;
    EscapedSheet sheet;
};

void PrintTo(const EscapeCase &row, std::ostream *out)
{
    *out << row.name;
}

class SheetEscapes : public socialtest::BlockedSheetFixture,
                     public testing::WithParamInterface<EscapeCase>
{
protected:
    // The sheet that holds widget.
    static ui::Sheet *sheetOf(QWidget *widget)
    {
        // The search starts at the widget itself and climbs through its parents. It gives the
        // nearest sheet, so for a field in the report form it is the form's sheet and not the card
        // below it.
        for (QWidget *at = widget; at; at = at->parentWidget())
            if (auto *sheet = qobject_cast<ui::Sheet *>(at))
                return sheet;
        return nullptr;
    }
    // Presents the row's sheet over host and gives the widget the player types in (or, with no
    // field, the sheet's content).
    QWidget *open(QWidget *host)
    {
        // Where there is a field, each branch waits until it has the focus before returning it, so
        // that Escape meets the sheet in the state it has while the player types.
        switch (GetParam().sheet) {
        case EscapedSheet::signIn: {
            auto *view = new social::SignInView(account, store.profile(), store, cache);
            ui::Sheet::present(host, view, social::SignInView::sheetOptions());
            EXPECT_TRUE(waitFor([&] { return view->usernameField()->hasFocus(); }));
            return view->usernameField();
        }
        case EscapedSheet::password:
        // Both actions use the same sheet class and differ only in the action passed in, which
        // also decides the sheet's options.
        case EscapedSheet::deleteAccount: {
            const AccountAction action = GetParam().sheet == EscapedSheet::password
                ? AccountAction::password
                : AccountAction::deleteAccount;
            auto *sheet = new AccountActionSheet(action, account);
            ui::Sheet::present(host, sheet, AccountActionSheet::sheetOptions(action));
            EXPECT_TRUE(waitFor([&] { return sheet->currentField()->hasFocus(); }));
            return sheet->currentField();
        }
        case EscapedSheet::blocked: {
            auto *sheet = new BlockedAccountsSheet(account);
            ui::Sheet::present(host, sheet, BlockedAccountsSheet::sheetOptions());
            // This sheet has no field to type in, so its content takes the key press.
            return sheet;
        }
        case EscapedSheet::report: {
            auto *player = new social::PlayerSheet(QStringLiteral("bob"), account, store, cache);
            ui::Sheet::present(host, player, social::PlayerSheet::sheetOptions());
            // The player's page has to arrive before the menu is used. The request for it is no
            // part of the check and is cleared by the test later.
            EXPECT_TRUE(waitFor([&] { return player->page().has_value(); }));
            // The card's sheet is remembered before the form opens over it, so the test can later
            // tell which of the two was closed.
            m_under = sheetOf(player);
            socialtest::choose(player->menuButton(), player->menu(), player->reportEntry());
            // Without a form there is nothing to type in; the nullptr stops the test at its first
            // assertion.
            social::ReportForm *form = player->reportForm();
            if (!form)
                return nullptr;
            EXPECT_TRUE(waitFor([&] { return form->field()->hasFocus(); }));
            return form->field();
        }
        }
        return nullptr;
    }

    // A QPointer turns null if the sheet is deleted, so the test can ask whether the card is still
    // there without touching freed memory.
    QPointer<ui::Sheet> m_under; // the player's card under the report form
};

TEST_P(SheetEscapes, CloseTheSheetAndSendNothing)
{
    blockedByAnn({ QStringLiteral("bob") });
    auto *host = new QWidget;
    show(host);
    QWidget *target = open(host);
    ASSERT_NE(target, nullptr);
    // Closing may hide the sheet or delete it. The QPointer lets the wait below accept both.
    const QPointer<ui::Sheet> sheet = sheetOf(target);
    ASSERT_NE(sheet, nullptr);
    // Opening a sheet can send requests of its own, as the player's card does, so the log is
    // emptied before the keys are pressed.
    service.server().clearRequests();
    // Text is typed only when the target is a QLineEdit; for any other widget, such as the blocked
    // accounts sheet, the test goes straight to Escape.
    if (auto *field = qobject_cast<QLineEdit *>(target))
        QTest::keyClicks(field, QStringLiteral("password1"));
    QTest::keyClick(target, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return sheet.isNull() || !sheet->isVisible(); }));
    // A whole request sent now comes back after anything the key had sent.
    fake::await(account.player(QStringLiteral("bob")));
    QApplication::processEvents();
    // The log holds just the request made on the line above. A second entry would have come from
    // Escape or from the typing before it.
    EXPECT_EQ(requestLog(service), QStringList { QStringLiteral("GET users/bob") });
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(account.blocked(), QSet<QString> { QStringLiteral("bob") });
    EXPECT_TRUE(service.reports().isEmpty());
    // With two sheets stacked, one Escape closes only the upper one: the form goes and the
    // player's card remains visible.
    if (GetParam().sheet == EscapedSheet::report) {
        ASSERT_FALSE(m_under.isNull()); // the card under the form stays
        EXPECT_TRUE(m_under->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SheetEscapes,
    testing::Values(EscapeCase { "SignIn", EscapedSheet::signIn },
        EscapeCase { "Password", EscapedSheet::password },
        EscapeCase { "DeleteAccount", EscapedSheet::deleteAccount },
        EscapeCase { "Blocked", EscapedSheet::blocked },
        EscapeCase { "Report", EscapedSheet::report }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
