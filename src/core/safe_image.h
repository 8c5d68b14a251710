#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <optional>

// Decoding of image bytes from outside the program (a picked photo, a downloaded avatar) to a
// bitmap of bounded size. The declared size is checked before anything is decoded.
namespace core::SafeImage {

// The pixel size the image declares, read from its header only; absent for bytes that are no
// readable image or declare no positive size.
std::optional<QSize> pixelSize(const QByteArray &bytes);

// The first image, upright (orientation metadata applied), decoded straight to at most
// maxPixelSize on its longer side (never enlarged). Absent when either declared side exceeds
// sourceLimit (a side equal to it is accepted) or the image cannot be decoded; the decoder may
// allocate no more than the declared size needs.
std::optional<QImage> image(const QByteArray &bytes, int maxPixelSize, int sourceLimit);

} // namespace core::SafeImage
