// The social screens in every style and tone at the window's smallest size, and some wider: the
// Friends tab signed out (the invitation) and signed in, the sign-in sheet in both modes (one with
// its validation line, one with a refused sign-in), the two account action sheets, the blocked
// accounts sheet and another player's sheet (loaded, loading and failed), each probed for the
// look's page or sheet, cards and inks.

#include "screens/social/account_action_sheet.h"
#include "screens/social/blocked_accounts_sheet.h"
#include "screens/social/player_sheet.h"
#include "screens/social/sign_in_view.h"
#include "screens/social/social_parts.h"
#include "screens/social/social_view.h"

#include "render_looks.h"
#include "social_fixture.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

using socialtest::Look;
using socialtest::looks;

// Order matters: renderAll takes the first entry for every look and the second for just two of
// them. The first is also the size SocialFixture::show uses.
const QSize sizes[] = { { 880, 620 }, { 1280, 800 } };

// Every picture gets a new page, but the account, store, cache and service last for the whole
// test. Whatever one picture changes on the service is still there for the next, so a present
// callback has to leave things so that it can run again.
class SocialRender : public socialtest::SocialFixture
{
protected:
    // Shows the Friends tab in look at size with content (made by present) over it, and saves
    // the picture as name.
    void render(const Look &look, QSize size, const QString &name,
        const std::function<void(social::SocialView &)> &present = {})
    {
        // The theme goes on the scope before the page exists, so the page is first shown in the
        // look under test and not restyled afterwards.
        scope.setTheme(ui::Theme(look.style, look.tone, look.tint));
        auto *page = new social::SocialView(account, store, cache);
        scope.setContent(page);
        scope.resize(size);
        scope.show();
        QApplication::processEvents();
        // An empty function means the bare page. A present callback must itself wait for the state
        // it wants, because the picture is taken as soon as it returns. A failed ASSERT inside it
        // leaves just the callback; the picture is still taken.
        if (present)
            present(*page);
        const QImage image = socialtest::probeScreen(scope, page, 0);
        // The name ends in the look and the width, as in "social-invitation-" plus the look plus
        // "-880". Height is not part of it, so two sizes of equal width would share a name.
        tavo_test::keepPicture(image,
            QStringLiteral("social-") + name + QStringLiteral("-") + QString::fromLatin1(look.name)
                + QStringLiteral("-%1").arg(size.width()));
        // Sheets sit in overlays directly on the scope, beside the page, so they are removed
        // separately before the next look. The search stays at direct children because an overlay
        // nested in another would go with its parent and then be deleted a second time.
        qDeleteAll(scope.findChildren<ui::Overlay *>(QString(), Qt::FindDirectChildrenOnly));
        scope.setContent(nullptr);
    }
    // Hands content back with its own type, so a callback can present a sheet and go on to fill
    // its fields without a cast.
    template <typename Content>
    Content *sheet(social::SocialView &host, Content *content, const ui::SheetOptions &options)
    {
        ui::Sheet::present(&host, content, options);
        return content;
    }
    // Renders in every look at the smallest size, and in two looks wider.
    void renderAll(
        const QString &name, const std::function<void(social::SocialView &)> &present = {})
    {
        for (const Look &look : looks)
            render(look, sizes[0], name, present);
        // Index 5 needs at least six looks. With these two, present runs twice more than there are
        // looks, which matters to the faults and request counts in the tests below.
        for (const Look &look : { looks[0], looks[5] })
            render(look, sizes[1], name, present);
    }
};

TEST_F(SocialRender, FriendsTabSignedOut)
{
    renderAll(QStringLiteral("invitation"));
}

TEST_F(SocialRender, FriendsTabSignedIn)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    service.addUser(QStringLiteral("cat"));
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    service.request(QStringLiteral("cat"), QStringLiteral("ann"));
    // signInAnn refreshed the account before the two requests were made, so without this second
    // refresh the page would be drawn with no incoming requests.
    fake::await(account.refresh());
    renderAll(QStringLiteral("signed-in"));
}

TEST_F(SocialRender, SignInSheetCreating)
{
    renderAll(QStringLiteral("sign-in-create"), [this](social::SocialView &host) {
        auto *view = sheet(host, new social::SignInView(account, store.profile(), store, cache),
            social::SignInView::sheetOptions());
        // The padded name passes once trimmed, so the validation line is about the password, which
        // has 5 characters where 8 are needed. A bad username would take the line for itself.
        view->usernameField()->setText(QStringLiteral("  Ann "));
        view->passwordField()->setText(QStringLiteral("short"));
    });
}

TEST_F(SocialRender, SignInSheetRefused)
{
    // The account exists but nobody is signed in, so the sheet's submit reaches a real user with
    // the wrong password.
    service.addUser(QStringLiteral("ann"));
    renderAll(QStringLiteral("sign-in-error"), [this](social::SocialView &host) {
        auto *view = sheet(host, new social::SignInView(account, store.profile(), store, cache),
            social::SignInView::sheetOptions());
        view->setCreating(false);
        view->usernameField()->setText(QStringLiteral("ann"));
        view->passwordField()->setText(QStringLiteral("not my password"));
        view->submit();
        // submit() returns before the service answers. Without the wait the picture would catch
        // the busy sheet and not the refusal.
        ASSERT_TRUE(socialtest::waitFor([&] { return !view->isBusy(); }));
        // Takes the focus off the field, so the picture doesn't show it being edited.
        view->usernameField()->clearFocus();
    });
}

TEST_F(SocialRender, AccountActionSheets)
{
    signInAnn();
    renderAll(QStringLiteral("change-password"), [this](social::SocialView &host) {
        auto *view
            = sheet(host, new social::AccountActionSheet(social::AccountAction::password, account),
                social::AccountActionSheet::sheetOptions(social::AccountAction::password));
        // The right current password and a long enough new one make a form ready to send. It isn't
        // submitted, so "password1" still holds for the following pictures.
        view->currentField()->setText(QStringLiteral("password1"));
        view->newField()->setText(QStringLiteral("longer password"));
    });
    renderAll(QStringLiteral("delete-account"), [this](social::SocialView &host) {
        auto *view = sheet(host,
            new social::AccountActionSheet(social::AccountAction::deleteAccount, account),
            social::AccountActionSheet::sheetOptions(social::AccountAction::deleteAccount));
        // The password has to be wrong: a correct one would delete ann in the first picture and
        // leave the other looks without an account.
        view->currentField()->setText(QStringLiteral("wrong"));
        view->submit();
        ASSERT_TRUE(socialtest::waitFor([&] { return !view->isBusy(); }));
    });
}

TEST_F(SocialRender, BlockedAccountsSheet)
{
    signInAnn();
    // Drawn before anyone is blocked; the same sheet is drawn again further down with three names.
    renderAll(QStringLiteral("blocked-empty"), [this](social::SocialView &host) {
        sheet(host, new social::BlockedAccountsSheet(account),
            social::BlockedAccountsSheet::sheetOptions());
    });
    for (const char *name : { "bob", "cat.walker", "dan_2" }) {
        service.addUser(QString::fromLatin1(name));
        service.block(QStringLiteral("ann"), QString::fromLatin1(name));
    }
    fake::await(account.refresh());
    // Every picture tries to unblock bob, and Qt may send a dropped request again, so the fault
    // has to outlast all of them. If it ran out, bob would be unblocked and missing from the later
    // pictures.
    service.inject(fake::Fault::drop().on("DELETE", QStringLiteral("blocks/bob")).times(200));
    renderAll(QStringLiteral("blocked"), [this](social::SocialView &host) {
        auto *view = sheet(host, new social::BlockedAccountsSheet(account),
            social::BlockedAccountsSheet::sheetOptions());
        view->unblock(QStringLiteral("bob"));
        // Waits for the failure to be reported, so the sheet is drawn with its error and with bob
        // still listed.
        ASSERT_TRUE(socialtest::waitFor([&] { return view->failure().has_value(); }));
    });
}

TEST_F(SocialRender, PlayerSheet)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    // Starting from the service's own profile keeps the fields not set here as the service made
    // them.
    QJsonObject profile = service.profile(QStringLiteral("bob"));
    profile.insert(QStringLiteral("showcase"),
        QJsonArray { QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") });
    profile.insert(QStringLiteral("banner"), QStringLiteral("aurora"));
    profile.insert(QStringLiteral("bio"), QStringLiteral("Hard dailies before breakfast."));
    // toObject() gives a copy, so the edited avatar must be inserted into the profile again. The
    // stats below work the same way.
    QJsonObject avatar = profile.value(u"avatar").toObject();
    avatar.insert(QStringLiteral("color"), QStringLiteral("iris"));
    avatar.insert(QStringLiteral("frame"), QStringLiteral("gold"));
    profile.insert(QStringLiteral("avatar"), avatar);
    QJsonObject stats = profile.value(u"stats").toObject();
    stats.insert(QStringLiteral("streak"), 12);
    stats.insert(QStringLiteral("solved"), 148);
    stats.insert(QStringLiteral("stickers"), 17);
    // Times are in seconds: 94 is 1:34 and 245 is 4:05. There is no entry for hard.
    stats.insert(QStringLiteral("best"),
        QJsonObject { { QStringLiteral("easy"), 94 }, { QStringLiteral("medium"), 245 } });
    profile.insert(QStringLiteral("stats"), stats);
    service.setProfile(QStringLiteral("bob"), profile);
    service.request(QStringLiteral("bob"), QStringLiteral("ann"));
    const auto open = [this](social::SocialView &host) {
        return sheet(host, new social::PlayerSheet(QStringLiteral("bob"), account, store, cache),
            social::PlayerSheet::sheetOptions());
    };
    renderAll(QStringLiteral("player-loaded"), [&](social::SocialView &host) {
        social::PlayerSheet *view = open(host);
        // The page arrives from the service after the sheet has opened, so the loaded picture has
        // to wait for it.
        ASSERT_TRUE(socialtest::waitFor([&] { return view->page().has_value(); }));
    });
    const int loads = requestsTo("GET", QStringLiteral("users/bob")); // one a picture
    renderAll(QStringLiteral("player-loading"), [&](social::SocialView &host) {
        // The hold must be in place before the sheet opens and asks. Nothing is awaited
        // afterwards, which leaves the sheet loading in the picture.
        service.inject(fake::Fault::hold().on("GET", QStringLiteral("users/bob")));
        open(host);
    });
    // Let every held answer go (to sheets long closed) before the next pictures ask again.
    ASSERT_TRUE(socialtest::waitFor([&] {
        // Repeated on every poll, because a held request may reach the server after an earlier
        // release.
        service.server().releaseHeld();
        // The loaded and loading rounds draw the same set of pictures, so the count has to double:
        // with 8 loads in the first round the wait ends at 16.
        return requestsTo("GET", QStringLiteral("users/bob")) == 2 * loads;
    }));
    // A hold left over here would catch a request of the error pictures, and their sheets would
    // stay loading.
    service.server().clearFaults();
    renderAll(QStringLiteral("player-error"), [&](social::SocialView &host) {
        service.inject(fake::Fault::drop().on("GET", QStringLiteral("users/bob")).times(3));
        social::PlayerSheet *view = open(host);
        ASSERT_TRUE(socialtest::waitFor([&] { return view->loadError().has_value(); }));
        // Removes the drops this picture didn't use, so each picture starts with just its own
        // three.
        service.server().clearFaults();
    });
}

} // namespace
