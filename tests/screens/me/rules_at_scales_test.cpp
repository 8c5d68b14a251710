// The hairlines between the accomplishments' rows at the desktop's scales, fractional ones
// included, in every style and tone: each is drawn, a whole device pixel or more, wherever its
// row happens to fall on the device's pixel grid.

#include "render_looks.h"
#include "render_probes.h"
#include "sections_fixture.h"

#include "screens/me/list_rule.h"
#include "screens/me/me_sections.h"
#include "ui/theme_scope.h"

#include <QVBoxLayout>

namespace {

using namespace testing_me;

// Scales a desktop offers, with the ones whose rows fall between pixel centres.
constexpr double scales[] = { 1, 1.1, 1.2, 1.25, 1.333, 1.5, 1.75, 2, 2.5, 3 };

class RulesAtScales : public SectionsTest, public testing::WithParamInterface<Look>
{
};

TEST_P(RulesAtScales, EveryRuleBetweenAccomplishmentsShows)
{
    const ui::Theme theme = GetParam().theme();
    ui::ThemeScope scope(theme);
    auto *page = new ui::ThemedBackground;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(20, 20, 20, 20);
    auto *section = new me::AccomplishmentsSection(store());
    column->addWidget(section);
    column->addStretch(1);
    scope.setContent(page);
    scope.resize(640, 1400);
    scope.show();
    settleLayouts();
    const QList<me::ListRule *> rules = section->findChildren<me::ListRule *>();
    ASSERT_EQ(rules.size(), section->ruleCount());
    for (const double scale : scales) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        const QImage image = tavo_test::renderAt(scope, scale);
        for (const me::ListRule *rule : rules) {
            const QRectF band
                = QRectF(tavo_test::placeIn(rule, &scope)).adjusted(rule->lead(), 0, 0, 0);
            EXPECT_TRUE(tavo_test::crispLine(image, band, theme.palette.hairline,
                theme.palette.surface, "a rule between accomplishments"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, RulesAtScales, testing::ValuesIn(renderLooks),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
