/*
 * Checks the profile banner in two steps, first the plain geometry and colours and then the
 * painted result. The pattern functions turn a size into lines or dots, and the gradient function
 * turns a banner, an accent, a base colour and a light flag into colour stops; these are compared
 * as values, with no painter needed. The last test paints one banner into an image and reads its
 * top and bottom pixels.
 */
#include "screens/me/profile_banner_backdrop.h"
#include "screens/me/profile_banner_geometry.h"

#include "screens/me/avatar_geometry.h"
#include "ui/theme_scope.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace me;

QList<double> xs(const QList<QLineF> &lines)
{
    QList<double> result;
    for (const QLineF &line : lines)
        result.append(line.x1());
    return result;
}

TEST(BannerPatterns, GridOn100By60)
{
    // Lines are 24 apart and each third one is major, so 72 is major again while 96 is minor.
    // Verticals come before horizontals in both lists, and the comparison depends on that order.
    const BannerGrid grid = bannerGrid(QSizeF(100, 60));
    // Verticals at 0, 24, 48, 72, 96 (major 0 and 72), horizontals at 0, 24, 48 (major 0).
    EXPECT_EQ(grid.major,
        (QList<QLineF> { QLineF(0, 0, 0, 60), QLineF(72, 0, 72, 60), QLineF(0, 0, 100, 0) }));
    EXPECT_EQ(grid.minor,
        (QList<QLineF> { QLineF(24, 0, 24, 60), QLineF(48, 0, 48, 60), QLineF(96, 0, 96, 60),
            QLineF(0, 24, 100, 24), QLineF(0, 48, 100, 48) }));
}

TEST(BannerPatterns, DotsOn100By60FadeRowByRow)
{
    // Dots are 18 apart from 10 on. The next row, at 46, would pass the limit of 43.2, and the
    // next column, at 100, would lie on the edge. The fade is about 0.78 in the first row and 0.38
    // in the second.
    const QList<BannerDot> dots = bannerDots(QSizeF(100, 60));
    ASSERT_EQ(dots.size(), 10); // rows at 10 and 28 (43.2 is the limit), five dots each
    const QList<double> columns { 10, 28, 46, 64, 82 };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(dots[i].rect, QRectF(columns[i % 5], i < 5 ? 10 : 28, 3, 3));
        EXPECT_NEAR(dots[i].fade, i < 5 ? 1 - 10.0 / 45 : 1 - 28.0 / 45, 1e-12);
    }
    EXPECT_TRUE(bannerDots(QSizeF(100, 13)).isEmpty()); // 0.72 × 13 = 9.36
    EXPECT_TRUE(bannerDots(QSizeF(10, 60)).isEmpty());
}

TEST(BannerPatterns, StripesOn100By60)
{
    // Stripes start 20 apart from -60 to 140, which makes 11, and each moves right by the full
    // height of 60 on its way down. Starting left of the banner fills the lower left corner.
    const QList<QLineF> stripes = bannerStripes(QSizeF(100, 60));
    ASSERT_EQ(stripes.size(), 11);
    EXPECT_EQ(stripes.constFirst(), QLineF(-60, 0, 0, 60));
    EXPECT_EQ(stripes.constLast(), QLineF(140, 0, 200, 60));
    EXPECT_EQ(xs(stripes)[1], -40);
    EXPECT_TRUE(bannerStripes(QSizeF(0, 0)).isEmpty());
}

TEST(BannerFill, TonesChangeOpacityAndAccentButNotTheFixedColours)
{
    const QColor base(250, 250, 250);
    const QColor lightAccent = tintAccent(core::Tint::mint, ui::Tone::light);
    const QColor darkAccent = tintAccent(core::Tint::mint, ui::Tone::dark);
    EXPECT_NE(lightAccent, darkAccent);

    const BannerGradient wash = bannerGradient(core::ProfileBanner::wash, lightAccent, base, true);
    ASSERT_EQ(wash.stops.size(), 2);
    EXPECT_NEAR(wash.stops[0].alphaF(), 0.17, 0.005);
    EXPECT_EQ(wash.stops[1], base);
    EXPECT_FALSE(wash.diagonal);
    EXPECT_NEAR(
        bannerGradient(core::ProfileBanner::wash, darkAccent, base, false).stops[0].alphaF(), 0.24,
        0.005);
    EXPECT_TRUE(bannerGradient(core::ProfileBanner::dots, lightAccent, base, true).diagonal);

    const BannerGradient sunsetLight
        = bannerGradient(core::ProfileBanner::sunset, lightAccent, base, true);
    const BannerGradient sunsetDark
        = bannerGradient(core::ProfileBanner::sunset, darkAccent, base, false);
    ASSERT_EQ(sunsetLight.stops.size(), 3);
    EXPECT_TRUE(sunsetLight.diagonal);
    // rgb() leaves the alpha out, so the fixed colour and the opacity that changes with the tone
    // are checked apart.
    EXPECT_EQ(sunsetLight.stops[0].rgb(), QColor(255, 139, 61).rgb());
    EXPECT_EQ(sunsetDark.stops[0].rgb(), QColor(255, 139, 61).rgb());
    EXPECT_NEAR(sunsetLight.stops[0].alphaF(), 0.24, 0.005);
    EXPECT_NEAR(sunsetDark.stops[0].alphaF(), 0.34, 0.005);
    const BannerGradient aurora
        = bannerGradient(core::ProfileBanner::aurora, lightAccent, base, false);
    EXPECT_EQ(aurora.stops[1].rgb(), QColor(14, 156, 120).rgb());
    EXPECT_NEAR(aurora.stops[1].alphaF(), 0.26, 0.005);
}

// The wash fades from the tinted top to the plain surface at the bottom.
TEST(BannerBackdrop, WashFadesIntoTheSurface)
{
    // The theme's tint is graphite and the banner's is rose, since the banner is painted with a
    // tint of its own.
    const ui::Theme theme(core::BoardStyle::clean, ui::Tone::light, core::Tint::graphite);
    QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ProfileBannerBackdrop::paint(
        painter, QRectF(0, 0, 120, 100), core::ProfileBanner::wash, core::Tint::rose, theme);
    painter.end();
    EXPECT_EQ(image.pixelColor(60, 99).rgb(), theme.palette.surface.rgb());
    EXPECT_NE(image.pixelColor(60, 0).rgb(), theme.palette.surface.rgb());
}

} // namespace
