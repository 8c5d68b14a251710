#pragma once

#include "core/choices.h"
#include "ui/theme.h"

#include <QRectF>
#include <array>

class QPainter;

namespace today {

// The sample of a style tile: nine cells row by row, 0 empty; the centre (a 7) is the selected
// cell with an entered digit, the other digits are givens.
inline constexpr std::array<int, 9> swatchDigits = { 5, 0, 3, 0, 7, 0, 9, 0, 1 };

// The preview tile of a board style, drawn entirely in its own theme (style, tone, tint): a
// three-by-three corner of a board on the theme's background, with rounded corners of 12.
void paintStyleSwatch(
    QPainter &painter, const QRectF &rect, core::BoardStyle style, ui::Tone tone, core::Tint tint);

} // namespace today
