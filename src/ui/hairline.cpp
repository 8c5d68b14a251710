#include "ui/hairline.h"

#include "ui/device_scale.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

struct Span
{
    int from; // first device pixel covered
    int to; // one past the last
};

// Device pixels whose centres lie inside from–to (device pixels) by more than rounding noise:
// whichever way a widget's edge on a pixel's half rounds, they are the widget's own.
Span centresInside(double from, double to)
{
    constexpr double noise = 1e-6;
    return { int(std::ceil(from - 0.5 + noise)), int(std::floor(to - 0.5 - noise)) + 1 };
}

// The device pixels a line from a to b points covers along one axis.
Span snapSpan(double a, double b, double scale, double origin)
{
    const auto device = [scale, origin](double at) { return at * scale + origin; };
    Span span { int(std::lround(device(a))), int(std::lround(device(b))) };
    if (span.to <= span.from) {
        // Thinner than a pixel: the pixel under its middle.
        span.from = int(std::floor(device((a + b) / 2)));
        span.to = span.from + 1;
    }
    // Kept inside the whole points that hold the line, whose pixels a widget painting it owns:
    // a line drawn along a widget's edge is never cut off by the widget's own bounds.
    const Span cell = centresInside(device(std::floor(a)), device(std::ceil(b)));
    if (cell.to > cell.from) {
        span.from = std::clamp(span.from, cell.from, cell.to - 1);
        span.to = std::clamp(span.to, span.from + 1, cell.to);
    }
    return span;
}

// The device pixels line covers at scale device pixels a point, origin being where the painter's
// (0, 0) lies on the device.
QRect hairlinePixels(const QRectF &line, double scale, QPointF origin)
{
    const Span x = snapSpan(line.left(), line.right(), scale, origin.x());
    const Span y = snapSpan(line.top(), line.bottom(), scale, origin.y());
    return QRect(x.from, y.from, x.to - x.from, y.to - y.from);
}

} // namespace

void fillHairline(QPainter &painter, const QRectF &line, const QColor &color)
{
    if (line.width() <= 0 || line.height() <= 0)
        return;
    const std::optional<double> scale = uniformDeviceScale(painter);
    painter.save();
    if (!scale) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(line, color);
        painter.restore();
        return;
    }
    const QTransform device = painter.deviceTransform();
    const QPointF origin(device.dx(), device.dy());
    const QRect pixels = hairlinePixels(line, *scale, origin);
    // Back to the painter's coordinates: the edges land on whole device pixels, which an
    // unsmoothed fill covers exactly.
    const QRectF snapped((pixels.left() - origin.x()) / *scale,
        (pixels.top() - origin.y()) / *scale, pixels.width() / *scale, pixels.height() / *scale);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(snapped, color);
    painter.restore();
}

} // namespace ui
