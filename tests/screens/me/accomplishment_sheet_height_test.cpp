// The accomplishment sheet opens at about half the window but never cuts its first tier, and its
// grip pulls it to the full height, where all three tiers show.

#include "sections_fixture.h"

#include "render_probes.h"

#include "screens/me/accomplishment_detail_sheet.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QTest>

namespace {

using testing_me::SectionsTest;

class AccomplishmentSheetHeight : public SectionsTest, public testing::WithParamInterface<QSize>
{
};

// Whether widget lies whole inside the sheet's panel.
bool wholeInPanel(const QWidget *widget, const ui::Sheet *sheet)
{
    const QRect panel = sheet->panelGeometry();
    return panel.contains(QRect(widget->mapTo(sheet, QPoint(0, 0)), widget->size()));
}

TEST_P(AccomplishmentSheetHeight, OpensAtMediumWithTheFirstTierWholeAndPullsToLarge)
{
    ui::ThemeScope scope;
    auto *page = new QWidget;
    scope.setContent(page);
    scope.resize(GetParam());
    scope.show();
    ui::Sheet *sheet
        = me::presentAccomplishmentDetail(page, store(), game::Accomplishments::all().value(0));
    for (int i = 0; i < 8; ++i)
        QApplication::processEvents();
    auto *content = qobject_cast<me::AccomplishmentDetailSheet *>(sheet->content());
    ASSERT_TRUE(content);
    const auto rows = content->tierRows();
    ASSERT_EQ(rows.size(), 3);

    EXPECT_EQ(sheet->detent(), ui::SheetOptions::Detent::medium);
    const int half = scope.height() / 2;
    EXPECT_GE(sheet->panelGeometry().height(), half);
    EXPECT_LE(sheet->panelGeometry().height(), std::max(half, 360));
    EXPECT_TRUE(wholeInPanel(rows.first(), sheet));
    if (scope.height() < 700) {
        EXPECT_FALSE(wholeInPanel(rows.last(), sheet)); // the rest lies below, to scroll or pull
    }

    ASSERT_TRUE(sheet->grip());
    QTest::mouseClick(sheet->grip(), Qt::LeftButton);
    QTest::mouseDClick(sheet->grip(), Qt::LeftButton);
    QTest::mouseRelease(sheet->grip(), Qt::LeftButton);
    ASSERT_EVENTUALLY(tavo_test::atRest(&scope));
    EXPECT_EQ(sheet->panelGeometry().height(), scope.height() - 40);
    for (QWidget *row : rows)
        EXPECT_TRUE(wholeInPanel(row, sheet)) << static_cast<me::TierRow *>(row)->tier();
}

INSTANTIATE_TEST_SUITE_P(Windows, AccomplishmentSheetHeight,
    testing::Values(QSize(880, 620), QSize(1920, 1080)),
    [](const auto &info) { return std::to_string(info.param.width()); });

} // namespace
