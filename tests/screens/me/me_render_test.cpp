// The Me screen signed in and signed out, for a fresh profile and for months of play, in every
// style, light and night: the window at its least size, a wide one, and the whole column; and the
// sign-out question, and the page refreshing. Each is probed for the look's page, cards and inks.

#include "me_view_fixture.h"
#include "render_looks.h"

#include "render_probes.h"

#include "screens/me/profile_header.h"
#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/sheet.h"
#include "ui/kit/spinner.h"
#include "ui/theme_scope.h"

#include <QLabel>

namespace {

using namespace testing_me;

// One look with a fresh or much played profile, signed in or out. The name, such as a look's name
// followed by _rich_in, labels the test, its failure output and its picture files, so two cases
// must not share one.
struct MeRenderCase
{
    Look look;
    bool rich;
    bool signedIn;
    std::string name() const
    {
        return std::string(look.name) + (rich ? "_rich" : "_fresh") + (signedIn ? "_in" : "_out");
    }
    friend void PrintTo(const MeRenderCase &c, std::ostream *out) { *out << c.name(); }
};

class MeRender : public MeViewTest, public testing::WithParamInterface<MeRenderCase>
{
protected:
    void SetUp() override
    {
        if (GetParam().rich) {
            playRichHistory();
            profile().update([](core::ProfileLook &look) {
                look.showcase = { QStringLiteral("grid"), QStringLiteral("spark") };
                look.bio = QStringLiteral("Pencil marks first, always.");
            });
        }
        if (GetParam().signedIn) {
            signIn(QStringLiteral("ada"));
            // The block is made on the service's side, so the account has to fetch it with the
            // awaited refresh before the blocked accounts row can appear.
            service.block(QStringLiteral("ada"), QStringLiteral("bob"));
            fake::await(account.refresh());
        }
    }

    QString fileName(const QString &what) const
    {
        return QStringLiteral("me-view-") + what + u'-' + QString::fromStdString(GetParam().name());
    }

    // Every sheet offered, so every row shows.
    me::MeContext offeringContext()
    {
        // The local variable hides the fixture's method of the same name, even in its own
        // initializer, hence this->.
        me::MeContext context = this->context();
        const auto plain = [](QWidget *host) {
            return ui::Sheet::present(host, new QLabel(QStringLiteral("sheet")));
        };
        context.presentProfileEditor = plain;
        context.presentSignIn = plain;
        context.presentBlockedAccounts = plain;
        context.presentAccountAction
            = [plain](QWidget *host, me::AccountAction) { return plain(host); };
        return context;
    }

    enum class Shown { page, signOut, refreshing };

    // Draws one window from scratch: a new scope and view, the state asked for, one grab, then
    // probes on that image. The layout settles before the grab because the probes place widgets on
    // the image by their present geometry. A failed ASSERT leaves only this method, so the test
    // goes on to its next size.
    void render(const QString &what, QSize size, Shown shown = Shown::page)
    {
        ui::ThemeScope scope(GetParam().look.theme());
        auto *view = new me::MeView(offeringContext());
        scope.setContent(view);
        scope.resize(size);
        scope.show();
        settleLayouts();
        const bool confirm = shown == Shown::signOut;
        if (confirm)
            view->setConfirmSignOut(true);
        if (shown == Shown::refreshing) {
            // Holding the answer to GET me keeps the refresh running while the picture is taken;
            // the fault has to be in place before refresh() sends the request.
            service.inject(fake::Fault::hold().on("GET", QStringLiteral("me")));
            view->refresh();
            ASSERT_TRUE(view->isRefreshing());
            ASSERT_EVENTUALLY(tavo_test::atRest(&scope)); // the indicator's room has opened
        }
        const QImage image = tavo_test::grabSettled(scope);
        const ui::Theme &theme = scope.theme();
        if (shown == Shown::refreshing) {
            // The indicator turns centred above the profile card, in the page's soft ink.
            const QRect indicator = tavo_test::placeIn(view->refreshIndicator(), &scope);
            const QRect card = tavo_test::placeIn(view->header(), &scope);
            EXPECT_TRUE(tavo_test::inked(
                image, indicator, theme.palette.inkSoft, "the refresh indicator", 4));
            EXPECT_LT(indicator.bottom(), card.top());
            EXPECT_NEAR(indicator.center().x(), card.center().x(), 2);
            // The indicator has been measured by now, so the answer may arrive. The refresh is
            // waited for here because the scope ends with this method.
            service.server().releaseHeld();
            ASSERT_EVENTUALLY(!view->isRefreshing());
        }
        // With the question up, its own card and labels are probed instead of the page behind it,
        // and the card must lie inside the window.
        if (confirm) {
            auto *dialog = scope.findChild<ui::ConfirmationDialog *>();
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(tavo_test::cardsShowSurface(image, &scope, dialog, theme));
            EXPECT_TRUE(tavo_test::labelsInked(image, &scope, dialog, theme));
            EXPECT_TRUE(tavo_test::inside(dialog->findChild<ui::Card *>(), &scope, "the question"));
        } else {
            // The column's side margin is bare page at every width.
            tavo_test::expectLook(image, &scope, view, theme, QRect(2, size.height() / 2, 8, 8), 2);
        }
        tavo_test::keepPicture(image, fileName(what));
    }
};

TEST_P(MeRender, DrawsThePage)
{
    render(QStringLiteral("880"), QSize(880, 620));
    render(QStringLiteral("1280"), QSize(1280, 800));
    render(QStringLiteral("column"), QSize(880, 3800));
    // The question and the indicator are drawn for just one of a look's four cases, so a look
    // gives 4 × 3 + 3 = 15 pictures.
    if (GetParam().signedIn && !GetParam().rich) {
        render(QStringLiteral("sign-out"), QSize(880, 620), Shown::signOut);
        render(QStringLiteral("refreshing-880"), QSize(880, 620), Shown::refreshing);
        render(QStringLiteral("refreshing-1920"), QSize(1920, 1080), Shown::refreshing);
    }
}

std::vector<MeRenderCase> cases()
{
    std::vector<MeRenderCase> all;
    for (const Look &look : renderLooks)
        for (const bool rich : { false, true })
            for (const bool signedIn : { false, true })
                all.push_back({ look, rich, signedIn });
    return all;
}

// The test framework wants these names unique and made of letters, digits and underscores, so a
// new look's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Looks, MeRender, testing::ValuesIn(cases()),
    [](const auto &info) { return info.param.name(); });

} // namespace
