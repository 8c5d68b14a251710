/*
 * Turns a style, tone and tint into the colours, measures and fonts that views draw with. The
 * tables hold fixed colours by enum value, so a row's place must match its enumerator. The
 * constructor reads them once, derives the washes and remaining inks, and keeps the results in
 * plain members, while fonts are built on each call from the current text scale. That scale starts
 * at 1 and scaled() sets it on a copy, so colours do not depend on it.
 */
#include "ui/theme.h"

#include "ui/color.h"
#include "ui/digit_face.h"
#include "ui/fonts.h"

namespace ui {

namespace {

using core::BoardStyle;
using core::Tint;

// Colours that depend only on style and tone, in palette order:
// background, surface, surfaceHigh, ink, inkSoft, inkFaint, hairline, rule, boxRule, givenFill,
// cellFill.
using Neutrals = std::array<std::uint32_t, 11>;

// [style][tone]
constexpr std::array<std::array<Neutrals, 3>, 3> neutralTable { {
    { {
        { 0xF2F2F6, 0xFFFFFF, 0xE8E8ED, 0x111114, 0x6C6C72, 0xAEAEB4, 0xDDDDE2, 0xD6D6DC, 0x2A2A2E,
            0xFFFFFF, 0xFFFFFF },
        { 0x000000, 0x161618, 0x232326, 0xF4F4F6, 0x97979E, 0x56565C, 0x2A2A2E, 0x262629, 0xC9C9CF,
            0x0C0C0D, 0x0C0C0D },
        { 0x000000, 0x0C0C0B, 0x141413, 0x9E978D, 0x5F5A54, 0x3A3734, 0x191817, 0x161514, 0x56524D,
            0x050505, 0x050505 },
    } },
    { {
        { 0xEDE6D9, 0xF7F2E8, 0xE4DBCB, 0x26221E, 0x786F64, 0xB1A797, 0xDAD1C2, 0xCEC4B4, 0x26221E,
            0xF6F1E6, 0xF6F1E6 },
        { 0x15120E, 0x201B16, 0x2A241D, 0xE2D7C3, 0x938774, 0x5C5446, 0x342D25, 0x302A22, 0xC7BAA2,
            0x1C1813, 0x1C1813 },
        { 0x0B0906, 0x12100C, 0x1A1712, 0x9C9282, 0x5E574C, 0x3B362F, 0x1D1A15, 0x1B1813, 0x5E574C,
            0x100E0B, 0x100E0B },
    } },
    { {
        { 0xE9E6F1, 0xF6F4FA, 0xDCD8E8, 0x1F1B2E, 0x6A6480, 0xA9A3BC, 0xCFCADD, 0xC9C3DA, 0x1F1B2E,
            0xE4E0EE, 0xF6F4FA },
        { 0x15131E, 0x1F1C2D, 0x2A2640, 0xEDE6F2, 0x9B93AB, 0x5D5771, 0x363149, 0x2D2940, 0xC9BED8,
            0x231F35, 0x181628 },
        { 0x08070C, 0x100E17, 0x17141F, 0x9A93A6, 0x5C566B, 0x38334A, 0x1C1928, 0x1A1725, 0x5C566B,
            0x110F1A, 0x0B0A12 },
    } },
} };

// Per tint: accent light, accent dark, user ink light, user ink dark.
constexpr std::array<std::array<std::uint32_t, 4>, 8> tintTable { {
    { 0xF0782A, 0xFF9B48, 0x2465C9, 0x76AEFF },
    { 0xD99400, 0xF5BE38, 0x2465C9, 0x76AEFF },
    { 0xE04F3E, 0xFF7B6B, 0x9C2F3A, 0xFFA29A },
    { 0xE0457B, 0xFF6F9F, 0x9C2F66, 0xFF9FC4 },
    { 0x6A55D6, 0x9D8BFF, 0x4E3BB0, 0xB9ACFF },
    { 0x1F7AE0, 0x4AA3FF, 0x1A56A8, 0x8CC4FF },
    { 0x0E9C78, 0x33D3A5, 0x0B6F78, 0x6FE0D0 },
    { 0x55555C, 0xB4B4BC, 0x2465C9, 0x76AEFF },
} };

// Per tint: front, top, side.
constexpr std::array<std::array<std::uint32_t, 3>, 8> voxelTable { {
    { 0xF58A35, 0xFFC089, 0xB8520F },
    { 0xE8A817, 0xFFE082, 0x9E6B00 },
    { 0xEA5B4A, 0xFFA397, 0xA62D21 },
    { 0xF0588C, 0xFFB0CB, 0x9C2F66 },
    { 0x7F6AF0, 0xC2B7FF, 0x4A37A8 },
    { 0x3B8EF0, 0x9CCBFF, 0x1A56A8 },
    { 0x1DB88E, 0x8FEBD0, 0x0B6F5A },
    { 0x8E8E96, 0xD0D0D6, 0x4A4A52 },
} };

// Indexed by TextSize: large, at index 3, gives 1.0, and growth stops at 1.40, which
// accessibility2 and the three sizes above it share.
constexpr std::array<double, 12> textScales { 0.88, 0.94, 0.97, 1.0, 1.08, 1.16, 1.24, 1.32, 1.40,
    1.40, 1.40, 1.40 };

const QColor darkInk = colorFromHex(0x0B0B0C);

// Reads by position, in the order listed above the tables, so a column added in the middle shifts
// each later index here.
void fillNeutrals(Palette &p, const Neutrals &n)
{
    p.background = colorFromHex(n[0]);
    p.surface = colorFromHex(n[1]);
    p.surfaceHigh = colorFromHex(n[2]);
    p.ink = colorFromHex(n[3]);
    p.inkSoft = colorFromHex(n[4]);
    p.inkFaint = colorFromHex(n[5]);
    p.hairline = colorFromHex(n[6]);
    p.rule = colorFromHex(n[7]);
    p.boxRule = colorFromHex(n[8]);
    p.givenFill = colorFromHex(n[9]);
    p.cellFill = colorFromHex(n[10]);
}

// Replaces the alpha the colour had rather than multiplying it; the argument is a copy, so the
// caller's colour stays as it was.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

} // namespace

// Tone plays no part here: a tint's marks have the same three colours in light, dark and night.
VoxelColors voxelColors(core::Tint tint)
{
    const auto &row = voxelTable[tint];
    return { colorFromHex(row[0]), colorFromHex(row[1]), colorFromHex(row[2]) };
}

// The neutrals go in first because givenInk and noteInk are copied from them further down.
Theme::Theme(core::BoardStyle style, Tone tone, core::Tint tint)
    : style(style)
    , tone(tone)
    , tint(tint)
{
    const bool light = tone == Tone::light;
    fillNeutrals(palette, neutralTable[style][int(tone)]);

    const auto &tints = tintTable[tint];
    // Night shares the dark column here and is dimmed afterwards.
    QColor accent = colorFromHex(light ? tints[0] : tints[1]);
    QColor userInk = colorFromHex(light ? tints[2] : tints[3]);
    // The book style has one user ink per tone whatever the tint. It is set before the night step
    // so that it is dimmed too.
    if (style == BoardStyle::book)
        userInk = colorFromHex(light ? 0x24468A : 0x93AEDB);
    if (tone == Tone::night) {
        accent = mix(accent, Qt::black, 0.32);
        userInk = mix(userInk, Qt::black, 0.38);
    }

    // The undimmed base is kept apart because errorWash is made from it, also at night, whereas
    // the accent's washes come from the dimmed accent.
    const QColor errorBase = colorFromHex(light ? 0xD63C35 : 0xFF6A5C);
    const QColor error = mix(errorBase, Qt::black, tone == Tone::night ? 0.35 : 0.0);

    palette.accent = accent;
    palette.userInk = userInk;
    palette.error = error;
    // Both inks are chosen against the final colours, after any night dimming.
    palette.accentInk = legibleInk(accent, darkInk);
    palette.errorInk = legibleInk(error, darkInk);
    palette.houseWash = withOpacity(accent, light ? 0.075 : 0.10);
    palette.sameWash = withOpacity(accent, light ? 0.20 : 0.26);
    palette.errorWash = withOpacity(errorBase, light ? 0.12 : 0.18);
    palette.givenInk = palette.ink;
    palette.noteInk = palette.inkSoft;

    // Clean and book keep the header's rule widths of 0.75 and 2; only pixel sets its own.
    switch (style) {
    case BoardStyle::clean:
        texture = Texture::none;
        cornerRadius = 12;
        break;
    case BoardStyle::book:
        texture = Texture::paper;
        cornerRadius = 8;
        break;
    case BoardStyle::pixel:
        texture = Texture::graph;
        cornerRadius = 2;
        ruleWidth = 1.0;
        boxRuleWidth = 3;
        break;
    }
}

// Built on the first call and kept until the program ends, so themeOf() can return a reference to
// it.
const Theme &Theme::fallback()
{
    static const Theme theme(BoardStyle::clean, Tone::dark, Tint::tangerine);
    return theme;
}

QFont Theme::uiFont(double size, QFont::Weight weight) const
{
    if (isPixel())
        return fontAt(Fonts::monospaceFamily(), size * textScale * 0.92, weight);
    return fontAt(Fonts::interfaceFamily(), size * textScale, weight);
}

// Uses titleScale(), half the growth of body text: at a text scale of 1.40 it is 1.2, so size 20
// becomes 24, or 19.68 in the pixel style.
QFont Theme::titleFont(double size) const
{
    const double scaled = size * titleScale();
    switch (style) {
    case BoardStyle::book:
        return fontAt(Fonts::serifFamily(), scaled, QFont::DemiBold);
    case BoardStyle::pixel:
        return fontAt(Fonts::monospaceFamily(), scaled * 0.82, QFont::Black);
    // Clean leaves the switch for the return below, which also gives the function a result on
    // every path.
    case BoardStyle::clean:
        break;
    }
    return fontAt(Fonts::interfaceFamily(), scaled, QFont::Bold);
}

QFont Theme::clockFont(double size, QFont::Weight weight) const
{
    return DigitFace::clock(style, size * titleScale(), weight);
}

double Theme::textScaleFor(TextSize size)
{
    return textScales[std::size_t(size)];
}

// Sets the scale instead of multiplying it, so scaling an already scaled theme gives just the new
// size's scale.
Theme Theme::scaled(TextSize size) const
{
    Theme copy = *this;
    copy.textScale = textScaleFor(size);
    return copy;
}

} // namespace ui
