#pragma once

#include <QPainter>
#include <QTransform>

#include <optional>

namespace ui {

// Device pixels a point of what painter draws, when it only moves and scales, the same both
// ways; absent under any other transform (a rotation, a shear, a mirror), where a picture kept
// on the device's pixel grid would not land as drawing does.
inline std::optional<double> uniformDeviceScale(const QPainter &painter)
{
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    if (device.type() > QTransform::TxScale || scale <= 0 || device.m22() != scale)
        return std::nullopt;
    return scale;
}

} // namespace ui
