#include "core/safe_image.h"

#include "core/image_canvas.h"

#include <QBuffer>
#include <QImageReader>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace core::SafeImage {

namespace {

// Bytes for a reader that stop flowing once stop is requested: the decoder then meets the end
// of its input, which every decoder handles by ending soon, instead of running on to the end.
// Not a QBuffer, whose whole contents some decoders take at once rather than reading them.
class StoppableBytes : public QIODevice
{
public:
    StoppableBytes(const QByteArray &bytes, std::stop_token stop)
        : m_bytes(bytes)
        , m_stop(std::move(stop))
    {
        open(QIODevice::ReadOnly);
    }

    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_stop.stop_requested())
            return -1;
        const qint64 count = std::clamp<qint64>(m_bytes.size() - pos(), 0, maxSize);
        if (count > 0) // a reader may ask for nothing, into no buffer
            std::memcpy(data, m_bytes.constData() + pos(), size_t(count));
        return count;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const QByteArray m_bytes;
    std::stop_token m_stop;
};

// What a JPEG's markers say about decoding it, read without decoding anything.
struct JpegLayout
{
    int scans = 0;
    // Whether the image ends in its end-of-image marker after its last scan. One cut short still
    // decodes, its missing part filled with grey, so it is told apart here.
    bool complete = false;
    // The coefficient buffers the decoder keeps for the whole image when the image comes in more
    // than one scan (progressive, or one scan per component), in bytes.
    qint64 coefficientBytes = 0;
    int components = 0;
};

struct Sampling
{
    int horizontal = 1;
    int vertical = 1;
};

// The position of the next marker's code at or after from, found as the decoder finds it: any
// byte up to a 0xFF followed by something other than 0x00 (a stuffed byte in coded data) or
// 0xFF (fill) is passed over. -1 when the bytes end first.
qsizetype nextMarker(const uchar *data, qsizetype size, qsizetype from)
{
    for (qsizetype i = from; i + 1 < size; ++i) {
        if (data[i] != 0xFF)
            continue;
        qsizetype code = i + 1;
        while (code < size && data[code] == 0xFF)
            ++code;
        if (code >= size)
            return -1;
        if (data[code] != 0x00)
            return code;
        i = code;
    }
    return -1;
}

qint64 roundedUp(qint64 value, qint64 step)
{
    return (value + step - 1) / step * step;
}

// The whole-image coefficient buffers of a frame: 64 coefficients of 2 bytes for every 8 x 8
// block of each component, the block counts padded to whole units of the component's sampling.
qint64 coefficientBytes(int width, int height, const QList<Sampling> &components)
{
    int maxHorizontal = 1;
    int maxVertical = 1;
    for (const Sampling &sampling : components) {
        maxHorizontal = std::max(maxHorizontal, sampling.horizontal);
        maxVertical = std::max(maxVertical, sampling.vertical);
    }
    qint64 bytes = 0;
    for (const Sampling &sampling : components) {
        const qint64 across = roundedUp(qint64(width) * sampling.horizontal, 8 * maxHorizontal)
            / (8 * maxHorizontal);
        const qint64 down
            = roundedUp(qint64(height) * sampling.vertical, 8 * maxVertical) / (8 * maxVertical);
        bytes += roundedUp(across, sampling.horizontal) * roundedUp(down, sampling.vertical) * 128;
    }
    return bytes;
}

bool isFrameMarker(uchar code)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
}

bool isProgressive(uchar code)
{
    return code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
}

// The layout of a JPEG, stopping at its end-of-image marker (trailing bytes are ignored, as the
// decoder ignores them) or once it has more than maxJpegScans scans. Absent for bytes the decoder
// refuses anyway: no start-of-image marker, a damaged or second frame header.
std::optional<JpegLayout> jpegLayout(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    JpegLayout layout;
    bool framed = false;
    bool progressive = false;
    int width = 0;
    int height = 0;
    int firstScanComponents = 0;
    QList<Sampling> components;
    for (qsizetype at = 2;;) {
        const qsizetype code = nextMarker(data, size, at);
        if (code < 0)
            break; // cut short
        const uchar marker = data[code];
        at = code + 1;
        if (marker == 0xD9) {
            layout.complete = layout.scans > 0;
            break;
        }
        if ((marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue; // restart markers and the like stand alone
        if (at + 2 > size)
            break;
        const int length = data[at] << 8 | data[at + 1];
        if (length < 2 || at + length > size)
            break;
        const uchar *segment = data + at + 2;
        const int segmentLength = length - 2;
        if (isFrameMarker(marker)) {
            if (framed || segmentLength < 6)
                return std::nullopt;
            framed = true;
            progressive = isProgressive(marker);
            height = segment[1] << 8 | segment[2];
            width = segment[3] << 8 | segment[4];
            const int count = segment[5];
            if (count < 1 || segmentLength < 6 + 3 * count)
                return std::nullopt;
            for (int i = 0; i < count; ++i) {
                const uchar factors = segment[6 + 3 * i + 1];
                const Sampling sampling { factors >> 4, factors & 0x0F };
                if (sampling.horizontal < 1 || sampling.horizontal > 4 || sampling.vertical < 1
                    || sampling.vertical > 4)
                    return std::nullopt;
                components.append(sampling);
            }
        } else if (marker == 0xDA) {
            if (++layout.scans > maxJpegScans)
                break;
            if (layout.scans == 1 && segmentLength >= 1)
                firstScanComponents = segment[0];
        }
        at += length;
    }
    if (!framed)
        return std::nullopt;
    layout.components = int(components.size());
    const bool manyScans = progressive || layout.scans > 1
        || (layout.scans >= 1 && firstScanComponents < layout.components);
    if (manyScans)
        layout.coefficientBytes = coefficientBytes(width, height, components);
    return layout;
}

// What the PNG header says: whether the decoder scales it down row by row as it reads (8 bits a
// channel in colour or grey with alpha, not interlaced) rather than decoding it whole.
bool isPngReadScaled(const QByteArray &bytes)
{
    // Signature (8), IHDR length and type (8), width, height, depth, colour type, compression,
    // filter, interlace.
    if (bytes.size() < 29 || bytes.mid(12, 4) != "IHDR")
        return false;
    const int depth = quint8(bytes[24]);
    const int colour = quint8(bytes[25]);
    const int interlace = quint8(bytes[28]);
    return depth == 8 && (colour == 2 || colour == 4 || colour == 6) && interlace == 0;
}

// The formats a bitmap is scaled down from without a full-size copy: these scale as they are,
// ARGB32 and RGBA64 are premultiplied in place first.
bool scalesWithoutCopy(QImage::Format format)
{
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return true;
    default:
        return false;
    }
}

// How an image is decoded: straight to the scaled size by its decoder, or whole and then
// scaled down here.
enum class Decode { scaledByDecoder, whole };

struct Plan
{
    Decode decode = Decode::whole;
    QSize declared;
    QSize target; // the stored image's size once scaled, before any orientation is applied
    qint64 cost = 0;
};

QSize targetSize(QSize declared, int maxPixelSize)
{
    if (declared.width() <= maxPixelSize && declared.height() <= maxPixelSize)
        return declared;
    return declared.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

qint64 area(QSize size)
{
    return qint64(size.width()) * size.height();
}

// A JPEG decodes at the eighths of its size nearest above the target, then the decoder scales
// that to the target; a grey one is widened to 32 bits for the scaling.
std::optional<qint64> jpegCost(const QByteArray &bytes, QSize declared, QSize target)
{
    const std::optional<JpegLayout> layout = jpegLayout(bytes);
    if (!layout || !layout->complete || layout->scans > maxJpegScans)
        return std::nullopt;
    QSize decoded = declared;
    if (target != declared) {
        const double factor = std::min(
            double(declared.width()) / target.width(), double(declared.height()) / target.height());
        const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
        decoded = QSize(int((qint64(declared.width()) * eighths + 7) / 8),
            int((qint64(declared.height()) * eighths + 7) / 8));
    }
    const qint64 bitmap = area(decoded) * (layout->components == 1 ? 1 + 4 : 4);
    return layout->coefficientBytes + bitmap;
}

// What GIF and WebP decoders make, read from the headers rather than asked of the reader: a GIF's
// reader reports only its first frame's extent when the screen is far larger, yet the decoder
// fills the whole screen; an animated WebP's reader allocates its canvas to report its size.
struct Canvas
{
    QSize size; // the size decoded
    qint64 cost = 0; // the decoder's bitmaps and buffers, in bytes
    // Whether the decoding time is bounded by what the budget holds: not for a GIF whose first
    // frame decodes to more pixels than maxGifPixels, its screen however small.
    bool timely = true;
};

std::optional<Canvas> canvasOf(const QByteArray &bytes, Format format)
{
    if (format == Format::gif) {
        const std::optional<ImageCanvas::Gif> gif = ImageCanvas::gif(bytes);
        if (!gif)
            return std::nullopt;
        // The screen at 4 bytes a pixel, the copy of the part a restored frame covers, and the
        // bytes themselves, a copy of the file's first frame (see decoderInput()).
        const qint64 restored = gif->restoresFrame ? area(gif->frame.boundedTo(gif->canvas)) : 0;
        return Canvas { gif->canvas, 4 * (area(gif->canvas) + restored) + bytes.size(),
            gif->pixels <= maxGifPixels };
    }
    const std::optional<ImageCanvas::Webp> webp = ImageCanvas::webp(bytes);
    if (!webp)
        return std::nullopt;
    // The frame's bitmap at 4 bytes a pixel, the decoder's whole-frame buffers, and for an
    // animation the canvas the frame is drawn onto, which the reader copies as it hands it over
    // (up to two copies besides the canvas are held at once), and the reader's copy of the file.
    const qint64 frame
        = std::max(area(webp->frame), webp->animated ? qint64(0) : area(webp->canvas));
    const qint64 decoder = (webp->lossless ? 4 * frame : 0) + (webp->alphaPlane ? frame : 0);
    const qint64 canvas = webp->animated ? 3 * 4 * area(webp->canvas) : 0;
    return Canvas { webp->canvas, 4 * frame + decoder + canvas + bytes.size() };
}

bool hasCanvas(Format format)
{
    return format == Format::gif || format == Format::webp;
}

// The size the image decodes at; for GIF and WebP read from the headers, never from the reader.
std::optional<QSize> declaredSize(const QByteArray &bytes, Format format, QImageReader &reader)
{
    QSize size;
    if (hasCanvas(format)) {
        if (const std::optional<Canvas> canvas = canvasOf(bytes, format))
            size = canvas->size;
    } else {
        size = reader.size();
    }
    if (size.width() <= 0 || size.height() <= 0)
        return std::nullopt;
    return size;
}

std::optional<Plan> plan(
    const QByteArray &bytes, Format format, QImageReader &reader, int maxPixelSize)
{
    const std::optional<QSize> declared = declaredSize(bytes, format, reader);
    if (!declared || maxPixelSize <= 0)
        return std::nullopt;
    Plan plan;
    plan.declared = *declared;
    plan.target = targetSize(plan.declared, maxPixelSize);
    if (format == Format::jpeg) {
        const std::optional<qint64> cost = jpegCost(bytes, plan.declared, plan.target);
        if (!cost)
            return std::nullopt;
        plan.decode = Decode::scaledByDecoder;
        plan.cost = *cost;
    } else if (format == Format::png && isPngReadScaled(bytes)) {
        // Rows are summed into the target as they are read.
        plan.decode = Decode::scaledByDecoder;
        plan.cost = qint64(plan.declared.width()) * 32;
    } else if (hasCanvas(format)) {
        // Both decode 32-bit bitmaps, scaled without a copy.
        const Canvas canvas = *canvasOf(bytes, format);
        if (!canvas.timely)
            return std::nullopt;
        plan.cost = canvas.cost;
    } else {
        // A decoder that does not say what it makes is counted as making 4 bytes a pixel and
        // needing a full-size copy.
        const QImage::Format pixels = reader.imageFormat();
        const int depth = QImage::toPixelFormat(pixels).bitsPerPixel();
        const qint64 perPixel = pixels == QImage::Format_Invalid
            ? 8
            : std::max(1, depth / 8) + (scalesWithoutCopy(pixels) ? 0 : 4);
        plan.cost = area(plan.declared) * perPixel;
    }
    return plan;
}

QByteArray decoderName(Format format)
{
    switch (format) {
    case Format::jpeg:
        return "jpeg";
    case Format::png:
        return "png";
    case Format::webp:
        return "webp";
    case Format::gif:
        return "gif";
    case Format::bmp:
        return "bmp";
    }
    return {};
}

// Sets reader to the one decoder of the format the bytes open with, when formats holds it; no
// other decoder is asked to look at the bytes. The format, when that decoder can read them and
// tells their size before decoding.
std::optional<Format> useDecoder(QImageReader &reader, const QByteArray &bytes, Formats formats)
{
    const std::optional<Format> format = formatOf(bytes);
    if (!format || !formats.testFlag(*format))
        return std::nullopt;
    reader.setAutoDetectImageFormat(false);
    reader.setFormat(decoderName(*format));
    if (!reader.canRead() || !reader.supportsOption(QImageIOHandler::Size))
        return std::nullopt;
    return format;
}

QImage upright(const QImage &image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return image;
    if (transformation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    QImage turned = image.mirrored(transformation & QImageIOHandler::TransformationMirror,
        transformation & QImageIOHandler::TransformationFlip);
    if (transformation & QImageIOHandler::TransformationRotate90)
        turned = turned.transformed(QTransform().rotate(90));
    return turned;
}

// Scales a whole decoded bitmap down without a second full-size bitmap where its format allows.
QImage scaledDown(QImage image, QSize target)
{
    if (image.format() == QImage::Format_ARGB32)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    else if (image.format() == QImage::Format_RGBA64)
        image.convertTo(QImage::Format_RGBA64_Premultiplied);
    else if (!scalesWithoutCopy(image.format()))
        image.convertTo(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.size() == target)
        return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The bytes the decoder is given: for a GIF its first frame alone, as counted, so that nothing
// the count passed over reaches the decoder; else the bytes as they are.
QByteArray decoderInput(const QByteArray &bytes, Formats formats)
{
    if (formatOf(bytes) != Format::gif || !formats.testFlag(Format::gif))
        return bytes;
    return ImageCanvas::gifFirstFrame(bytes).value_or(bytes);
}

void limitAllocations()
{
    // The limit is Qt's, shared by every reader: set once, and no file raises it.
    static std::once_flag limited;
    std::call_once(limited,
        [] { QImageReader::setAllocationLimit(int((decodingBudget + (1 << 20) - 1) >> 20)); });
}

} // namespace

std::optional<Format> formatOf(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xD8\xFF"))
        return Format::jpeg;
    if (bytes.startsWith("\x89PNG\r\n\x1A\n"))
        return Format::png;
    if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return Format::webp;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
        return Format::gif;
    if (bytes.startsWith("BM"))
        return Format::bmp;
    return std::nullopt;
}

std::optional<QSize> pixelSize(const QByteArray &bytes, Formats formats)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const std::optional<Format> format = useDecoder(reader, bytes, formats);
    if (!format)
        return std::nullopt;
    return declaredSize(bytes, *format, reader);
}

std::optional<qint64> decodingCost(const QByteArray &bytes, int maxPixelSize, Formats formats)
{
    const QByteArray input = decoderInput(bytes, formats);
    QBuffer buffer;
    buffer.setData(input);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const std::optional<Format> format = useDecoder(reader, input, formats);
    if (!format)
        return std::nullopt;
    const std::optional<Plan> planned = plan(input, *format, reader, std::max(1, maxPixelSize));
    return planned ? std::optional(planned->cost) : std::nullopt;
}

std::optional<QImage> image(const QByteArray &bytes, int maxPixelSize, int sourceLimit,
    std::stop_token stop, Formats formats)
{
    limitAllocations();
    const QByteArray input = decoderInput(bytes, formats);
    QImage decoded;
    Plan planned;
    QImageIOHandler::Transformations transformation = QImageIOHandler::TransformationNone;
    {
        StoppableBytes device(input, stop);
        QImageReader reader(&device);
        const std::optional<Format> format = useDecoder(reader, input, formats);
        if (!format)
            return std::nullopt;
        const std::optional<Plan> found = plan(input, *format, reader, maxPixelSize);
        if (!found || found->declared.width() > sourceLimit
            || found->declared.height() > sourceLimit || found->cost > decodingBudget)
            return std::nullopt;
        planned = *found;
        if (planned.decode == Decode::scaledByDecoder) {
            reader.setAutoTransform(true);
            if (planned.target != planned.declared)
                reader.setScaledSize(planned.target);
        } else {
            reader.setAutoTransform(false);
            transformation = reader.transformation();
        }
        decoded = reader.read();
        // The reader goes here: a decoder may hold on to the bitmap it made.
    }
    if (decoded.isNull() || stop.stop_requested())
        return std::nullopt;
    if (planned.decode == Decode::scaledByDecoder)
        return decoded;
    decoded = scaledDown(std::move(decoded), planned.target);
    if (stop.stop_requested())
        return std::nullopt;
    return upright(decoded, transformation);
}

} // namespace core::SafeImage
