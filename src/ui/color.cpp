/*
 * Blends sRGB colours on their gamma-encoded components and measures contrast on linearised ones.
 * standingOut() joins the two by searching for the blend that reaches a wanted contrast, and
 * legibleInk() picks between two inks by the same measure. The functions share no state.
 */
#include "ui/color.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

double linearised(double component)
{
    return component <= 0.04045 ? component / 12.92 : std::pow((component + 0.055) / 1.055, 2.4);
}

} // namespace

QColor colorFromHex(std::uint32_t rgb, double opacity)
{
    return QColor::fromRgbF(float(((rgb >> 16) & 0xFF) / 255.0), float(((rgb >> 8) & 0xFF) / 255.0),
        float((rgb & 0xFF) / 255.0), float(opacity));
}

QColor mix(const QColor &color, const QColor &other, double amount)
{
    if (amount <= 0)
        return color;
    const auto lerp = [amount](float a, float b) { return float(a + (b - a) * amount); };
    return QColor::fromRgbF(lerp(color.redF(), other.redF()), lerp(color.greenF(), other.greenF()),
        lerp(color.blueF(), other.blueF()), lerp(color.alphaF(), other.alphaF()));
}

double relativeLuminance(const QColor &color)
{
    return 0.2126 * linearised(color.redF()) + 0.7152 * linearised(color.greenF())
        + 0.0722 * linearised(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // White against black gives 1.05 ÷ 0.05 = 21. The added 0.05 also keeps the divisor above zero
    // for black.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor standingOut(const QColor &color, const QColor &against, const QColor &toward, double ratio)
{
    if (contrast(color, against) >= ratio)
        return color;
    // Contrast grows steadily along the way when toward lies on the far side of color.
    double low = 0;
    double high = 1;
    // Each step halves the interval, so 16 steps leave it 1/65536 wide. high moves only to amounts
    // that passed the test, or stays 1 when none did, which is why high and not low is used for
    // the result.
    for (int step = 0; step < 16; ++step) {
        const double middle = (low + high) / 2;
        (contrast(mix(color, toward, middle), against) >= ratio ? high : low) = middle;
    }
    return mix(color, toward, high);
}

QColor legibleInk(const QColor &background, const QColor &darkInk)
{
    const QColor white = Qt::white;
    const double withWhite = contrast(background, white);
    if (withWhite >= 4.5 || withWhite >= contrast(background, darkInk))
        return white;
    return darkInk;
}

} // namespace ui
