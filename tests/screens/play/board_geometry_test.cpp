/*
 * Checks the arithmetic that places things on the 9 × 9 board: finding the cell under a point,
 * centring the square, outlining a house, choosing corner sizes and building the rounded path.
 * Cells are numbered from 0 along the rows, so an index is row × 9 + column. Points are measured
 * from the board's own corner, and those off the board give no cell.
 */
#include "screens/play/board_geometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using screens::play::cellAt;

struct CellAtCase
{
    const char *name;
    QPointF point;
    double cell;
    std::optional<int> expected;
};

class CellAtTest : public testing::TestWithParam<CellAtCase>
{ };

TEST_P(CellAtTest, MapsPointToCell)
{
    EXPECT_EQ(cellAt(GetParam().point, GetParam().cell), GetParam().expected);
}

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// (130, 85) at 40 per cell is column 3, row 2, so 2 × 9 + 3 = 21. Division truncates toward zero,
// so -39 still lands in column 0 while -40 becomes -1 and is off. The last cases matter because
// converting NaN, infinity or a huge double to int is undefined, so the range has to be checked
// before the conversion.
INSTANTIATE_TEST_SUITE_P(Points, CellAtTest,
    testing::Values(CellAtCase { "Origin", { 0, 0 }, 40, 0 },
        CellAtCase { "LastCell", { 359.9, 359.9 }, 40, 80 },
        CellAtCase { "RowTwoColumnFour", { 130, 85 }, 40, 21 },
        CellAtCase { "LessThanOneCellLeftTruncatesToColumnZero", { -39, 10 }, 40, 0 },
        CellAtCase { "LessThanOneCellAboveTruncatesToRowZero", { 50, -20 }, 40, 1 },
        CellAtCase { "OneCellLeftIsOff", { -40, 10 }, 40, std::nullopt },
        CellAtCase { "RightEdgeIsOff", { 360, 10 }, 40, std::nullopt },
        CellAtCase { "BottomEdgeIsOff", { 10, 360 }, 40, std::nullopt },
        CellAtCase { "ZeroCellSize", { 10, 10 }, 0, std::nullopt },
        CellAtCase { "NotANumber", { nan, 10 }, 40, std::nullopt },
        CellAtCase { "Infinite", { inf, 10 }, 40, std::nullopt },
        CellAtCase { "HugeNegative", { -1e300, 10 }, 40, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BoardGeometry, SquareIsTheSmallerSideCentred)
{
    // The side is the smaller 600, and the spare 300 of the width is split into 150 on the left
    // and right.
    const QRectF square = screens::play::boardSquare(QSizeF(900, 600));
    EXPECT_EQ(square, QRectF(150, 0, 600, 600));
    EXPECT_NEAR(square.width() / 9, 66.667, 0.001);
}

TEST(BoardGeometry, HouseOutlinesWrapTheirHouse)
{
    using screens::play::houseOutline;
    // Outlines sit 1 inside the house on each side, so the centre box runs from 151 with a side of
    // 148, and row 4 is 448 × 48 at (1, 201).
    const double cell = 50;
    // The centre box: rows and columns 3-5.
    EXPECT_EQ(houseOutline({ 30, 31, 32, 39, 40, 41, 48, 49, 50 }, cell),
        QRectF(3 * cell + 1, 3 * cell + 1, 3 * cell - 2, 3 * cell - 2));
    // Row 4.
    EXPECT_EQ(houseOutline({ 36, 37, 38, 39, 40, 41, 42, 43, 44 }, cell),
        QRectF(1, 4 * cell + 1, 9 * cell - 2, cell - 2));
    EXPECT_TRUE(houseOutline({}, cell).isEmpty());
}

TEST(BoardGeometry, PixelStyleSquaresEveryCornerAndFillsTheCell)
{
    const auto pixel = screens::play::BoardMetrics::of(core::BoardStyle::pixel);
    EXPECT_EQ(pixel.boardRadius, 0);
    EXPECT_EQ(pixel.markRadius, 0);
    EXPECT_EQ(pixel.markInset, 0);
    EXPECT_EQ(pixel.hintRadius, 0);
    EXPECT_EQ(screens::play::BoardMetrics::of(core::BoardStyle::book).boardRadius, 2);
    EXPECT_EQ(screens::play::BoardMetrics::of(core::BoardStyle::clean).boardRadius, 10);
}

TEST(BoardGeometry, ContinuousCornersStayInsideTheRectangle)
{
    const QRectF rect(10, 20, 40, 30);
    const QPainterPath path = screens::play::continuousRect(rect, 10);
    // boundingRect() measures the curves themselves, not their control points, so equality means
    // the path touches all four sides without crossing them.
    EXPECT_EQ(path.boundingRect(), rect);
    // Cut off at the corner, full along the edges.
    EXPECT_FALSE(path.contains(QPointF(10.5, 20.5)));
    EXPECT_TRUE(path.contains(QPointF(30, 20.5)));
    // A radius larger than half the short side still makes a closed capsule-like shape.
    EXPECT_EQ(screens::play::continuousRect(rect, 100).boundingRect(), rect);
}

} // namespace
