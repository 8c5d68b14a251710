/*
 * Tests the blur from two sides. A hard black edge is blurred at small radii and its alpha is read
 * column by column, which shows how far the spread goes. Random pixels are then blurred both by
 * the code under test and by a slow reference in this file, and the two results must agree byte
 * for byte, so a change to the rounding or the order of passes in one must be made in the other.
 */
#include "screens/play/blur.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace {

using screens::play::blurred;

// An opaque black left half beside a clear right half, 64 × 9 pixels.
QImage halfCovered()
{
    QImage image(64, 9, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with uninitialised pixels, so the clear half must be filled
    // before the black one is drawn.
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
    // At radius 8 the plain passes use half-widths 2, 3 and 3: column 33 gets 255 / 5 = 51, column
    // 36 gets 51 / 7 ≈ 7, and column 39 gets 7 / 7 = 1. The outermost trace is that faint, so a
    // larger radius could round it away to 0.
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

// The box passes done the plain way: three down the columns, then three across the rows, each
// pixel the rounded average of its window, samples past an edge repeating the edge pixel.
QImage slowlyBlurred(QImage image, int radius)
{
    for (bool across : { false, true }) {
        for (int pass = 0; pass < 3; ++pass) {
            // The three half-widths add up to the radius: 8 gives 2, 3, 3 and 1 gives 0, 0, 1. A
            // half-width of 0 would only copy the image.
            const int box = (radius + pass) / 3;
            if (box == 0)
                continue;
            const int window = 2 * box + 1;
            // The pass writes to a copy because later windows still need the unblurred samples of
            // this pass.
            QImage next = image;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    for (int c = 0; c < 4; ++c) {
                        int sum = 0;
                        for (int i = -box; i <= box; ++i) {
                            const int sx = across ? std::clamp(x + i, 0, image.width() - 1) : x;
                            const int sy = across ? y : std::clamp(y + i, 0, image.height() - 1);
                            sum += image.constScanLine(sy)[4 * sx + c];
                        }
                        // Adding half a window before dividing rounds to the nearest: a sum of 5
                        // over 3 samples gives 13 / 6 = 2.
                        next.scanLine(y)[4 * x + c] = uchar((2 * sum + window) / (2 * window));
                    }
                }
            }
            image = next;
        }
    }
    return image;
}

class BlurMatches : public testing::TestWithParam<RadiusCase>
{
};

// Every byte as the plain passes give it, in the narrow arithmetic of small windows and the wide
// one of windows past 207 samples.
TEST_P(BlurMatches, ThePlainBoxPasses)
{
    std::mt19937 random(7);
    QImage image(37, 23, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = int(random() % 256);
            // Premultiplied colour must not exceed its alpha, hence the modulo by alpha + 1, which
            // also leaves 0 for a clear pixel.
            image.setPixel(x, y,
                qRgba(int(random() % std::uint32_t(alpha + 1)),
                    int(random() % std::uint32_t(alpha + 1)),
                    int(random() % std::uint32_t(alpha + 1)), alpha));
        }
    }
    const QImage fast = blurred(image, GetParam().radius);
    const QImage plain = slowlyBlurred(image, GetParam().radius);
    ASSERT_EQ(fast.size(), plain.size());
    for (int y = 0; y < image.height(); ++y)
        ASSERT_TRUE(std::equal(fast.constScanLine(y), fast.constScanLine(y) + 4 * image.width(),
            plain.constScanLine(y)))
            << "row " << y;
}

// Radius 308 has half-widths 102, 103, 103, so its widest window is 207 samples; 311 reaches 104
// and so 209.
INSTANTIATE_TEST_SUITE_P(Blur, BlurMatches,
    testing::Values(RadiusCase { "One", 1 }, RadiusCase { "Five", 5 },
        RadiusCase { "Eight", 8 }, RadiusCase { "Widest32Bit", 308 },
        RadiusCase { "Past32Bit", 311 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Blur, NoRadiusGivesTheImageBack)
{
    const QImage image = halfCovered();
    EXPECT_EQ(blurred(image, 0), image);
    EXPECT_TRUE(blurred(QImage(), 8).isNull());
}

} // namespace
