#pragma once

#include <QImage>

namespace screens::play {

// image softened by three passes of a box blur whose half-widths add up to radius pixels: close
// to a Gaussian blur that reaches radius pixels (a standard deviation of about a third of it), as
// premultiplied ARGB. radius 0 or an empty image gives the image back.
QImage blurred(const QImage &image, int radius);

} // namespace screens::play
