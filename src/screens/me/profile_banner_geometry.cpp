/*
 * Computes, without painting, what a banner is made of: gradient stops from the accent and the
 * surface colour, and the lines or dots of a pattern for a given size. The results depend on the
 * arguments alone. Pattern coordinates start at the area's top-left corner and may run past its
 * edges, so whoever draws them translates and clips.
 */
#include "screens/me/profile_banner_geometry.h"

#include "ui/color.h"

#include <algorithm>

namespace me {

QColor faded(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

BannerGradient bannerGradient(
    core::ProfileBanner banner, const QColor &accent, const QColor &base, bool light)
{
    const auto pick
        = [light](double lightValue, double darkValue) { return light ? lightValue : darkValue; };
    switch (banner) {
    case core::ProfileBanner::wash:
        return { { faded(accent, pick(0.17, 0.24)), base }, false };
    case core::ProfileBanner::grid:
        return { { faded(accent, pick(0.12, 0.18)), base }, false };
    case core::ProfileBanner::dots:
        return { { faded(accent, pick(0.14, 0.20)), base }, true };
    case core::ProfileBanner::stripes:
        return { { faded(accent, pick(0.13, 0.20)), base }, false };
    case core::ProfileBanner::sunset:
        return { { ui::colorFromHex(0xFF8B3D, pick(0.24, 0.34)),
                     ui::colorFromHex(0xE0457B, pick(0.16, 0.24)), base },
            true };
    case core::ProfileBanner::aurora:
        return { { ui::colorFromHex(0x6A55D6, pick(0.22, 0.36)),
                     ui::colorFromHex(0x0E9C78, pick(0.16, 0.26)), base },
            true };
    }
    // A value outside the cases gets a plain fill in the surface colour, with a single stop.
    return { { base }, false };
}

BannerGrid bannerGrid(QSizeF size)
{
    constexpr double step = 24;
    BannerGrid grid;
    // A width of 100 gives lines at 0, 24, 48, 72 and 96, of which 0 and 72 are major.
    for (int i = 0; i * step <= size.width(); ++i)
        (i % 3 == 0 ? grid.major : grid.minor).append(QLineF(i * step, 0, i * step, size.height()));
    for (int i = 0; i * step <= size.height(); ++i)
        (i % 3 == 0 ? grid.major : grid.minor).append(QLineF(0, i * step, size.width(), i * step));
    return grid;
}

QList<BannerDot> bannerDots(QSizeF size)
{
    constexpr double step = 18;
    constexpr double start = 10;
    const double limit = 0.72 * size.height();
    QList<BannerDot> dots;
    if (limit <= start || size.width() <= start)
        return dots;
    for (double y = start; y < limit; y += step) {
        // For a height of 100, rows start at 10, 28, 46 and 64 and fade from about 0.87 to 0.15.
        const double fade = std::max(1 - y / (0.75 * size.height()), 0.0);
        for (double x = start; x < size.width(); x += step)
            dots.append({ QRectF(x, y, 3, 3), fade });
    }
    return dots;
}

QList<QLineF> bannerStripes(QSizeF size)
{
    constexpr double step = 20;
    const double h = size.height();
    QList<QLineF> lines;
    if (size.isEmpty())
        return lines;
    // Starting a full height left of the area lets the lines cover its lower left corner: at x0 =
    // -h the line ends at (0, h).
    for (double x0 = -h; x0 < size.width() + h; x0 += step)
        lines.append(QLineF(x0, 0, x0 + h, h));
    return lines;
}

} // namespace me
