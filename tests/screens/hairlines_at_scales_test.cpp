// The hairlines under the bars and between rows at the desktop's scales, fractional ones
// included, in every style and tone: each is drawn, a whole device pixel or more, wherever its
// widget happens to fall on the device's pixel grid.

#include "me/render_looks.h"
#include "render_probes.h"

#include "screens/social/social_parts.h"
#include "ui/controls.h"
#include "ui/kit/navigation_stack.h"
#include "ui/kit/tab_view.h"
#include "ui/theme_scope.h"

#include <QVBoxLayout>

namespace {

using testing_me::Look;

constexpr double scales[] = { 1, 1.1, 1.2, 1.25, 1.333, 1.5, 1.75, 2, 2.5, 3 };

class HairlinesAtScales : public testing::TestWithParam<Look>
{
protected:
    HairlinesAtScales()
        : scope(GetParam().theme())
    {
        auto *page = new ui::ThemedBackground;
        column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        scope.setContent(page);
    }

    void show()
    {
        scope.resize(480, 900);
        scope.show();
        testing_me::settleLayouts();
    }

    // A hairline lies in each widget's last point, from its indent to its trailing edge.
    struct Line
    {
        const QWidget *widget;
        double indent = 0;
    };

    // Every line shows over ground at every scale.
    void expectAtEveryScale(const QList<Line> &lines, const char *what)
    {
        const ui::Palette &palette = scope.theme().palette;
        for (const double scale : scales) {
            SCOPED_TRACE(testing::Message() << "scale " << scale);
            const QImage image = tavo_test::renderAt(scope, scale);
            for (const Line &line : lines) {
                const QRect place = tavo_test::placeIn(line.widget, &scope);
                const QRectF band(
                    place.left() + line.indent, place.bottom(), place.width() - line.indent, 1);
                EXPECT_TRUE(
                    tavo_test::crispLine(image, band, palette.hairline, palette.surface, what));
            }
        }
    }

    ui::ThemeScope scope;
    QVBoxLayout *column;
};

// The bars' hairline lies along their bottom edge, inside their last point. Bars stand at
// several places within a point so that their edges fall on every side of the pixel grid.
TEST_P(HairlinesAtScales, TheBarsHairlineShows)
{
    QList<Line> bars;
    for (int i = 0; i < 3; ++i) {
        column->addSpacing(7);
        auto *tabs = new ui::TabBar;
        tabs->addTab(QStringLiteral("Today"), QStringLiteral("sun.max"));
        tabs->setFixedHeight(tabs->sizeHint().height() + i);
        column->addWidget(tabs);
        column->addSpacing(5);
        auto *navigation = new ui::NavigationBar;
        column->addWidget(navigation);
        bars << Line { tabs } << Line { navigation };
    }
    column->addStretch(1);
    show();
    expectAtEveryScale(bars, "a bar's hairline");
}

// The dividers between rows of the social screens, half a point and a point high, on a card.
TEST_P(HairlinesAtScales, RowDividersShow)
{
    auto *card = new ui::Card(14);
    card->contentLayout()->setSpacing(0);
    QList<Line> dividers;
    for (int i = 0; i < 6; ++i) {
        auto *row = new QWidget;
        row->setFixedHeight(40 + i);
        card->contentLayout()->addWidget(row);
        const double indent = i % 2 == 0 ? 16 : 0;
        auto *divider = new social::RowDivider(indent, i < 3 ? 0.5 : 1);
        card->contentLayout()->addWidget(divider);
        dividers << Line { divider, indent };
    }
    column->addWidget(card);
    column->addStretch(1);
    show();
    expectAtEveryScale(dividers, "a divider between rows");
}

INSTANTIATE_TEST_SUITE_P(Looks, HairlinesAtScales, testing::ValuesIn(testing_me::renderLooks),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
