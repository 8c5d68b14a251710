// The month pager's height while one month slides out and the next slides in.

#include "archive_fixture.h"

#include "screens/archive/month_grid.h"
#include "screens/archive/month_pager.h"

namespace {

using namespace testing_archive;
using archive::MonthGrid;
using archive::MonthPager;
using core::Month;

class PagerEdges : public ArchiveTest
{
};

TEST(PagerHeight, GoesFromTheOldMonthsHeightToTheNewOnesWithTheSlide)
{
    const int six = MonthGrid::heightFor(6);
    const int five = MonthGrid::heightFor(5);
    EXPECT_EQ(MonthPager::heightDuring(six, five, 0), six); // the old last row is whole
    EXPECT_EQ(MonthPager::heightDuring(six, five, 1), five);
    EXPECT_EQ(MonthPager::heightDuring(six, five, 1.08), five); // a spring's overshoot
    EXPECT_EQ(MonthPager::heightDuring(five, six, -0.05), five);
    const int half = MonthPager::heightDuring(six, five, 0.5);
    EXPECT_LT(half, six);
    EXPECT_GT(half, five);
}

TEST_F(PagerEdges, ASixRowMonthLeavesWholeAndThePagerEndsAtTheNewHeight)
{
    // Weeks start on Sunday: November 2025 takes six rows, December 2025 five.
    archive::ArchiveView &screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope, tavo_test::waitTimeoutMs));
    MonthPager *pager = screen.pager();
    screen.step(-2);
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    ASSERT_EQ(pager->grid()->month(), Month(2025, 11));
    ASSERT_EQ(pager->grid()->rows(), 6);
    EXPECT_EQ(pager->height(), MonthGrid::heightFor(6));

    screen.step(1);
    ASSERT_NE(pager->outgoing(), nullptr);
    ASSERT_EQ(pager->grid()->rows(), 5);
    // The slide starts at the six-row month's height, so its last row is not cut off.
    EXPECT_EQ(pager->height(), pager->outgoing()->height());
    EXPECT_EQ(pager->outgoing()->height(), MonthGrid::heightFor(6));
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    EXPECT_EQ(pager->height(), MonthGrid::heightFor(5));
}

// A step between a six-row and a five-row month, either way.
struct RowChange
{
    const char *name;
    Month from;
    int steps;
};

class PagerRows : public ArchiveTest, public testing::WithParamInterface<RowChange>
{
};

// Wherever the pager's foot crosses the sixth row, nothing of that row is drawn: it leaves and
// enters whole, fading while the pager keeps its room, never sliced or wiped by the edge.
TEST_P(PagerRows, TheSixthRowIsNeverCutByThePagersEdge)
{
    // Weeks start on Sunday: November 2025 takes six rows, December 2025 five.
    const RowChange &c = GetParam();
    archive::ArchiveView &screen = show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope, tavo_test::waitTimeoutMs));
    MonthPager *pager = screen.pager();
    screen.step(c.from == Month(2025, 11) ? -2 : -1);
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    ASSERT_EQ(pager->grid()->month(), c.from);

    screen.step(c.steps);
    ASSERT_NE(pager->outgoing(), nullptr);
    auto *slide = pager->findChild<QVariantAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(slide);
    slide->pause();
    const int five = MonthGrid::heightFor(5);
    const int six = MonthGrid::heightFor(6);
    int crossings = 0;
    for (int time = 0; time <= slide->duration(); time += 5) {
        slide->setCurrentTime(time);
        const int height = pager->height();
        if (height <= five || height >= six)
            continue;
        ++crossings;
        // The five rows both months share end at five; below lies only the sixth row.
        const QImage image = pager->grab().toImage();
        int drawn = 0;
        for (int y = five; y < std::min(height, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 24 ? 1 : 0;
        EXPECT_EQ(drawn, 0) << "at " << time << " ms, the pager " << height << " high";
    }
    EXPECT_GT(crossings, 0);
    slide->resume();
    ASSERT_EVENTUALLY(pager->outgoing() == nullptr);
    EXPECT_EQ(pager->height(), pager->grid()->height());
    for (const archive::DayCell *cell : pager->grid()->cells())
        EXPECT_EQ(cell->drawnOpacity(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Months, PagerRows,
    testing::Values(RowChange { "six_rows_leave", Month(2025, 11), 1 },
        RowChange { "six_rows_enter", Month(2025, 12), -1 }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
