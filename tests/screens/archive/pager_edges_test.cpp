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
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scope));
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

} // namespace
