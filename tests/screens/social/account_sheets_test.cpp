/*
 * Drives the account action sheet and the blocked accounts sheet, by clicks, keys and direct
 * calls, against a fake service. A test sets up the service, opens a sheet through its fixture and
 * acts on it, then compares what the sheet shows with the requests that arrived and the state left
 * in the account or service. Replies come through the event loop, so a check on an outcome first
 * waits for the sheet to reach it, while checks right after an action cover what must change at
 * once.
 */
#include "screens/social/account_action_sheet.h"
#include "screens/social/blocked_accounts_sheet.h"
#include "screens/social/social_parts.h"

#include "account_sheets_fixture.h"
#include "social_fixture.h"

#include "ui/controls.h"
#include "ui/kit/themed_label.h"

#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>

namespace {

using social::AccountAction;
using social::AccountActionSheet;
using social::BlockedAccountsSheet;
using socialtest::waitFor;

class AccountActionTest : public socialtest::AccountSheetFixture
{
protected:
    // Needs valid fields, since the button must be enabled. A failed ASSERT here ends only this
    // helper, and the calling test goes on to its own checks.
    void submitAndWait(AccountActionSheet *sheet)
    {
        ASSERT_TRUE(sheet->actionButton()->isEnabled());
        QTest::mouseClick(sheet->actionButton(), Qt::LeftButton);
        // Busy has to be seen before the wait: if the click started nothing, the wait below would
        // pass at once.
        ASSERT_TRUE(sheet->isBusy());
        ASSERT_TRUE(waitFor([&] { return !sheet->isBusy(); }));
    }
};

TEST_F(AccountActionTest, ChangingThePasswordSendsBothAsTypedAndStaysSignedIn)
{
    auto *sheet = makeSheet(AccountAction::password);
    QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
    EXPECT_EQ(sheet->bar()->title(), QStringLiteral("Change password"));
    sheet->currentField()->setText(QStringLiteral("password1"));
    // Seven characters are one too few, so neither the button nor Return may send anything.
    sheet->newField()->setText(QStringLiteral("1234567"));
    EXPECT_FALSE(sheet->actionButton()->isEnabled());
    QTest::keyClick(sheet->newField(), Qt::Key_Return);
    EXPECT_TRUE(service.requests().isEmpty());

    // Nine UTF-16 units (two spaces, quote, backslash, U+0001, e, U+0301, two spaces) make eight
    // characters when e and its combining accent count as one. Trimming would lose the outer
    // spaces, normalising would merge the accent into the e, and the quote, backslash and control
    // character must survive JSON escaping.
    const QString fresh = QString::fromUtf16(u"  \"\\\u0001e\u0301  "); // eight characters
    sheet->newField()->setText(fresh);
    submitAndWait(sheet);
    ASSERT_EQ(service.requests().size(), 1);
    const QJsonObject body = service.lastRequest().json().toObject();
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("auth/password"));
    EXPECT_EQ(body.value(u"currentPassword").toString(), QStringLiteral("password1"));
    EXPECT_EQ(body.value(u"newPassword").toString(), fresh);
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_TRUE(account.isSignedIn());
}

TEST_F(AccountActionTest, TheCurrentFieldsReturnGoesOnOrSubmits)
{
    auto *change = makeSheet(AccountAction::password);
    EXPECT_TRUE(waitFor([&] { return change->currentField()->hasFocus(); }));
    QTest::keyClick(change->currentField(), Qt::Key_Return); // empty, yet on to the new one
    EXPECT_TRUE(change->newField()->hasFocus());

    auto *remove = makeSheet(AccountAction::deleteAccount);
    // Deletion asks for the current password alone, so Return in that field has no next field to
    // go to and means submit.
    EXPECT_EQ(remove->newField(), nullptr);
    QTest::keyClick(remove->currentField(), Qt::Key_Return); // empty: nothing
    EXPECT_FALSE(remove->isBusy());
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(AccountActionTest, DeletingSignsOutAndClearsTheToken)
{
    auto *sheet = makeSheet(AccountAction::deleteAccount);
    QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
    sheet->currentField()->setText(QStringLiteral("password1"));
    submitAndWait(sheet);
    EXPECT_EQ(service.lastRequest().method, QByteArray("DELETE"));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("me"));
    EXPECT_EQ(service.lastRequest().json().toObject().value(u"password").toString(),
        QStringLiteral("password1"));
    EXPECT_FALSE(account.isSignedIn());
    EXPECT_EQ(tokens->read(), std::nullopt);
    // The account is gone on the service too, not merely signed out here.
    EXPECT_FALSE(service.hasUser(QStringLiteral("ann")));
    EXPECT_EQ(dismissed.count(), 1);
}

// Each sheet explains itself in words true on the desktop: what stays, stays on this device.
TEST_F(AccountActionTest, EachSheetsExplanationIsShownAndSpeaksOfThisDevice)
{
    const struct
    {
        AccountAction action;
        QString text;
    } cases[] = {
        { AccountAction::deleteAccount,
            QStringLiteral("This deletes your account, your daily times, friends and profile from "
                           "the server. Your puzzles and stickers on this device stay.") },
        { AccountAction::password,
            QStringLiteral("Other devices signed in to this account will be signed out.") },
    };
    for (const auto &c : cases) {
        auto *sheet = makeSheet(c.action);
        QStringList shown;
        // Visibility is taken relative to the sheet, so labels it keeps hidden don't count as
        // shown.
        for (const QLabel *label : sheet->findChildren<QLabel *>())
            if (label->isVisibleTo(sheet))
                shown.append(label->text());
        // The list's contains matches a whole entry, so one label must hold the exact text; the
        // check below searches for a substring of the joined text.
        EXPECT_TRUE(shown.contains(c.text)) << shown.join(u'|').toStdString();
        EXPECT_FALSE(shown.join(u' ').contains(QStringLiteral("phone")));
    }
}

TEST_F(AccountActionTest, AFailureShowsWhyKeepsTheFieldsAndClearsOnTheNextTry)
{
    auto *sheet = makeSheet(AccountAction::deleteAccount);
    QSignalSpy dismissed(sheet, &AccountActionSheet::dismissed);
    sheet->currentField()->setText(QStringLiteral("not it"));
    submitAndWait(sheet);
    EXPECT_EQ(sheet->error(), QString::fromUtf16(u"That username and password don\u2019t match."));
    EXPECT_TRUE(sheet->errorLine()->isVisible());
    EXPECT_EQ(sheet->currentField()->text(), QStringLiteral("not it"));
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EQ(dismissed.count(), 0);

    // Holding the reply keeps the second try in flight, so the busy state can be looked at for as
    // long as needed.
    service.inject(fake::Fault::hold());
    sheet->submit();
    EXPECT_TRUE(sheet->isBusy());
    EXPECT_FALSE(sheet->errorLine()->isVisible()); // cleared before the spinner shows
    EXPECT_TRUE(sheet->actionButton()->isBusy());
    // The failed try was the first request and this is the second; it must have arrived before the
    // held reply is released.
    ASSERT_TRUE(waitFor([&] { return service.requests().size() == 2; }));
    service.server().releaseHeld();
    ASSERT_TRUE(waitFor([&] { return !sheet->isBusy(); }));
}

class BlockedAccountsTest : public socialtest::BlockedSheetFixture
{
};

TEST_F(BlockedAccountsTest, NoNamesShowOnlyTheEmptyText)
{
    signInAnn();
    auto *sheet = makeSheet();
    // The empty text and the card exclude each other: the one not in use is null rather than
    // hidden.
    ASSERT_NE(sheet->emptyText(), nullptr);
    EXPECT_EQ(sheet->emptyText()->text(), QString::fromUtf16(u"You haven\u2019t blocked anyone."));
    EXPECT_EQ(sheet->card(), nullptr);
}

TEST_F(BlockedAccountsTest, NamesAreSortedWithASeparatorBetweenRows)
{
    // Given in reverse of the expected order, which goes by character code: '.' (0x2E), '_'
    // (0x5F), 'b' (0x62). A sort that skips punctuation would not tell these names apart.
    blockedByAnn({ QStringLiteral("ab"), QStringLiteral("a_b"), QStringLiteral("a.b") });
    auto *sheet = makeSheet();
    EXPECT_EQ(sheet->names(),
        (QStringList { QStringLiteral("a.b"), QStringLiteral("a_b"), QStringLiteral("ab") }));
    EXPECT_EQ(sheet->emptyText(), nullptr);
    EXPECT_EQ(sheet->unblockButtons().size(), 3);
    EXPECT_EQ(sheet->separatorCount(), 2);
}

TEST_F(BlockedAccountsTest, UnblockingTheLastNameLeavesTheEmptyText)
{
    blockedByAnn({ QStringLiteral("bob"), QStringLiteral("cat") });
    auto *sheet = makeSheet();
    EXPECT_EQ(sheet->separatorCount(), 1);
    // Rows are sorted, so the first button is bob's.
    QTest::mouseClick(sheet->unblockButtons().first(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return sheet->names() == QStringList { QStringLiteral("cat") }; }));
    // The DELETE is still the last request once the row has gone, so the row's removal did not
    // wait on fetching the list again.
    EXPECT_EQ(service.lastRequest().method, QByteArray("DELETE"));
    EXPECT_EQ(service.lastRequest().path, QStringLiteral("blocks/bob"));
    EXPECT_EQ(sheet->separatorCount(), 0);

    sheet->unblock(QStringLiteral("cat"));
    ASSERT_TRUE(waitFor([&] { return sheet->emptyText() != nullptr; }));
    EXPECT_EQ(sheet->card(), nullptr);
    EXPECT_TRUE(service.blockedBy(QStringLiteral("ann")).isEmpty());
}

TEST_F(BlockedAccountsTest, AnOfflineUnblockKeepsTheRowAndSaysSoUntilOneSucceeds)
{
    blockedByAnn({ QStringLiteral("bob"), QStringLiteral("cat") });
    auto *sheet = makeSheet();
    // The fault matches bob's path alone, so cat's request can succeed later. It covers three
    // tries, so a client that repeats a dropped request still meets it.
    service.inject(fake::Fault::drop().on("DELETE", QStringLiteral("blocks/bob")).times(3));
    sheet->unblock(QStringLiteral("bob"));
    ASSERT_TRUE(waitFor([&] { return sheet->failure().has_value(); }));
    EXPECT_EQ(sheet->failure(),
        QString::fromUtf16(u"You\u2019re offline. Try again when you have a connection."));
    EXPECT_TRUE(sheet->failureLabel()->isVisible());
    EXPECT_EQ(sheet->names().size(), 2);

    sheet->unblock(QStringLiteral("cat"));
    ASSERT_TRUE(waitFor([&] { return !sheet->failure().has_value(); }));
    EXPECT_FALSE(sheet->failureLabel()->isVisible());
    // Checked without another wait, so cat's row must be gone by the time the message clears. Bob
    // stays listed because his unblock never reached the service.
    EXPECT_EQ(sheet->names(), QStringList { QStringLiteral("bob") });
}

TEST_F(BlockedAccountsTest, TheListFollowsTheAccount)
{
    blockedByAnn({ QStringLiteral("bob") });
    auto *sheet = makeSheet();
    service.addUser(QStringLiteral("dan"));
    // The block goes through the account, not the open sheet, and the names are read with no
    // further wait: the sheet must have caught up by the time the call finishes.
    fake::await(account.block(QStringLiteral("dan")));
    EXPECT_EQ(sheet->names(), (QStringList { QStringLiteral("bob"), QStringLiteral("dan") }));
}

} // namespace
