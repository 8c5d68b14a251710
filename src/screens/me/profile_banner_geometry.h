#pragma once

#include "core/profile_look.h"

#include <QColor>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QSizeF>

// The banners behind a profile card: their gradients and the patterns drawn over them, for an
// area of w × h points with the origin at its top-left corner.
namespace me {

// color with its opacity multiplied by opacity.
QColor faded(QColor color, double opacity);

// The banner's gradient, its stops spread evenly from first to last.
struct BannerGradient
{
    QList<QColor> stops;
    bool diagonal = false; // top-left to bottom-right; else top to bottom
};

// accent: the player's tint in the current tone; base: the theme's surface; light: whether the
// tone is light.
BannerGradient bannerGradient(
    core::ProfileBanner banner, const QColor &accent, const QColor &base, bool light);

// Grid lines every 24 points from the top and left edges (each ≤ the area's side); every third
// line of each direction, starting with the edge, is major.
struct BannerGrid
{
    QList<QLineF> major;
    QList<QLineF> minor;
};
BannerGrid bannerGrid(QSizeF size);

// A dot of the dots pattern: the ellipse in a 3 × 3 rectangle, at a share of full opacity.
struct BannerDot
{
    QRectF rect;
    double fade = 1;
};
// Rows every 18 points from 10 over the upper 72 % of the area, fading toward the bottom;
// nothing when that upper part is 10 points high or less.
QList<BannerDot> bannerDots(QSizeF size);

// Parallel lines 20 points apart at 45°, running down toward the right, covering the area.
QList<QLineF> bannerStripes(QSizeF size);

// The opacities of the patterns' accent in the light tone and in the dark ones.
struct BannerInk
{
    static double gridMinor(bool light) { return light ? 0.09 : 0.12; }
    static double gridMajor(bool light) { return light ? 0.18 : 0.24; }
    static double dots(bool light) { return light ? 0.22 : 0.28; }
    static double stripes(bool light) { return light ? 0.10 : 0.14; }
};

} // namespace me
