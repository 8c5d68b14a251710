// A sheet over the Me page dims the whole page around its panel: every pixel beside and below the
// panel is the page's own pixel under the scrim, in every look, at the least window and a large
// one, with the page scrolled to where rows cross the panel's edges.

#include "me_view_fixture.h"
#include "render_probes.h"

#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "ui/kit/sheet.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace {

using namespace testing_me;

struct ScrimCase
{
    Look look;
    QSize size;
    std::string name() const { return std::string(look.name) + "_" + std::to_string(size.width()); }
    friend void PrintTo(const ScrimCase &c, std::ostream *out) { *out << c.name(); }
};

class SheetScrim : public MeScreenFixture, public testing::WithParamInterface<ScrimCase>
{
};

// The page's pixel seen through the scrim.
QColor dimmed(const QColor &page, const QColor &scrim)
{
    const double a = scrim.alphaF();
    const auto under
        = [a](int channel, int veil) { return int(std::lround(channel * (1 - a) + veil * a)); };
    return QColor(under(page.red(), scrim.red()), under(page.green(), scrim.green()),
        under(page.blue(), scrim.blue()));
}

// Pixels of rect in after that are not before's pixel under the scrim.
int undimmed(const QImage &before, const QImage &after, const QRect &rect, const QColor &scrim)
{
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += tavo_test::near(
                         after.pixelColor(x, y), dimmed(before.pixelColor(x, y), scrim), 3)
                ? 0
                : 1;
    return count;
}

double luminance(const QColor &colour)
{
    const auto linear
        = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF())
        + 0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_P(SheetScrim, TheEditorDimsEveryRowAroundIt)
{
    scope.setTheme(GetParam().look.theme());
    me::MeContext context = this->context();
    context.presentProfileEditor = [this](QWidget *host) {
        return me::presentProfileEditor(host, profile(), account, avatars);
    };
    show(std::move(context));
    scope.resize(GetParam().size);
    settleLayouts();
    // The accomplishments' rows cross the lower edge of the sheet.
    auto *scroll = view->findChild<QScrollArea *>();
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(GetParam().size.width() == 1180 ? 0 : 300);
    const QImage before = tavo_test::grabSettled(scope);

    QTest::mouseClick(view->header()->editChip(), Qt::LeftButton);
    ASSERT_TRUE(view->isEditing());
    ASSERT_EVENTUALLY(tavo_test::atRest(&scope));
    const QImage after = tavo_test::grabSettled(scope);
    tavo_test::keepPicture(
        after, QStringLiteral("sheet-scrim-editor-") + QString::fromStdString(GetParam().name()));

    const ui::Sheet *sheet = view->sheet();
    ASSERT_TRUE(sheet);
    const QRect panel(
        sheet->mapTo(&scope, sheet->panelGeometry().topLeft()), sheet->panelGeometry().size());
    const QColor scrim = ui::Overlay::scrimColor(scope.theme());
    const int h = scope.height();
    const int w = scope.width();
    // Below, above and beside the panel, a pixel clear of its antialiased edge.
    const QRect below(0, panel.bottom() + 2, w, h - panel.bottom() - 2);
    const QRect above(0, 0, w, panel.top() - 1);
    const QRect left(0, panel.top(), panel.left() - 1, panel.height());
    const QRect right(panel.right() + 2, panel.top(), w - panel.right() - 2, panel.height());
    for (const auto &[rect, where] : { std::pair { below, "below" }, std::pair { above, "above" },
             std::pair { left, "left" }, std::pair { right, "right" } }) {
        ASSERT_FALSE(rect.isEmpty()) << where;
        EXPECT_EQ(undimmed(before, after, rect, scrim), 0) << where << " of the sheet";
    }
    // The text of the rows beside the sheet is set back with the page: dark ink on a light card
    // keeps less than half its contrast (a black veil would keep all of it).
    if (!scope.theme().isDark()) {
        const ui::Palette &palette = scope.theme().palette;
        EXPECT_GT(contrast(palette.ink, palette.surface), 6);
        EXPECT_LT(contrast(dimmed(palette.ink, scrim), dimmed(palette.surface, scrim)), 3.2);
    }
}

std::vector<ScrimCase> cases()
{
    std::vector<ScrimCase> all;
    for (const Look &look : renderLooks)
        for (const QSize size : { QSize(880, 620), QSize(1180, 820), QSize(1920, 1080) })
            all.push_back({ look, size });
    return all;
}

INSTANTIATE_TEST_SUITE_P(Looks, SheetScrim, testing::ValuesIn(cases()),
    [](const auto &info) { return info.param.name(); });

} // namespace
