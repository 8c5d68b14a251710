#pragma once

#include "core/choices.h"
#include "core/profile_look.h"
#include "ui/theme.h"

#include <QColor>
#include <QGradientStops>
#include <QList>
#include <QRectF>

#include <optional>

// Where an avatar's parts lie in its square, and the colours it takes from the player's tint.
namespace me {

// The accent of tint in tone as the clean style has it. Avatars, banners and titles colour
// themselves with the player's tint this way, whatever the app's own style and tint.
QColor tintAccent(core::Tint tint, ui::Tone tone);

// One outline of an avatar's frame. The line lies wholly inside bounds.
struct FrameStroke
{
    enum class Shape { circle, roundedSquare };
    enum class Paint { accent, gold, holo, white };

    Shape shape = Shape::circle;
    Paint paint = Paint::accent;
    QRectF bounds; // the outer edge of the line
    double width = 0; // points
    double radius = 0; // rounded squares: the corner radius of the outer edge
    double opacity = 1;

    bool operator==(const FrameStroke &) const = default;
};

// An avatar of side size points with a frame, in the avatar's own coordinates (origin at the
// top-left corner of its square).
struct AvatarGeometry
{
    double size = 0;
    double lineWidth = 0; // c = max(0.055 × size, 2)
    double innerSize = 0; // 0.88 × size with a frame, else size
    QRectF content; // the photo or sticker disc, centred
    bool isRoundedSquare = false; // the pixel frame's shape; a circle otherwise
    double shapeRadius = 0; // the rounded square's corner radius: max(0.12 × size, 3)
    double stickerSize = 0; // 0.78 × the inner size
    QList<FrameStroke> rings; // under the content, in drawing order
    std::optional<FrameStroke> hairline; // over the content (frame none only)

    static AvatarGeometry of(core::AvatarFrame frame, double size);
};

// The gold ring's colours, top-left to bottom-right; the holo ring's, clockwise from the right.
QGradientStops goldStops();
QList<QColor> holoColors();

} // namespace me
