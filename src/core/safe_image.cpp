#include "core/safe_image.h"

#include <QBuffer>
#include <QImageReader>

namespace core::SafeImage {

namespace {

// Bytes per pixel allowed for the decoder's buffers: enough for 16-bit RGBA.
constexpr qint64 bytesPerPixel = 8;

} // namespace

std::optional<QSize> pixelSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!reader.canRead() || !reader.supportsOption(QImageIOHandler::Size))
        return std::nullopt;
    const QSize size = reader.size();
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

std::optional<QImage> image(const QByteArray &bytes, int maxPixelSize, int sourceLimit)
{
    const std::optional<QSize> declared = pixelSize(bytes);
    if (!declared || maxPixelSize <= 0 || declared->width() > sourceLimit
        || declared->height() > sourceLimit)
        return std::nullopt;

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const qint64 needed = qint64(declared->width()) * declared->height() * bytesPerPixel;
    reader.setAllocationLimit(int(std::max<qint64>(1, (needed + (1 << 20) - 1) >> 20)));
    if (declared->width() > maxPixelSize || declared->height() > maxPixelSize) {
        QSize scaled = declared->scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio);
        reader.setScaledSize(scaled.expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace core::SafeImage
