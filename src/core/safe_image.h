#pragma once

#include <QByteArray>
#include <QFlags>
#include <QImage>
#include <QSize>

#include <optional>
#include <stop_token>

// Decoding of image bytes from outside the program (a picked photo, a downloaded avatar) to a
// bitmap of bounded size. The declared size, for a JPEG the layout of its scans and for a GIF the
// pixels its first frame's data holds, are checked before anything is decoded, so both the memory
// and the time of a decode are known beforehand; a GIF's decoder is given that frame alone.
namespace core::SafeImage {

// The formats decoded, each recognised by its opening bytes alone, never by a name or a type
// that comes with them. Each is a picture whose declared size is the size decoded and whose
// reader reads nothing but the bytes given: a drawing that may name other files (SVG) or a
// container whose entries may hide a larger picture (ICO, ICNS, TIFF, MNG) is never decoded.
// A GIF gives its first frame drawn on its whole screen and a WebP its first frame on its
// canvas: their size and cost are read from their own headers (the screen or canvas, however
// small the frame), never from a reader that would allocate to tell them.
enum class Format { jpeg = 0x1, png = 0x2, webp = 0x4, gif = 0x8, bmp = 0x10 };
Q_DECLARE_FLAGS(Formats, Format)
Q_DECLARE_OPERATORS_FOR_FLAGS(Formats)

inline constexpr Formats everyFormat
    = Formats(Format::jpeg) | Format::png | Format::webp | Format::gif | Format::bmp;

// The format bytes open with; absent when they open as none of them.
std::optional<Format> formatOf(const QByteArray &bytes);

// The pixel size the image declares, read from its header only (a GIF's screen, a WebP's canvas:
// the size its decoder makes); absent for bytes that are no readable image in one of formats or
// declare no positive size.
std::optional<QSize> pixelSize(const QByteArray &bytes, Formats formats = everyFormat);

// The most memory one decode may take before scaling, in bytes: the bitmap the decoder fills
// before any scaling, its own whole-image buffers (a progressive JPEG keeps every coefficient of
// the image) and any full-size conversion before the scaling. The scaled result comes on top,
// bounded by its own size. It fits a photo of 48 megapixels in every format read, at up to
// 8 bytes a pixel (16 bits a channel).
inline constexpr qint64 decodingBudget = qint64(48'000'000) * 8;

// The most scans a JPEG may have. An ordinary progressive photo has about ten; each scan is a
// pass over the whole image, so their count bounds the decoding time.
inline constexpr int maxJpegScans = 100;

// The most pixels the first frame of a GIF may decode to. Its decoder passes over every pixel its
// data holds, whether it lands on the screen or past it, however small the screen or the frame,
// so their number bounds the decoding time as the scans do a JPEG's. It is the largest screen the
// budget holds, at 4 bytes a pixel.
inline constexpr qint64 maxGifPixels = decodingBudget / 4;

// What decoding bytes down to at most maxPixelSize on the longer side would take from memory, in
// bytes (see decodingBudget); absent for bytes image() refuses before decoding whatever the
// budget: no readable size in one of formats, a JPEG with more than maxJpegScans scans, or one
// cut short, a GIF whose first frame decodes to more than maxGifPixels pixels.
std::optional<qint64> decodingCost(
    const QByteArray &bytes, int maxPixelSize, Formats formats = everyFormat);

// The first image, upright (orientation metadata applied), at most maxPixelSize on its longer
// side (never enlarged); decoded straight to that size where the format allows it (JPEG, 8-bit
// PNG without interlacing), else decoded whole and scaled down. Absent when the bytes are in none
// of formats, when either declared side exceeds sourceLimit (a side equal to it is accepted),
// when decodingCost() is absent or over decodingBudget, when the image cannot be decoded, or when
// stop is requested before the image is done (the decoder's reading is cut off, so a long decode
// ends soon after). Safe on any thread.
std::optional<QImage> image(const QByteArray &bytes, int maxPixelSize, int sourceLimit,
    std::stop_token stop = {}, Formats formats = everyFormat);

} // namespace core::SafeImage
