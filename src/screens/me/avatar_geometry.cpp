/*
 * Computes the rectangles, line widths, radii and gradient colours an avatar is painted from,
 * given a frame and a side length. It paints nothing and keeps no state: AvatarGeometry::of
 * returns a plain value, which AvatarView draws with the rings under the content and the hairline
 * over it. Sizes scale with the side, and lower bounds keep the lines from vanishing on small
 * avatars.
 */
#include "screens/me/avatar_geometry.h"

#include "ui/color.h"

#include <algorithm>

namespace me {

QColor tintAccent(core::Tint tint, ui::Tone tone)
{
    return ui::Theme(core::BoardStyle::clean, tone, tint).palette.accent;
}

AvatarGeometry AvatarGeometry::of(core::AvatarFrame frame, double size)
{
    using Paint = FrameStroke::Paint;
    using Shape = FrameStroke::Shape;
    AvatarGeometry g;
    g.size = size;
    g.lineWidth = std::max(0.055 * size, 2.0);
    // At size 100 a framed avatar gets an inner size of 88, so a margin of 6 beside a 5.5 point
    // line.
    g.innerSize = frame == core::AvatarFrame::none ? size : 0.88 * size;
    const double margin = (size - g.innerSize) / 2;
    g.content = QRectF(margin, margin, g.innerSize, g.innerSize);
    g.isRoundedSquare = frame == core::AvatarFrame::pixel;
    g.shapeRadius = std::max(0.12 * size, 3.0);
    g.stickerSize = 0.78 * g.innerSize;

    const QRectF square(0, 0, size, size);
    const double c = g.lineWidth;
    switch (frame) {
    case core::AvatarFrame::none:
        g.hairline = FrameStroke { Shape::circle, Paint::white, square, 1, 0, 0.18 };
        break;
    case core::AvatarFrame::ring:
        g.rings = { { Shape::circle, Paint::accent, square, c } };
        break;
    case core::AvatarFrame::double_: {
        // The inner ring may reach under the content, which is painted later: at size 100 it spans
        // 4.5 to 8.35 points in, past the margin of 6.
        const double inset = std::max(0.045 * size, 2.5);
        g.rings = {
            { Shape::circle, Paint::accent, square, std::max(0.6 * c, 1.5), 0, 0.45 },
            { Shape::circle, Paint::accent, square.adjusted(inset, inset, -inset, -inset),
                std::max(0.7 * c, 1.5) },
        };
        break;
    }
    case core::AvatarFrame::gold:
        g.rings = { { Shape::circle, Paint::gold, square, 1.15 * c } };
        break;
    case core::AvatarFrame::holo:
        g.rings = { { Shape::circle, Paint::holo, square, 1.15 * c } };
        break;
    case core::AvatarFrame::pixel:
        g.rings
            = { { Shape::roundedSquare, Paint::accent, square, c, std::max(0.14 * size, 4.0) } };
        break;
    }
    return g;
}

QGradientStops goldStops()
{
    return { { 0.0, QColor(255, 230, 153) }, { 1.0 / 3, QColor(217, 148, 0) },
        { 2.0 / 3, QColor(255, 242, 194) }, { 1.0, QColor(184, 115, 0) } };
}

QList<QColor> holoColors()
{
    // The desktop's named pink, orange, yellow, mint, cyan and indigo, closing on pink.
    const QColor pink = ui::colorFromHex(0xFF2D55);
    // The first and last colours meet at one angle of the ring, so they must be equal or a seam
    // shows.
    return { pink, ui::colorFromHex(0xFF9500), ui::colorFromHex(0xFFCC00),
        ui::colorFromHex(0x00C7BE), ui::colorFromHex(0x32ADE6), ui::colorFromHex(0x5856D6), pink };
}

} // namespace me
