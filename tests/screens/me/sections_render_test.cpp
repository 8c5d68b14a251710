// The Me screen's sections (accomplishments, stickers, streak, bests and trophies) and their
// sheets in every style, light and night, for a fresh profile and for months of play, each
// probed for the look's page, cards and inks.

#include "render_looks.h"
#include "render_probes.h"
#include "sections_fixture.h"

#include "screens/me/accomplishment_detail_sheet.h"
#include "screens/me/me_sections.h"
#include "screens/me/personal_bests.h"
#include "screens/me/streak_card.h"
#include "screens/me/trophy_detail.h"
#include "screens/me/trophy_grid.h"
#include "ui/controls.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

namespace {

using namespace testing_me;

// Builds the sections or a sheet inside a themed window, grabs the window as an image, hands it to
// probes that compare it with the theme, and keeps the picture. A case pairs one look with either
// an empty or a filled store, and SetUp fills the store before a test body makes its widgets.
// renderColumn and renderSheet hold the steps the tests share. The order matters in both: the
// window is shown and laid out before it is grabbed, and probed before the picture is kept.
struct RenderCase
{
    Look look;
    bool rich;
    // Serves both as the test's name and as part of the picture's file name, so a look's name may
    // hold only letters, digits and underscores, as GoogleTest requires.
    std::string name() const { return std::string(look.name) + (rich ? "_rich" : "_fresh"); }
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the
    // struct's raw bytes when a case fails.
    friend void PrintTo(const RenderCase &c, std::ostream *out) { *out << c.name(); }
};

class MeSectionsRender : public SectionsTest, public testing::WithParamInterface<RenderCase>
{
protected:
    // playRichHistory sets day back to marchFifth when it ends, so fresh and rich cases are drawn
    // on the same today.
    void SetUp() override
    {
        if (GetParam().rich)
            playRichHistory();
    }

    static void settle() { settleLayouts(); }

    QString fileName(const QString &what) const
    {
        // For a trophy sheet in a rich case this gives "me-trophy-", then the look's name and
        // "_rich".
        return QStringLiteral("me-") + what + u'-' + QString::fromStdString(GetParam().name());
    }

    ui::Theme theme() const
    {
        const Look &look = GetParam().look;
        return ui::Theme(look.style, look.tone, look.tint);
    }

    // The five sections in a column on the page background at a width, as tall as they need.
    void renderColumn(int width, ui::TextSize textSize = ui::TextSize::large)
    {
        ui::ThemeScope scope(theme().scaled(textSize));
        auto *page = new ui::ThemedBackground;
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(20, 20, 20, 32);
        column->setSpacing(28);
        column->addWidget(new me::AccomplishmentsSection(store()));
        column->addWidget(new me::StickersSection(profile(), [] {}));
        column->addWidget(new me::StreakCard(store()));
        column->addWidget(new me::PersonalBests(store()));
        column->addWidget(new me::TrophyGrid(store()));
        column->addStretch(1);
        scope.setContent(page);
        // A provisional size: the sections need a real width before the column can tell how tall
        // it is.
        scope.resize(width, 2000);
        scope.show();
        settle();
        // Wrapped texts make the height depend on the width. The plain size hint serves only when
        // nothing in the column reports such a dependence.
        const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(width)
                                                       : column->totalSizeHint().height();
        scope.resize(width, height);
        settle();
        // The default text size is itself called large, so it gets no suffix. The suffix keeps the
        // two pictures at width 700 from sharing one file name.
        const QString large
            = textSize == ui::TextSize::large ? QString() : QStringLiteral("-large");
        const QImage image = tavo_test::grabSettled(scope);
        // The probed square ends at 14, inside the column's margin of 20, so it holds page
        // background and no part of a section.
        tavo_test::expectLook(image, &scope, page, scope.theme(), QRect(2, 2, 12, 12), 4);
        // Nothing of the column is cut at the window's right edge.
        for (int i = 0; i < column->count(); ++i) {
            // The stretch at the end is a layout item without a widget, so it is passed over here.
            if (const QWidget *section = column->itemAt(i)->widget()) {
                EXPECT_TRUE(tavo_test::inside(section, &scope, section->metaObject()->className()));
            }
        }
        tavo_test::keepPicture(
            image, fileName(QStringLiteral("sections-") + QString::number(width) + large));
    }

    // A window-sized page with a sheet over it.
    template <typename Present>
    void renderSheet(
        const QString &what, Present present, ui::TextSize textSize = ui::TextSize::large)
    {
        ui::ThemeScope scope(theme().scaled(textSize));
        scope.setContent(new ui::ThemedBackground);
        scope.resize(880, 620);
        scope.show();
        // The scope is the sheet's host, which is why the probes below can find the sheet among
        // its children.
        present(&scope);
        const QImage image = tavo_test::grabSettled(scope);
        tavo_test::expectSheet(image, &scope, scope.findChild<ui::Sheet *>(), scope.theme(), 2);
        tavo_test::expectSheetCorners(image, &scope, scope.findChild<ui::Sheet *>(), scope.theme());
        tavo_test::keepPicture(image, fileName(what));
    }
};

TEST_P(MeSectionsRender, DrawsTheSectionsAtTwoWidths)
{
    renderColumn(700);
    renderColumn(1100);
}

// The desktop's largest text before the accessibility sizes, at the narrower width.
TEST_P(MeSectionsRender, DrawsTheSectionsWithLargeText)
{
    renderColumn(700, ui::TextSize::extraExtraExtraLarge);
}

TEST_P(MeSectionsRender, DrawsTheBestsAsRowsWhenNarrow)
{
    ui::ThemeScope scope(theme());
    auto *page = new ui::ThemedBackground;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    auto *bests = new me::PersonalBests(store());
    column->addWidget(bests);
    scope.setContent(page);
    scope.resize(360, 600);
    scope.show();
    settle();
    // At this width the bests stand as rows, so the height is asked for again at 360 instead of
    // keeping the provisional 600.
    scope.resize(360, column->totalHeightForWidth(360));
    settle();
    // Choice 1 is the rows and 0 the cards. Without this check a picture of squeezed cards could
    // be kept under the narrow name.
    EXPECT_EQ(bests->layoutChoice(), 1);
    const QImage image = tavo_test::grabSettled(scope);
    tavo_test::expectLook(image, &scope, page, scope.theme(), QRect(2, 2, 12, 12), 1);
    EXPECT_TRUE(tavo_test::inside(bests, &scope, "the bests"));
    tavo_test::keepPicture(image, fileName(QStringLiteral("bests-narrow")));
}

TEST_P(MeSectionsRender, DrawsTheSheets)
{
    const game::Trophy trophy = *game::Trophies::trophy(QStringLiteral("hard"));
    renderSheet(QStringLiteral("trophy"),
        [&](QWidget *host) { me::presentTrophyDetail(host, store(), trophy); });
    // The rich history's longest streak is 26 days, and this trophy is the one drawn as locked.
    const game::Trophy locked = *game::Trophies::trophy(QStringLiteral("streak100"));
    renderSheet(
        QStringLiteral("trophy-large"),
        [&](QWidget *host) { me::presentTrophyDetail(host, store(), trophy); },
        ui::TextSize::extraExtraExtraLarge);
    renderSheet(QStringLiteral("trophy-locked"),
        [&](QWidget *host) { me::presentTrophyDetail(host, store(), locked); });
    for (const char *id : { "deep", "quick", "habit" }) {
        const auto &all = game::Accomplishments::all();
        // The id must be in the list, because found is dereferenced in the lambda below.
        const auto found = std::find_if(all.begin(), all.end(),
            [id](const game::Accomplishment &a) { return a.id == QLatin1String(id); });
        renderSheet(QStringLiteral("accomplishment-") + QLatin1String(id),
            [&](QWidget *host) { me::presentAccomplishmentDetail(host, store(), *found); });
    }
}

std::vector<RenderCase> cases()
{
    std::vector<RenderCase> all;
    for (const Look &look : renderLooks) {
        // Two cases for each look, told apart by the suffix that name() adds.
        all.push_back({ look, false });
        all.push_back({ look, true });
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Looks, MeSectionsRender, testing::ValuesIn(cases()),
    [](const auto &info) { return info.param.name(); });

} // namespace
