#include "screens/play/blur.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using screens::play::blurred;

// An opaque black left half beside a clear right half, 64 × 9 pixels.
QImage halfCovered()
{
    QImage image(64, 9, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < 32; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    return image;
}

int alphaAt(const QImage &image, int x)
{
    return qAlpha(image.pixel(x, 4));
}

struct RadiusCase
{
    const char *name;
    int radius;
};

void PrintTo(const RadiusCase &row, std::ostream *out)
{
    *out << row.name;
}

class BlurReach : public testing::TestWithParam<RadiusCase>
{
};

TEST_P(BlurReach, SpreadsAnEdgeExactlyRadiusPixelsEachWay)
{
    const int radius = GetParam().radius;
    const QImage image = blurred(halfCovered(), radius);
    constexpr int edge = 32; // the first clear column
    EXPECT_GT(alphaAt(image, edge + radius - 1), 0);
    EXPECT_EQ(alphaAt(image, edge + radius), 0) << "nothing past the radius";
    EXPECT_LT(alphaAt(image, edge - radius), 255);
    EXPECT_EQ(alphaAt(image, edge - radius - 1), 255) << "solid before the radius";
    for (int x = edge - radius; x < edge + radius; ++x)
        EXPECT_GE(alphaAt(image, x), alphaAt(image, x + 1)) << "graded at " << x;
}

INSTANTIATE_TEST_SUITE_P(Blur, BlurReach,
    testing::Values(RadiusCase { "One", 1 }, RadiusCase { "Two", 2 }, RadiusCase { "Four", 4 },
        RadiusCase { "Eight", 8 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Blur, NoRadiusGivesTheImageBack)
{
    const QImage image = halfCovered();
    EXPECT_EQ(blurred(image, 0), image);
    EXPECT_TRUE(blurred(QImage(), 8).isNull());
}

} // namespace
