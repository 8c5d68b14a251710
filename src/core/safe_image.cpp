#include "core/safe_image.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <mutex>

namespace core::SafeImage {

namespace {

// Bytes per pixel of the bitmap the decoder fills before any scaling: wide formats (16 bits or
// floats per channel) are decoded whole at their own depth, whatever size is asked for.
qint64 bytesPerPixel(QImage::Format format)
{
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    return std::max(4, depth / 8);
}

bool isWide(QImage::Format format)
{
    return QImage::toPixelFormat(format).bitsPerPixel() > 32;
}

// A JPEG ends in its end-of-image marker after its last scan. One cut short still decodes, its
// missing part filled with grey, so it is told apart here. Marker bytes cannot occur inside the
// scans' coded data, where every 0xFF is followed by 0x00.
bool isCutShortJpeg(const QByteArray &bytes)
{
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    const qsizetype end = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    return lastScan < 0 || end < lastScan;
}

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
    // The limit is Qt's, shared by every reader: set once, and no file raises it.
    static std::once_flag limited;
    std::call_once(limited, [] { QImageReader::setAllocationLimit(int(decodingBudget >> 20)); });
    const qint64 whole = qint64(declared->width()) * declared->height();
    if (isWide(reader.imageFormat())
        && whole * bytesPerPixel(reader.imageFormat()) > decodingBudget)
        return std::nullopt;
    if (reader.format() == "jpeg" && isCutShortJpeg(bytes))
        return std::nullopt;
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
