#pragma once

#include "core/choices.h"
#include "ui/palette.h"

#include <QColor>
#include <QFont>

#include <array>
#include <cstdint>

namespace ui {

enum class Tone : std::uint8_t { light, dark, night };
enum class Texture : std::uint8_t { none, paper, graph };
enum class ColorScheme : std::uint8_t { light, dark };

// The desktop's text size, smallest first; large is the default.
enum class TextSize : std::uint8_t {
    extraSmall,
    small,
    medium,
    large,
    extraLarge,
    extraExtraLarge,
    extraExtraExtraLarge,
    accessibility1,
    accessibility2,
    accessibility3,
    accessibility4,
    accessibility5,
};

// The three face colours of the voxel brand marks in one tint.
struct VoxelColors
{
    QColor front;
    QColor top;
    QColor side;
};
VoxelColors voxelColors(core::Tint tint);

// The resolved look every view draws with: a plain value, copied freely.
struct Theme
{
    Theme(core::BoardStyle style, Tone tone, core::Tint tint);

    // The theme of a view outside any host: clean, dark, tangerine.
    static const Theme &fallback();

    bool isPixel() const { return style == core::BoardStyle::pixel; }
    bool isDark() const { return tone != Tone::light; }
    ColorScheme colorScheme() const { return isDark() ? ColorScheme::dark : ColorScheme::light; }

    // Sizes are in points (logical pixels). Interface text: Inter at size × textScale; in the
    // pixel style the monospaced face at a further × 0.92.
    QFont uiFont(double size, QFont::Weight weight = QFont::Normal) const;
    // Screen and card titles, growing at half the rate of body text.
    QFont titleFont(double size) const;
    // Timers and times: the style's clock face, growing at half the rate of body text. Draw its
    // digits with the tabular helpers so they keep their width.
    QFont clockFont(double size, QFont::Weight weight = QFont::Normal) const;

    static double textScaleFor(TextSize size);
    Theme scaled(TextSize size) const;

    core::BoardStyle style;
    Tone tone;
    core::Tint tint;
    Palette palette;
    Texture texture = Texture::none;
    double cornerRadius = 12; // points; the card adds 8
    double ruleWidth = 0.75; // points
    double boxRuleWidth = 2; // points
    double textScale = 1.0;

private:
    double titleScale() const { return 1 + (textScale - 1) * 0.5; }
};

// A font of the given family and weight at a size in points (logical pixels).
QFont fontAt(const QString &family, double size, QFont::Weight weight);

} // namespace ui
