// The Me screen signed in and signed out, for a fresh profile and for months of play, in every
// style, light and night: the window at its least size, a wide one, and the whole column; and the
// sign-out question. Each is probed for the look's page, cards and inks.

#include "me_view_fixture.h"
#include "render_looks.h"

#include "render_probes.h"

#include "ui/kit/confirmation_dialog.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QLabel>

namespace {

using namespace testing_me;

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

    void render(const QString &what, QSize size, bool confirm = false)
    {
        ui::ThemeScope scope(GetParam().look.theme());
        auto *view = new me::MeView(offeringContext());
        scope.setContent(view);
        scope.resize(size);
        scope.show();
        settleLayouts();
        if (confirm)
            view->setConfirmSignOut(true);
        const QImage image = tavo_test::grabSettled(scope);
        const ui::Theme &theme = scope.theme();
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
    if (GetParam().signedIn && !GetParam().rich)
        render(QStringLiteral("sign-out"), QSize(880, 620), true);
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

INSTANTIATE_TEST_SUITE_P(Looks, MeRender, testing::ValuesIn(cases()),
    [](const auto &info) { return info.param.name(); });

} // namespace
