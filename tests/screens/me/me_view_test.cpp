// The Me screen: its seven parts, the account rows signed in and out, the sheets it presents, the
// sign-out confirmation, its refresh against the fake service and the links to the site.

#include "me_view_fixture.h"

#include "screens/me/account_section.h"
#include "screens/me/me_sections.h"
#include "screens/me/profile_header.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/trophy_grid.h"
#include "ui/controls.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLabel>

namespace {

using namespace testing_me;
using me::AccountRow;
using Target = AccountRow::Target;

const ui::Theme lightTheme(core::BoardStyle::clean, ui::Tone::light, core::Tint::ocean);

// "title" for an action or link row, "—" for a rule.
QStringList titles(const QList<AccountRow> &rows)
{
    QStringList out;
    for (const AccountRow &row : rows)
        out.append(row.kind == AccountRow::Kind::rule ? QStringLiteral("—") : row.title);
    return out;
}

// Each link is preceded by a rule, so the list can be joined straight on to the account rows.
// Where no account row is left above, the first rule goes too, which is links.mid(1).
const QStringList links { QStringLiteral("—"), QStringLiteral("Privacy policy"),
    QStringLiteral("—"), QStringLiteral("Terms of use"), QStringLiteral("—"),
    QStringLiteral("Support") };

// Signed in, four account rows stand at places 0, 2, 4 and 6 with rules between them, and the six
// entries of the links follow. A row's colour is a pointer to a palette member, so it can be
// checked without a theme.
TEST(AccountRows, SignedInSignedOutAndBlocked)
{
    const QList<AccountRow> in = me::accountRows(true, QStringLiteral("ada"), 0);
    EXPECT_EQ(titles(in),
        QStringList({ QStringLiteral("Signed in as ada"), QStringLiteral("—"),
            QStringLiteral("Change password"), QStringLiteral("—"), QStringLiteral("Sign out"),
            QStringLiteral("—"), QStringLiteral("Delete account") })
            + links);
    EXPECT_FALSE(in[0].enabled);
    EXPECT_EQ(in[0].color, &ui::Palette::ink);
    EXPECT_EQ(in[6].color, &ui::Palette::error);
    EXPECT_EQ(in[6].target, Target::deleteAccount);

    // A count above zero puts the blocked row at place 2 together with its own rule, so the list
    // grows from 13 entries to 15.
    const QList<AccountRow> blocked = me::accountRows(true, QStringLiteral("ada"), 3);
    EXPECT_EQ(titles(blocked).mid(2, 2),
        (QStringList { QStringLiteral("Blocked accounts (3)"), QStringLiteral("—") }));
    EXPECT_EQ(blocked.size(), in.size() + 2);

    const QList<AccountRow> out = me::accountRows(false, std::nullopt, 0);
    EXPECT_EQ(titles(out), QStringList { QStringLiteral("Sign in or create an account") } + links);
    EXPECT_EQ(out[0].color, &ui::Palette::accent);
    EXPECT_EQ(out[0].symbol, QStringLiteral("person.crop.circle.badge.plus"));
    EXPECT_EQ(out[2].kind, AccountRow::Kind::link);
}

TEST(AccountRows, ARowWhoseSheetIsNotOfferedGoesWithItsRule)
{
    // Builds the predicate handed to offeredRows, false for the listed targets. The captured
    // initializer_list does not own its elements, which last only to the end of the full
    // expression that calls without(), so the predicate has to be used within it, as in both calls
    // below.
    const auto without = [](std::initializer_list<Target> missing) {
        return [missing](Target target) {
            return std::find(missing.begin(), missing.end(), target) == missing.end();
        };
    };
    EXPECT_EQ(titles(me::offeredRows(me::accountRows(false, {}, 0), without({ Target::signIn }))),
        links.mid(1));
    // 15 entries less three rows and three rules leaves nine: two account rows, the rule between
    // them and the six of the links.
    EXPECT_EQ(titles(me::offeredRows(me::accountRows(true, QStringLiteral("ada"), 2),
                  without({ Target::blocked, Target::password, Target::deleteAccount }))),
        QStringList(
            { QStringLiteral("Signed in as ada"), QStringLiteral("—"), QStringLiteral("Sign out") })
            + links);
}

TEST(AccountRows, RawValuesSitePagesAndFootnote)
{
    // The raw value is delete, not the enumerator's name. Reading one back is by exact case, and
    // an unknown text gives no value instead of a default.
    EXPECT_EQ(me::rawValue(me::AccountAction::deleteAccount), QStringLiteral("delete"));
    EXPECT_EQ(me::accountActionFromRawValue(u"password"), me::AccountAction::password);
    EXPECT_EQ(me::accountActionFromRawValue(u"Delete"), std::nullopt);
    const me::SitePages pages = me::SitePages::of(me::SitePages::defaultSite());
    EXPECT_EQ(pages.privacy, QUrl(QStringLiteral("https://tavo.app/privacy/")));
    EXPECT_EQ(pages.terms, QUrl(QStringLiteral("https://tavo.app/terms/")));
    EXPECT_EQ(pages.support, QUrl(QStringLiteral("https://tavo.app/support/")));
    EXPECT_EQ(me::accountFootnote(QStringLiteral("api.tavo.app")),
        QStringLiteral("Your username, look, stats and daily times are stored on api.tavo.app. "
                       "Puzzles, notes and progress stay on this device."));
    // The pixel style has a radius of 4 and a border of 2, while the clean style adds 8 to the
    // theme's own corner radius and draws a border of 0.5.
    const ui::Theme pixel(core::BoardStyle::pixel, ui::Tone::light, core::Tint::ocean);
    EXPECT_EQ(ui::Card::cornerRadius(pixel), 4);
    EXPECT_EQ(ui::Card::borderWidth(pixel), 2);
    EXPECT_EQ(ui::Card::cornerRadius(lightTheme), lightTheme.cornerRadius + 8);
    EXPECT_EQ(ui::Card::borderWidth(lightTheme), 0.5);
    EXPECT_EQ(me::MeView::signOutTitle(QStringLiteral("ada")), QStringLiteral("Sign out of ada?"));
    EXPECT_EQ(me::MeView::signOutTitle(std::nullopt), QStringLiteral("Sign out of Tavo?"));
    // The name is filtered before it enters the title: the direction override U+202E and the
    // control character U+0007 are dropped and the line separator U+2028 becomes a space, so none
    // of them can turn or break the question.
    EXPECT_EQ(me::MeView::signOutTitle(QString::fromUtf16(u"\u202Ead\u2028a\u0007")),
        QStringLiteral("Sign out of ad a?"));
}

class MeScreen : public MeScreenFixture
{
protected:

    // Every file under the storage root and its digest.
    QMap<QString, QByteArray> storageFiles() const
    {
        // With paths as keys and digests as values, comparing two maps shows a file added, removed
        // or changed. The account's preferences lie outside this root and are not covered.
        QMap<QString, QByteArray> files;
        QDirIterator it(dir.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            file.open(QIODevice::ReadOnly);
            files.insert(file.fileName(),
                QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
        }
        return files;
    }

    // A presenter of a plain sheet, counting its calls.
    me::MeContext::Present plainSheet(int &count)
    {
        // The counter is held by reference, so it has to be alive whenever a control that opens
        // the sheet is used.
        return [&count](QWidget *host) {
            ++count;
            return ui::Sheet::present(host, new QLabel(QStringLiteral("sheet")));
        };
    }
};

TEST_F(MeScreen, SignedOutIsAGuestAndItsRefreshSendsNothing)
{
    show();
    EXPECT_EQ(view->columnParts().size(), 7);
    EXPECT_EQ(view->header()->content().name, QStringLiteral("Guest"));
    EXPECT_EQ(view->header()->content().subtitle,
        QStringLiteral("Sign in to keep a name and play with friends"));
    EXPECT_EQ(view->header()->copyChip(), nullptr);
    EXPECT_EQ(view->header()->editChip(), nullptr); // no editor to open yet
    // Without a sign-in sheet the row would do nothing, so it is not there.
    EXPECT_EQ(titles(view->account()->rows()), links.mid(1));

    // The number of requests so far marks the start, and requestsSince() lists what came later.
    // Awaiting the refresh also shows that it finishes when there is nothing to send.
    const qsizetype before = service.requests().size();
    fake::await(view->refresh());
    EXPECT_EQ(requestsSince(before), QStringList {});
}

TEST_F(MeScreen, SignedInShowsTheHeaderTheRowsAndRefreshesInOrder)
{
    signIn();
    me::MeContext context = this->context();
    int sheets = 0;
    context.presentAccountAction = [&sheets](QWidget *host, me::AccountAction) {
        ++sheets;
        return ui::Sheet::present(host, new QLabel(QStringLiteral("action")));
    };
    show(std::move(context));
    EXPECT_EQ(view->header()->content().name, QStringLiteral("ann"));
    EXPECT_EQ(view->header()->content().subtitle, std::nullopt);
    EXPECT_EQ(view->header()->copyChipText(), QStringLiteral("@ann"));
    EXPECT_EQ(titles(view->account()->rows()).mid(0, 7),
        QStringList({ QStringLiteral("Signed in as ann"), QStringLiteral("—"),
            QStringLiteral("Change password"), QStringLiteral("—"), QStringLiteral("Sign out"),
            QStringLiteral("—"), QStringLiteral("Delete account") }));
    EXPECT_EQ(view->account()->footnote(),
        QStringLiteral("Your username, look, stats and daily times are stored on 127.0.0.1. "
                       "Puzzles, notes and progress stay on this device."));

    // The password row is pressed while the delete sheet is still open: the new action takes the
    // old one's place, and the presenter has then run twice. Closing the remaining sheet clears
    // the action.
    view->account()->button(Target::deleteAccount)->click();
    EXPECT_EQ(view->accountAction(), me::AccountAction::deleteAccount);
    view->account()->button(Target::password)->click();
    EXPECT_EQ(view->accountAction(), me::AccountAction::password);
    EXPECT_EQ(sheets, 2);
    view->sheet()->close();
    EXPECT_EQ(view->accountAction(), std::nullopt);

    // A finished daily gives the sync something to send, so that PUT me/stats can be expected. Its
    // place after GET me is left open.
    finish(PuzzleKind::daily(day), Difficulty::easy, 200);
    const qsizetype before = service.requests().size();
    fake::await(view->refresh());
    const QStringList sent = requestsSince(before);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QStringLiteral("GET me")); // the account first, then the sync
    EXPECT_TRUE(sent.mid(1).contains(QStringLiteral("PUT me/stats")))
        << sent.join(u", ").toStdString();
}

TEST_F(MeScreen, F5AndCtrlRRefresh)
{
    signIn();
    show();
    // Keyboard focus needs an active window. It is then put on the header, so the shortcuts are
    // tried from inside the page and not on the view itself.
    scope.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&scope, tavo_test::waitTimeoutMs));
    view->header()->setFocus();
    for (const QKeySequence &keys :
        { QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R) }) {
        const qsizetype before = service.requests().size();
        QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : view, keys);
        // Not refreshing is also true before a refresh has begun, so the request count must have
        // grown as well. Waiting for the end lets the second shortcut start a refresh of its own.
        ASSERT_EVENTUALLY(!view->isRefreshing() && service.requests().size() > before);
        EXPECT_EQ(requestsSince(before).first(), QStringLiteral("GET me"));
    }
}

TEST_F(MeScreen, SignOutAsksThenOnlyLogsOutAndTouchesNoLocalFile)
{
    signIn();
    finish(PuzzleKind::daily(day), Difficulty::medium, 420);
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    show();
    // Taken after show(), so whatever opening the screen writes by then is already in it. The
    // check for an empty map keeps the comparison at the end from passing on two empty ones.
    const QMap<QString, QByteArray> files = storageFiles();
    ASSERT_FALSE(files.isEmpty());

    view->account()->button(Target::signOut)->click();
    ui::ConfirmationDialog *dialog = view->signOutDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(view->isConfirmingSignOut());
    // Cancelling keeps the account signed in. The flag is waited for, since it may clear after
    // cancel() has returned.
    dialog->cancel();
    EXPECT_TRUE(account.isSignedIn());
    EXPECT_EVENTUALLY(!view->isConfirmingSignOut());

    view->setConfirmSignOut(true);
    const QList<QLabel *> texts = view->signOutDialog()->findChildren<QLabel *>();
    QStringList shown;
    for (const QLabel *label : texts)
        shown.append(label->text());
    EXPECT_TRUE(shown.contains(QStringLiteral("Sign out of ann?")))
        << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(
        QStringLiteral("Your local puzzles, stats and stickers stay on this device.")));
    // From here one request is expected, the logout, with no sync before it and no deletion on the
    // service. The files must match the earlier digests, and the same view's header turns back
    // into the guest's.
    const qsizetype before = service.requests().size();
    view->signOutDialog()->confirm();
    ASSERT_EVENTUALLY(!account.isSignedIn());
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("POST auth/logout") });
    EXPECT_EQ(storageFiles(), files);
    EXPECT_EQ(view->header()->content().name, QStringLiteral("Guest"));
}

TEST_F(MeScreen, LinkRowsOpenTheSitePages)
{
    me::MeContext context = this->context();
    // The site is given without a closing slash, and the page addresses still come out with a
    // slash between host and page. The fixture's openUrl only records them, in the order of the
    // clicks.
    context.site = QUrl(QStringLiteral("https://example.org"));
    show(std::move(context));
    for (const Target target : { Target::privacy, Target::terms, Target::support })
        view->account()->button(target)->click();
    EXPECT_EQ(opened,
        (QList<QUrl> { QUrl(QStringLiteral("https://example.org/privacy/")),
            QUrl(QStringLiteral("https://example.org/terms/")),
            QUrl(QStringLiteral("https://example.org/support/")) }));
}

TEST_F(MeScreen, EachOfferedSheetOpensFromItsControlAndClosingClearsIt)
{
    int editors = 0, signIns = 0, blocked = 0;
    me::MeContext context = this->context();
    context.presentProfileEditor = plainSheet(editors);
    context.presentSignIn = plainSheet(signIns);
    context.presentBlockedAccounts = plainSheet(blocked);
    show(std::move(context));

    view->account()->button(Target::signIn)->click();
    EXPECT_TRUE(view->isSigningIn());
    // The editor is opened without closing the sign-in sheet first. The view holds one sheet, so
    // closing the editor leaves sheet() null and does not bring the former one back.
    view->header()->editChip()->click();
    EXPECT_TRUE(view->isEditing());
    EXPECT_FALSE(view->isSigningIn()); // one sheet at a time
    view->sheet()->close();
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->sheet(), nullptr);

    // Signing in happens with the view already on screen, so its rows must follow the account. The
    // blocked row needs both a presenter and a count above zero, and the count arrives with the
    // refresh.
    signIn();
    service.block(QStringLiteral("ann"), QStringLiteral("bob"));
    fake::await(account.refresh());
    ASSERT_NE(view->account()->button(Target::blocked), nullptr);
    view->account()->button(Target::blocked)->click();
    EXPECT_TRUE(view->isShowingBlocked());
    EXPECT_EQ((QList<int> { editors, signIns, blocked }), (QList<int> { 1, 1, 1 }));
}

TEST_F(MeScreen, StickersOpenTheirDetailAndTheBookIsPushedAndLeft)
{
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    show();
    view->stickers()->tiles().first()->click();
    ASSERT_TRUE(view->selectedSticker().has_value());
    EXPECT_EQ(view->selectedSticker()->id, QStringLiteral("trophy-holo"));
    auto *detail = qobject_cast<me::StickerDetailSheet *>(view->sheet()->content());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->state().showsActions);
    view->sheet()->close();
    EXPECT_EQ(view->selectedSticker(), std::nullopt);
    EXPECT_FALSE(profile().unseen().isEmpty()); // the detail sheet leaves the dot

    // The book goes on the navigation stack under the key stickers, not into a sheet. After back()
    // the unseen list is empty and the view no longer holds the book.
    view->stickers()->bookLink()->click();
    ASSERT_NE(view->stickerBook(), nullptr);
    EXPECT_EQ(view->stack()->path(), QVariantList { QStringLiteral("stickers") });
    view->stack()->back();
    EXPECT_TRUE(profile().unseen().isEmpty());
    EXPECT_EQ(view->stickerBook(), nullptr);
}

} // namespace
