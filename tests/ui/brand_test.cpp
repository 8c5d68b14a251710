/*
 * Checks the proportions of the brand marks and which faces of their cubes are drawn. The expected
 * face counts come from marks in the string grids or from a short list of cubes, and are compared
 * with the outlines in the finished paths. Nothing is painted, so no window is needed.
 */
#include "ui/brand.h"

#include <gtest/gtest.h>

namespace {

// Counts faces as subpaths, so each face has to be an outline of its own: faces united into one
// shape would count as one.
int faces(const QPainterPath &path)
{
    return int(path.toSubpathPolygons().size());
}

TEST(Brand, VoxelTIsSixRowsTall)
{
    const QSizeF size = ui::VoxelT::markSize(53.15);
    EXPECT_DOUBLE_EQ(size.width(), 53.15);
    EXPECT_NEAR(size.height(), 60, 1e-9);
}

TEST(Brand, WordmarkSnapsToDevicePixels)
{
    const auto regular = ui::Brand::wordmarkMetrics(30, 2);
    EXPECT_DOUBLE_EQ(regular.pixel, 5);
    EXPECT_DOUBLE_EQ(regular.depth, 1.5);
    // A sixth of 2 points is two thirds of a device pixel at ratio 2; it comes out as one whole
    // device pixel, 0.5 points.
    const auto tiny = ui::Brand::wordmarkMetrics(2, 2);
    EXPECT_DOUBLE_EQ(tiny.pixel, 0.5);
}

TEST(Brand, GridsHaveSixEvenRows)
{
    for (const QStringList *grid : { &ui::Brand::initialGrid(), &ui::Brand::nameGrid() }) {
        ASSERT_EQ(grid->size(), 6);
        for (const QString &row : *grid)
            EXPECT_EQ(row.size(), grid->front().size());
    }
    EXPECT_EQ(ui::Brand::nameGrid().front().size(), 4 * 5 + 3);
    for (const QPoint cube : ui::Brand::initialCubes())
        EXPECT_EQ(ui::Brand::initialGrid()[cube.y()][cube.x()], u'#');
}

TEST(Brand, CubesShowOnlyTheirOuterFaces)
{
    // The name's first row opens with a run of five cubes: each shows its top, only the last
    // its side.
    const ui::VoxelPaths name = ui::Brand::namePaths(5, 1.5);
    int topRunCubes = 0;
    for (const QChar c : ui::Brand::nameGrid().front())
        topRunCubes += c == u'*';
    EXPECT_EQ(topRunCubes, 5);
    int allCubes = 0;
    for (const QString &row : ui::Brand::nameGrid())
        allCubes += int(row.count(u'*'));
    EXPECT_EQ(faces(name.front), allCubes);
    EXPECT_EQ(faces(name.top), allCubes);
    EXPECT_EQ(faces(name.side), allCubes - 4);

    // The initial's cubes: (0,3), (0,4), (1,4); the one under another shows no top.
    const ui::VoxelPaths initial = ui::Brand::initialPaths(QRectF(0, 0, 53.15, 60));
    EXPECT_EQ(faces(initial.front), 3);
    EXPECT_EQ(faces(initial.top), 2);
    // (1,4) stands to the right of (0,4) and hides its side, so two sides of three remain.
    EXPECT_EQ(faces(initial.side), 2);
}

} // namespace
