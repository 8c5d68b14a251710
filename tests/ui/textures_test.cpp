#include "ui/textures.h"

#include <gtest/gtest.h>

namespace {

using ui::PaperGrain;

TEST(PaperGrain, CountsFollowTheArea)
{
    const PaperGrain large = PaperGrain::make(QSizeF(300, 200), false);
    EXPECT_EQ(large.specks.size(), 666);
    EXPECT_EQ(large.fibres.size(), 11);
    EXPECT_TRUE(PaperGrain::make(QSizeF(9, 9), false).specks.isEmpty());
    const PaperGrain small = PaperGrain::make(QSizeF(59, 90), false);
    EXPECT_EQ(small.specks.size(), 59);
    EXPECT_TRUE(small.fibres.isEmpty());
}

TEST(PaperGrain, SameSizeGivesTheSameGrain)
{
    const PaperGrain a = PaperGrain::make(QSizeF(120, 80), true);
    const PaperGrain b = PaperGrain::make(QSizeF(120, 80), true);
    ASSERT_EQ(a.specks.size(), b.specks.size());
    for (qsizetype i = 0; i < a.specks.size(); ++i) {
        EXPECT_EQ(a.specks[i].bounds, b.specks[i].bounds);
        EXPECT_EQ(a.specks[i].opacity, b.specks[i].opacity);
    }
    EXPECT_EQ(a.fibres, b.fibres);
    // The first draw of the fixed seed.
    EXPECT_NEAR(a.specks[0].bounds.x() / 120, 0.17545975, 1e-8);
}

TEST(PaperGrain, DarkSpecksAreFaintWhite)
{
    const PaperGrain grain = PaperGrain::make(QSizeF(200, 200), true);
    EXPECT_EQ(grain.color, QColor(Qt::white));
    for (const auto &speck : grain.specks) {
        EXPECT_GE(speck.opacity, 0.01);
        EXPECT_LT(speck.opacity, 0.035);
        EXPECT_GE(speck.bounds.width(), 0.35);
        EXPECT_LT(speck.bounds.width(), 1.25);
    }
}

TEST(GraphPaper, LinesEveryEightPointsWhileInside)
{
    const auto verticals = [](QSizeF size) {
        QList<double> xs;
        for (const QLineF &line : ui::graphPaperLines(size))
            if (line.x1() == line.x2())
                xs.append(line.x1());
        return xs;
    };
    EXPECT_EQ(verticals(QSizeF(16, 4)), (QList<double> { 0, 8, 16 }));
    EXPECT_EQ(verticals(QSizeF(15.9, 4)), (QList<double> { 0, 8 }));
}

} // namespace
