// The blocked accounts sheet, another player's sheet and the sign-in sheet show a themed scroll
// indicator while their content is taller than the sheet: a long list says more lies below, and
// its thumb scrolls it when dragged; a short list shows none.

#include "account_sheets_fixture.h"
#include "render_looks.h"

#include "indicator_probe.h"

#include "screens/social/player_sheet.h"
#include "screens/social/sign_in_view.h"
#include "ui/kit/scroll_indicator.h"
#include "ui/kit/sheet.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using socialtest::waitFor;

class ScrollIndicatorTest : public socialtest::BlockedSheetFixture
{
protected:
    // The sheet as the Me screen presents it, over a page in the smallest window.
    ui::Sheet *present(QWidget *content, const ui::SheetOptions &options)
    {
        auto *page = new QWidget;
        show(page);
        ui::Sheet *sheet = ui::Sheet::present(page, content, options);
        for (int i = 0; i < 8; ++i)
            QApplication::processEvents();
        return sheet;
    }
    static QStringList names(int count)
    {
        QStringList list;
        for (int i = 0; i < count; ++i)
            list.append(QStringLiteral("player%1").arg(i, 2, 10, QLatin1Char('0')));
        return list;
    }
    static QScrollBar *barOf(const ui::ScrollIndicator *indicator)
    {
        return qobject_cast<QScrollArea *>(indicator->parentWidget())->verticalScrollBar();
    }
};

class BlockedListIndicator : public ScrollIndicatorTest, public testing::WithParamInterface<int>
{
};

TEST_P(BlockedListIndicator, ShowsOnlyWhenTheListIsLongerThanTheSheet)
{
    const bool isLong = GetParam() > 10;
    blockedByAnn(names(GetParam()));
    ui::Sheet *sheet = present(
        new social::BlockedAccountsSheet(account), social::BlockedAccountsSheet::sheetOptions());
    auto *indicator = sheet->findChild<ui::ScrollIndicator *>();
    ASSERT_TRUE(indicator);
    EXPECT_EQ(indicator->isVisibleTo(sheet), isLong);
    EXPECT_EQ(indicator->thumbRect().isEmpty(), !isLong);
    if (!isLong)
        return;
    // Drawn in the look's faint ink at the right edge of the list.
    EXPECT_TRUE(tavo_test::showsThumb(scope, indicator));
    EXPECT_LT(indicator->thumbRect().height(), indicator->height() / 2);
}

INSTANTIATE_TEST_SUITE_P(Lists, BlockedListIndicator, testing::Values(2, 30),
    [](const auto &info) { return std::to_string(info.param) + "_names"; });

// The sign-in form says so while it is taller than its sheet (here a window shorter than the
// form); in a tall window it fits and shows none.
TEST_F(ScrollIndicatorTest, TheSignInFormShowsItWhileItScrolls)
{
    ui::Sheet *sheet = present(new social::SignInView(account, store.profile(), store, cache),
        social::SignInView::sheetOptions());
    scope.resize(880, 420);
    auto *indicator = sheet->findChild<ui::ScrollIndicator *>();
    ASSERT_TRUE(indicator);
    ASSERT_TRUE(waitFor([&] { return barOf(indicator)->maximum() > 0; }));
    ASSERT_TRUE(waitFor([&] { return indicator->isVisibleTo(sheet); }));
    EXPECT_TRUE(tavo_test::showsThumb(scope, indicator));

    scope.resize(1920, 4000);
    EXPECT_TRUE(waitFor([&] { return barOf(indicator)->maximum() == 0; }));
    EXPECT_TRUE(waitFor([&] { return !indicator->isVisibleTo(sheet); }));
}

TEST_F(ScrollIndicatorTest, DraggingTheThumbScrollsTheList)
{
    blockedByAnn(names(30));
    ui::Sheet *sheet = present(
        new social::BlockedAccountsSheet(account), social::BlockedAccountsSheet::sheetOptions());
    auto *indicator = sheet->findChild<ui::ScrollIndicator *>();
    ASSERT_TRUE(indicator && indicator->isVisible());
    QScrollBar *bar = barOf(indicator);
    const QRectF start = indicator->thumbRect();
    EXPECT_EQ(bar->value(), 0);

    const QPoint grab = start.center().toPoint();
    QTest::mousePress(indicator, Qt::LeftButton, {}, grab);
    QTest::mouseMove(indicator, grab + QPoint(0, indicator->height()));
    QTest::mouseRelease(indicator, Qt::LeftButton, {}, grab + QPoint(0, indicator->height()));
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_NEAR(indicator->thumbRect().bottom(), indicator->height() - 3, 1);

    // A press above the thumb pages back up.
    QTest::mouseClick(indicator, Qt::LeftButton, {}, QPoint(indicator->width() - 4, 6));
    EXPECT_EQ(bar->value(), bar->maximum() - bar->pageStep());
}

TEST_F(ScrollIndicatorTest, ThePlayerSheetShowsItWhileItsPageOverflows)
{
    signInAnn();
    service.addUser(QStringLiteral("bob"));
    auto *player = new social::PlayerSheet(QStringLiteral("bob"), account, store, cache);
    ui::Sheet *sheet = present(player, social::PlayerSheet::sheetOptions());
    ASSERT_TRUE(waitFor([&] { return player->page().has_value(); }));
    auto *indicator = sheet->findChild<ui::ScrollIndicator *>();
    ASSERT_TRUE(indicator);
    QScrollBar *bar = barOf(indicator);
    EXPECT_TRUE(waitFor([&] { return indicator->isVisibleTo(sheet) == (bar->maximum() > 0); }));
    // A window too short for the card and the statistics: they overflow.
    scope.resize(880, 420);
    EXPECT_TRUE(waitFor([&] { return bar->maximum() > 0 && indicator->isVisibleTo(sheet); }));
    scope.resize(880, 2000);
    EXPECT_TRUE(waitFor([&] { return bar->maximum() == 0 && !indicator->isVisibleTo(sheet); }));
}

} // namespace
