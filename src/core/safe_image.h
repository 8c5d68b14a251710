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

// The most memory one decode may take for its bitmap, whatever the image declares (64 MiB).
inline constexpr qint64 decodingBudget = qint64(64) << 20;

// The first image, upright (orientation metadata applied), decoded straight to at most
// maxPixelSize on its longer side (never enlarged). Absent when either declared side exceeds
// sourceLimit (a side equal to it is accepted), when decoding it would take more than
// decodingBudget (a wide format such as 16-bit PNG is decoded whole before it is scaled), for a
// JPEG cut short, or when the image cannot be decoded. Safe on any thread.
std::optional<QImage> image(const QByteArray &bytes, int maxPixelSize, int sourceLimit);

} // namespace core::SafeImage
