/*
 * Turns the bytes of a picked photo into a square JPEG, and tells which file suffixes such photos
 * may have. squareAvatarJPEG goes from decoding through cropping and redrawing to encoding, and
 * gives up once a step yields nothing or stop is requested. The image is redrawn once; just the
 * encoding is repeated, at falling quality.
 */
#include "screens/me/avatar_photo.h"

#include "core/safe_image.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>

namespace me {

namespace {

// A 3:1 panorama decoded to 1024 pixels keeps a short side of about 341, still above
// avatarPhotoSide.
constexpr int decodeLimit = 1024;
constexpr int sourceLimit = 16384;

std::optional<QByteArray> jpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a memory buffer has no file suffix to tell it from.
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

// Each format SafeImage decodes: the name of Qt's reader for it and its usual file suffixes.
struct Named
{
    core::SafeImage::Format format;
    const char *reader;
    QStringList suffixes;
};

} // namespace

QStringList avatarPhotoSuffixes()
{
    using core::SafeImage::Format;
    const Named formats[] = {
        { Format::jpeg, "jpeg", { QStringLiteral("jpg"), QStringLiteral("jpeg") } },
        { Format::png, "png", { QStringLiteral("png") } },
        { Format::webp, "webp", { QStringLiteral("webp") } },
        { Format::gif, "gif", { QStringLiteral("gif") } },
        { Format::bmp, "bmp", { QStringLiteral("bmp") } },
    };
    const QList<QByteArray> readers = QImageReader::supportedImageFormats();
    QStringList suffixes;
    for (const Named &named : formats)
        if (core::SafeImage::everyFormat.testFlag(named.format) && readers.contains(named.reader))
            suffixes += named.suffixes;
    return suffixes;
}

QRect centredSquare(QSize size)
{
    // For 641 × 480 the side is 480 and the origin (80, 0): the odd pixel of margin falls on the
    // right.
    const int side = std::min(size.width(), size.height());
    return QRect((size.width() - side) / 2, (size.height() - side) / 2, side, side);
}

std::optional<QByteArray> squareAvatarJPEG(
    const QByteArray &bytes, qint64 maxBytes, int side, std::stop_token stop)
{
    const std::optional<QImage> decoded
        = core::SafeImage::image(bytes, decodeLimit, sourceLimit, stop);
    if (!decoded || side <= 0 || stop.stop_requested())
        return std::nullopt;
    const QRect square = centredSquare(decoded->size());
    if (square.isEmpty())
        return std::nullopt;
    // Small photos are never enlarged: a square of 200 with side 320 stays 200.
    const int target = std::min(side, square.width());
    // JPEG keeps no transparency: see-through parts show on white.
    QImage redrawn(target, target, QImage::Format_RGB32);
    redrawn.fill(Qt::white);
    {
        // The block ends the painter before redrawn is encoded.
        QPainter painter(&redrawn);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, target, target), *decoded, square);
    }
    for (const int quality : { 85, 72, 58, 45, 32 }) {
        if (stop.stop_requested())
            return std::nullopt;
        const std::optional<QByteArray> encoded = jpeg(redrawn, quality);
        if (encoded && encoded->size() <= maxBytes)
            return encoded;
    }
    // This last result may exceed maxBytes, so a caller with a hard limit has to check the size
    // itself.
    return jpeg(redrawn, 25);
}

} // namespace me
