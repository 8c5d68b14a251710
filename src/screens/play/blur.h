#pragma once

#include <QImage>

namespace screens::play {

// image softened by three passes of a box blur, close to a Gaussian blur with a standard deviation
// of radius / 3 pixels, as premultiplied ARGB. radius 0 or an empty image gives the image back.
QImage blurred(const QImage &image, int radius);

} // namespace screens::play
