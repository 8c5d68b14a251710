#pragma once

#include <QColor>

#include <cstdint>

// Colour arithmetic on sRGB colours with components in 0…1.
namespace ui {

// 0xRRGGBB (bits 24–31 ignored) at the given opacity.
QColor colorFromHex(std::uint32_t rgb, double opacity = 1.0);

// Linear interpolation of the gamma-encoded red, green, blue and opacity towards other.
// An amount of 0 or less gives color unchanged; the amount is not clamped.
QColor mix(const QColor &color, const QColor &other, double amount);

// WCAG 2 relative luminance over the linearised components (the standard sRGB curve), 0…1.
double relativeLuminance(const QColor &color);

// WCAG 2 contrast ratio, symmetric, 1…21.
double contrast(const QColor &a, const QColor &b);

// color, or color moved towards toward just far enough to contrast at least ratio with against;
// toward itself when even that falls short.
QColor standingOut(const QColor &color, const QColor &against, const QColor &toward, double ratio);

// The ink to draw on background: white when it reaches 4.5 against white; otherwise white when
// white contrasts at least as much as darkInk, else darkInk.
QColor legibleInk(const QColor &background, const QColor &darkInk);

} // namespace ui
