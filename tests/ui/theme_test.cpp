/*
 * Checks the colours, measures and fonts that a Theme derives from a board style, a tone and a
 * tint. Neutral colours and tint colours run as parameterised suites over tables of hex values,
 * and the remaining tests build single themes and check individual fields. Hex expectations go
 * through sameColor, which allows for rounding, while colours derived by mixing are rebuilt with
 * ui::mix and compared exactly. The tests share no mutable state, so they can run in any order.
 */
#include "ui/color.h"
#include "ui/theme.h"

#include <gtest/gtest.h>

namespace {

using core::BoardStyle;
using core::Tint;
using ui::Theme;
using ui::Tone;

// Colours are compared by their 8-bit channels, after any mixing.
::testing::AssertionResult sameColor(const QColor &actual, std::uint32_t rgb, double opacity = 1.0)
{
    // The expected value takes the same hex and opacity route for every caller, so the tables can
    // hold plain 0xRRGGBB numbers.
    const QColor expected = ui::colorFromHex(rgb, opacity);
    // Rounding matters: a channel of 242 may read back as slightly less than 242/255, and
    // truncation would turn it into 241.
    const auto byte = [](float value) { return int(std::lround(value * 255)); };
    // Alpha is compared more finely than the colour channels. One 8-bit step is about 0.0039, so
    // the 0.001 tolerance absorbs storage rounding but still separates nearby opacities.
    if (byte(actual.redF()) == byte(expected.redF())
        && byte(actual.greenF()) == byte(expected.greenF())
        && byte(actual.blueF()) == byte(expected.blueF())
        && std::abs(actual.alphaF() - expected.alphaF()) < 1e-3)
        return ::testing::AssertionSuccess();
    // The names printed here have 8 bits per channel, so two colours that differ only by a small
    // alpha error can look identical in the message.
    return ::testing::AssertionFailure() << actual.name(QColor::HexArgb).toStdString() << " is not "
                                         << expected.name(QColor::HexArgb).toStdString();
}

struct NeutralCase
{
    // Becomes the suffix of the generated test name, so it must be unique within the table and use
    // only letters, digits and underscores.
    const char *name;
    BoardStyle style;
    Tone tone;
    // Rows fill these by position and all seven share one type, so swapped values still compile
    // and only show up as failed comparisons.
    std::uint32_t background, surface, ink, inkSoft, boxRule, givenFill, cellFill;
};

class Neutrals : public testing::TestWithParam<NeutralCase>
{
};

TEST_P(Neutrals, ComeFromStyleAndToneWhateverTheTint)
{
    const NeutralCase &c = GetParam();
    // Repeating each row for every tint is what proves independence: a neutral that picked up some
    // of the accent would fail for at least one tint.
    for (const Tint tint : Tint::allCases()) {
        const ui::Palette p = Theme(c.style, c.tone, tint).palette;
        EXPECT_TRUE(sameColor(p.background, c.background));
        EXPECT_TRUE(sameColor(p.surface, c.surface));
        EXPECT_TRUE(sameColor(p.ink, c.ink));
        // Given digits share the main ink and notes share the soft ink, so neither has a column of
        // its own.
        EXPECT_TRUE(sameColor(p.givenInk, c.ink));
        EXPECT_TRUE(sameColor(p.noteInk, c.inkSoft));
        EXPECT_TRUE(sameColor(p.boxRule, c.boxRule));
        EXPECT_TRUE(sameColor(p.givenFill, c.givenFill));
        EXPECT_TRUE(sameColor(p.cellFill, c.cellFill));
    }
}

// One row for each pairing of three styles with three tones. Clean and book use the same fill for
// given and other cells, while pixel tells them apart, as in pixelLight with 0xE4E0EE against
// 0xF6F4FA.
INSTANTIATE_TEST_SUITE_P(StyleTone, Neutrals,
    testing::Values(NeutralCase { "cleanLight", BoardStyle::clean, Tone::light, 0xF2F2F6, 0xFFFFFF,
                        0x111114, 0x6C6C72, 0x2A2A2E, 0xFFFFFF, 0xFFFFFF },
        NeutralCase { "cleanDark", BoardStyle::clean, Tone::dark, 0x000000, 0x161618, 0xF4F4F6,
            0x97979E, 0xC9C9CF, 0x0C0C0D, 0x0C0C0D },
        NeutralCase { "cleanNight", BoardStyle::clean, Tone::night, 0x000000, 0x0C0C0B, 0x9E978D,
            0x5F5A54, 0x56524D, 0x050505, 0x050505 },
        NeutralCase { "bookLight", BoardStyle::book, Tone::light, 0xEDE6D9, 0xF7F2E8, 0x26221E,
            0x786F64, 0x26221E, 0xF6F1E6, 0xF6F1E6 },
        NeutralCase { "bookDark", BoardStyle::book, Tone::dark, 0x15120E, 0x201B16, 0xE2D7C3,
            0x938774, 0xC7BAA2, 0x1C1813, 0x1C1813 },
        NeutralCase { "bookNight", BoardStyle::book, Tone::night, 0x0B0906, 0x12100C, 0x9C9282,
            0x5E574C, 0x5E574C, 0x100E0B, 0x100E0B },
        NeutralCase { "pixelLight", BoardStyle::pixel, Tone::light, 0xE9E6F1, 0xF6F4FA, 0x1F1B2E,
            0x6A6480, 0x1F1B2E, 0xE4E0EE, 0xF6F4FA },
        NeutralCase { "pixelDark", BoardStyle::pixel, Tone::dark, 0x15131E, 0x1F1C2D, 0xEDE6F2,
            0x9B93AB, 0xC9BED8, 0x231F35, 0x181628 },
        NeutralCase { "pixelNight", BoardStyle::pixel, Tone::night, 0x08070C, 0x100E17, 0x9A93A6,
            0x5C566B, 0x5C566B, 0x110F1A, 0x0B0A12 }),
    [](const auto &info) { return std::string(info.param.name); });

struct TintCase
{
    const char *name;
    Tint tint;
    // There are no night columns because the night values are computed from the dark ones in the
    // test.
    std::uint32_t accentLight, accentDark, inkLight, inkDark;
    // The two flags are independent: coral takes dark ink in light and white at night, graphite
    // the reverse, and iris takes white in both.
    bool whiteOnLightAccent; // accentInk in the light tone
    bool whiteOnNightAccent; // accentInk in the night tone
};

class Tints : public testing::TestWithParam<TintCase>
{
};

TEST_P(Tints, GiveAccentUserInkAndLegibleAccentInk)
{
    const TintCase &c = GetParam();
    const ui::Palette light = Theme(BoardStyle::clean, Tone::light, c.tint).palette;
    const ui::Palette dark = Theme(BoardStyle::clean, Tone::dark, c.tint).palette;
    // Night has to be compared with the dark palette of the same style and tint, since its accent
    // and user ink derive from there.
    const ui::Palette night = Theme(BoardStyle::clean, Tone::night, c.tint).palette;
    EXPECT_TRUE(sameColor(light.accent, c.accentLight));
    EXPECT_TRUE(sameColor(dark.accent, c.accentDark));
    EXPECT_TRUE(sameColor(light.userInk, c.inkLight));
    EXPECT_TRUE(sameColor(dark.userInk, c.inkDark));
    // Night darkens the dark values towards black.
    EXPECT_EQ(night.accent, ui::mix(dark.accent, Qt::black, 0.32));
    // User ink is mixed with a larger weight than the accent, 0.38 against 0.32, so the two cannot
    // share one night constant. The comparison is exact, so the theme must mix from the same
    // unrounded dark colour.
    EXPECT_EQ(night.userInk, ui::mix(dark.userInk, Qt::black, 0.38));
    const QColor darkInk = ui::colorFromHex(0x0B0B0C);
    EXPECT_EQ(light.accentInk, c.whiteOnLightAccent ? QColor(Qt::white) : darkInk);
    EXPECT_EQ(night.accentInk, c.whiteOnNightAccent ? QColor(Qt::white) : darkInk);
    // The book style writes in its own blue whatever the tint.
    EXPECT_TRUE(sameColor(Theme(BoardStyle::book, Tone::light, c.tint).palette.userInk, 0x24468A));
    EXPECT_TRUE(sameColor(Theme(BoardStyle::book, Tone::dark, c.tint).palette.userInk, 0x93AEDB));
}

// Tangerine, amber and graphite share one pair of user inks, 0x2465C9 and 0x76AEFF; the other
// tints have their own.
INSTANTIATE_TEST_SUITE_P(All, Tints,
    testing::Values(TintCase { "tangerine", Tint::tangerine, 0xF0782A, 0xFF9B48, 0x2465C9, 0x76AEFF,
                        false, false },
        TintCase { "amber", Tint::amber, 0xD99400, 0xF5BE38, 0x2465C9, 0x76AEFF, false, false },
        TintCase { "coral", Tint::coral, 0xE04F3E, 0xFF7B6B, 0x9C2F3A, 0xFFA29A, false, true },
        TintCase { "rose", Tint::rose, 0xE0457B, 0xFF6F9F, 0x9C2F66, 0xFF9FC4, false, true },
        TintCase { "iris", Tint::iris, 0x6A55D6, 0x9D8BFF, 0x4E3BB0, 0xB9ACFF, true, true },
        TintCase { "ocean", Tint::ocean, 0x1F7AE0, 0x4AA3FF, 0x1A56A8, 0x8CC4FF, false, true },
        TintCase { "mint", Tint::mint, 0x0E9C78, 0x33D3A5, 0x0B6F78, 0x6FE0D0, false, false },
        TintCase {
            "graphite", Tint::graphite, 0x55555C, 0xB4B4BC, 0x2465C9, 0x76AEFF, true, false }),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Theme, OutsideAHostIsCleanDarkTangerine)
{
    const Theme &theme = Theme::fallback();
    EXPECT_EQ(theme.style, BoardStyle::clean);
    EXPECT_EQ(theme.tone, Tone::dark);
    EXPECT_EQ(theme.tint, Tint::tangerine);
    // These three values repeat the cleanDark row and the dark columns of the tangerine row, so a
    // change to either table row has to be made here too.
    EXPECT_TRUE(sameColor(theme.palette.background, 0x000000));
    EXPECT_TRUE(sameColor(theme.palette.accent, 0xFF9B48));
    EXPECT_TRUE(sameColor(theme.palette.userInk, 0x76AEFF));
}

TEST(Theme, ErrorColoursPerTone)
{
    const QColor darkInk = ui::colorFromHex(0x0B0B0C);
    const ui::Palette light = Theme(BoardStyle::clean, Tone::light, Tint::ocean).palette;
    const ui::Palette dark = Theme(BoardStyle::clean, Tone::dark, Tint::ocean).palette;
    const ui::Palette night = Theme(BoardStyle::clean, Tone::night, Tint::ocean).palette;
    EXPECT_TRUE(sameColor(light.error, 0xD63C35));
    EXPECT_TRUE(sameColor(dark.error, 0xFF6A5C));
    // The error colour has its own night weight, 0.35, and starts from the dark tone's 0xFF6A5C.
    EXPECT_EQ(night.error, ui::mix(ui::colorFromHex(0xFF6A5C), Qt::black, 0.35));
    EXPECT_EQ(light.errorInk, QColor(Qt::white));
    // The ink on the error colour does not simply follow light or dark: dark takes the near-black
    // ink, while light and night both take white.
    EXPECT_EQ(dark.errorInk, darkInk);
    EXPECT_EQ(night.errorInk, QColor(Qt::white));
    // The wash keeps the unmixed base, also at night.
    EXPECT_TRUE(sameColor(light.errorWash, 0xD63C35, 0.12));
    // The night wash differs from the light one in opacity as well, 0.18 against 0.12.
    EXPECT_TRUE(sameColor(night.errorWash, 0xFF6A5C, 0.18));
}

TEST(Theme, WashesTakeTheAccentAfterTheNightMix)
{
    const ui::Palette light = Theme(BoardStyle::clean, Tone::light, Tint::rose).palette;
    const ui::Palette dark = Theme(BoardStyle::clean, Tone::dark, Tint::rose).palette;
    const ui::Palette night = Theme(BoardStyle::clean, Tone::night, Tint::rose).palette;
    EXPECT_TRUE(sameColor(light.houseWash, 0xE0457B, 0.075));
    EXPECT_TRUE(sameColor(light.sameWash, 0xE0457B, 0.20));
    EXPECT_TRUE(sameColor(dark.houseWash, 0xFF6F9F, 0.10));
    EXPECT_TRUE(sameColor(dark.sameWash, 0xFF6F9F, 0.26));
    // The expected wash is the already mixed night accent with only its alpha replaced, unlike the
    // error wash, which starts from the unmixed base.
    QColor nightAccent = night.accent;
    nightAccent.setAlphaF(0.26f);
    EXPECT_EQ(night.sameWash, nightAccent);
    // Both washes have opacity 0.26, so the lower luminance must come from the darkened accent.
    EXPECT_LT(ui::relativeLuminance(night.sameWash), ui::relativeLuminance(dark.sameWash));
}

TEST(Theme, StyleSetsTextureRadiusAndRules)
{
    const Theme clean(BoardStyle::clean, Tone::light, Tint::tangerine);
    const Theme book(BoardStyle::book, Tone::light, Tint::tangerine);
    const Theme pixel(BoardStyle::pixel, Tone::light, Tint::tangerine);
    EXPECT_EQ(clean.texture, ui::Texture::none);
    EXPECT_EQ(book.texture, ui::Texture::paper);
    EXPECT_EQ(pixel.texture, ui::Texture::graph);
    EXPECT_EQ(clean.cornerRadius, 12);
    EXPECT_EQ(book.cornerRadius, 8);
    EXPECT_EQ(pixel.cornerRadius, 2);
    // Exact comparison works for these widths because 0.75 and 1.0 have exact binary
    // representations.
    EXPECT_EQ(clean.ruleWidth, 0.75);
    EXPECT_EQ(book.boxRuleWidth, 2);
    EXPECT_EQ(pixel.ruleWidth, 1.0);
    EXPECT_EQ(pixel.boxRuleWidth, 3);
    // A theme that has not been through scaled() has scale 1.0, the same as TextSize::large.
    EXPECT_EQ(clean.textScale, 1.0);
    EXPECT_TRUE(pixel.isPixel());
    EXPECT_FALSE(clean.isDark());
    // Night counts as dark both here and in the colour scheme, which matters to code that only
    // distinguishes two schemes.
    EXPECT_TRUE(Theme(BoardStyle::clean, Tone::night, Tint::mint).isDark());
    EXPECT_EQ(
        Theme(BoardStyle::clean, Tone::night, Tint::mint).colorScheme(), ui::ColorScheme::dark);
}

TEST(Theme, TextScaleFollowsTheTextSize)
{
    using ui::TextSize;
    // Large is the neutral point at 1.0. Growth stops at 1.40 from accessibility2 on, so larger
    // sizes must not exceed it.
    const std::pair<TextSize, double> table[] = {
        { TextSize::extraSmall, 0.88 },
        { TextSize::small, 0.94 },
        { TextSize::medium, 0.97 },
        { TextSize::large, 1.0 },
        { TextSize::extraLarge, 1.08 },
        { TextSize::extraExtraLarge, 1.16 },
        { TextSize::extraExtraExtraLarge, 1.24 },
        { TextSize::accessibility1, 1.32 },
        { TextSize::accessibility2, 1.40 },
        { TextSize::accessibility3, 1.40 },
        { TextSize::accessibility5, 1.40 },
    };
    // The size is appended as a number so that a failure identifies its row.
    for (const auto &[size, scale] : table)
        EXPECT_DOUBLE_EQ(Theme::textScaleFor(size), scale) << int(size);
    const Theme scaled = Theme::fallback().scaled(TextSize::extraExtraLarge);
    EXPECT_DOUBLE_EQ(scaled.textScale, 1.16);
    // Scaling must leave the colours alone.
    EXPECT_EQ(scaled.palette.accent, Theme::fallback().palette.accent);
}

TEST(Theme, FontsScaleBodyFullyAndTitlesByHalf)
{
    // Accessibility2 gives scale 1.4, so body text grows by 40 percent and titles by half of that,
    // 1 + 0.4 / 2 = 1.2. In points, uiFont(10) is 10.5 and titleFont(20) is 18.
    Theme theme = Theme(BoardStyle::clean, Tone::light, Tint::tangerine)
                      .scaled(ui::TextSize::accessibility2);
    // Points are logical pixels: Qt's point size is three quarters of them.
    EXPECT_NEAR(theme.uiFont(10).pointSizeF(), 10 * 1.4 * 0.75, 1e-9);
    EXPECT_NEAR(theme.titleFont(20).pointSizeF(), 20 * 1.2 * 0.75, 1e-9);
    EXPECT_EQ(theme.titleFont(20).weight(), QFont::Bold);
    // Changing the style on the existing object is enough because the fonts are worked out from it
    // on each call. Pixel then shrinks body by 0.92 and titles by 0.82, giving 9.66 and 14.76
    // points.
    theme.style = BoardStyle::pixel;
    EXPECT_NEAR(theme.uiFont(10).pointSizeF(), 10 * 1.4 * 0.92 * 0.75, 1e-9);
    EXPECT_NEAR(theme.titleFont(20).pointSizeF(), 20 * 1.2 * 0.82 * 0.75, 1e-9);
    EXPECT_EQ(theme.uiFont(10).styleHint(), QFont::Monospace);
}

TEST(Theme, VoxelFacesPerTint)
{
    // Voxel faces depend on the tint alone, with no tone, and are separate from the accents:
    // mint's front is 0x1DB88E, while its accents are 0x0E9C78 and 0x33D3A5.
    const ui::VoxelColors mint = ui::voxelColors(Tint::mint);
    EXPECT_TRUE(sameColor(mint.front, 0x1DB88E));
    EXPECT_TRUE(sameColor(mint.top, 0x8FEBD0));
    EXPECT_TRUE(sameColor(mint.side, 0x0B6F5A));
    EXPECT_TRUE(sameColor(ui::voxelColors(Tint::tangerine).front, 0xF58A35));
    EXPECT_TRUE(sameColor(ui::voxelColors(Tint::graphite).side, 0x4A4A52));
}

} // namespace
