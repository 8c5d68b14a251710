/*
 * Pins down the colour arithmetic: building a colour from a hex number and an opacity, mixing two
 * colours, and the luminance and contrast behind the choice of a legible ink. Plain tests check
 * single results against worked values, while the parameterized one runs a list of backgrounds
 * through the contrast and then the choice. The small tolerances leave room for QColor's rounding
 * to 16-bit channels.
 */
#include "ui/color.h"

#include <gtest/gtest.h>

namespace {

using ui::colorFromHex;

TEST(Color, HexIgnoresTheTopByteAndKeepsOpacity)
{
    const QColor color = colorFromHex(0xAB123456, 0.5);
    EXPECT_EQ(color.rgb() & 0xFFFFFF, 0x123456u);
    EXPECT_NEAR(color.alphaF(), 0.5, 1e-4);
    EXPECT_EQ(colorFromHex(0xFF123456), colorFromHex(0x123456));
}

TEST(Color, MixInterpolatesEncodedComponentsAndOpacity)
{
    // A quarter of the way from opaque red to fully transparent blue: red 0.75, blue 0.25, opacity
    // 0.75. The channels are not weighted by opacity, or the transparent blue would add nothing.
    const QColor mixed = ui::mix(colorFromHex(0xFF0000), colorFromHex(0x0000FF, 0.0), 0.25);
    EXPECT_NEAR(mixed.redF(), 0.75, 1e-4);
    EXPECT_NEAR(mixed.blueF(), 0.25, 1e-4);
    EXPECT_NEAR(mixed.alphaF(), 0.75, 1e-4);
    // Opaque with opaque stays opaque.
    EXPECT_NEAR(ui::mix(colorFromHex(0x336699), Qt::black, 0.4).alphaF(), 1.0, 1e-6);
}

TEST(Color, MixByZeroOrLessIsTheColourItself)
{
    const QColor color = colorFromHex(0x336699, 0.3);
    EXPECT_EQ(ui::mix(color, Qt::white, 0), color);
    EXPECT_EQ(ui::mix(color, Qt::white, -0.5), color);
}

TEST(Color, LuminanceAndContrastFollowTheStandardCurve)
{
    EXPECT_NEAR(ui::relativeLuminance(Qt::white), 1.0, 1e-9);
    EXPECT_NEAR(ui::relativeLuminance(Qt::black), 0.0, 1e-9);
    EXPECT_NEAR(ui::relativeLuminance(colorFromHex(0x808080)), 0.2158605, 1e-6);
    // (1.0 + 0.05) / (0.0 + 0.05) = 21, whichever colour is given first.
    EXPECT_NEAR(ui::contrast(Qt::white, Qt::black), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ui::contrast(colorFromHex(0x6A55D6), colorFromHex(0x6A55D6)), 1.0, 1e-9);
}

struct InkCase
{
    const char *name;
    std::uint32_t background;
    double withWhite; // the contrast the rule decides on
    bool white;
};

class LegibleInk : public testing::TestWithParam<InkCase>
{
};

TEST_P(LegibleInk, PicksWhiteOrTheDarkInkByContrast)
{
    const InkCase &c = GetParam();
    const QColor background = colorFromHex(c.background);
    const QColor dark = colorFromHex(0x0B0B0C);
    EXPECT_NEAR(ui::contrast(background, Qt::white), c.withWhite, 0.01);
    EXPECT_EQ(ui::legibleInk(background, dark), c.white ? QColor(Qt::white) : dark);
}

// The choice switches between 4.27, which gets the dark ink, and 4.61, which gets white.
INSTANTIATE_TEST_SUITE_P(Cases, LegibleInk,
    testing::Values(InkCase { "errorLight", 0xD63C35, 4.61, true },
        InkCase { "oceanLight", 0x1F7AE0, 4.27, false },
        InkCase { "irisLight", 0x6A55D6, 5.41, true },
        InkCase { "graphiteLight", 0x55555C, 7.39, true }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
