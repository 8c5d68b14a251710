#include "core/safe_image.h"

#include "core/image_canvas.h"

#include "allocation_peak.h"
#include "crafted_image.h"
#include "crafted_jpeg.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stop_token>

using namespace core;
using crafted::blackPng;
using crafted::progressiveJpeg;
using crafted::scanStarts;
using crafted::widePng;
using crafted::withScans;

namespace {

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QImage filled(int width, int height, Qt::GlobalColor color = Qt::gray)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A JPEG whose EXIF orientation says "rotate 90 degrees clockwise to show": an APP1 segment with
// one IFD entry (tag 0x0112, SHORT, value 6) placed right after the start-of-image marker.
QByteArray withOrientationSix(const QByteArray &jpeg)
{
    const QByteArray tiff = QByteArray::fromHex("49492A0008000000" // little endian, IFD at 8
                                                "0100" // one entry
                                                "120103000100000006000000" // orientation = 6
                                                "00000000"); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment = QByteArray::fromHex("FFE1");
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// jpeg declaring another size and, when given, one sampling for every component ("11" is
// 4:4:4); its coded data stays that of the original picture.
QByteArray withFrame(QByteArray jpeg, int width, int height, std::optional<quint8> sampling = {})
{
    const qsizetype frame = jpeg.indexOf(QByteArrayView("\xFF\xC2", 2));
    EXPECT_GE(frame, 0);
    jpeg[frame + 5] = char(height >> 8);
    jpeg[frame + 6] = char(height & 0xFF);
    jpeg[frame + 7] = char(width >> 8);
    jpeg[frame + 8] = char(width & 0xFF);
    if (sampling) {
        const int components = quint8(jpeg[frame + 9]);
        for (int i = 0; i < components; ++i)
            jpeg[frame + 10 + 3 * i + 1] = char(*sampling);
    }
    return jpeg;
}

} // namespace

TEST(SafeImage, EmptyAndForeignBytesGiveNothing)
{
    for (const QByteArray &bytes :
        { QByteArray(), QByteArray("hello, this is a text file\n"), QByteArray(4096, '\xFF') }) {
        EXPECT_FALSE(SafeImage::pixelSize(bytes));
        EXPECT_FALSE(SafeImage::image(bytes, 480, 2048));
    }
    // A PNG cut short inside its header.
    EXPECT_FALSE(SafeImage::image(encoded(filled(64, 64), "png").left(40), 480, 2048));
}

TEST(SafeImage, TheSourceLimitIsCheckedOnTheDeclaredSize)
{
    const QByteArray atLimit = encoded(filled(2048, 1536), "png");
    EXPECT_EQ(SafeImage::pixelSize(atLimit), QSize(2048, 1536));
    EXPECT_TRUE(SafeImage::image(atLimit, 480, 2048));
    const QByteArray wide = encoded(filled(2049, 10), "png");
    EXPECT_FALSE(SafeImage::image(wide, 480, 2048));
    EXPECT_FALSE(SafeImage::image(encoded(filled(10, 2049), "jpeg"), 480, 2048));
}

TEST(SafeImage, DecodesStraightToTheBound)
{
    const QByteArray photo = encoded(filled(2000, 1000), "jpeg");
    const auto image = SafeImage::image(photo, 480, 2048);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(480, 240));
    // Never enlarged.
    EXPECT_EQ(SafeImage::image(encoded(filled(100, 50), "png"), 480, 2048)->size(), QSize(100, 50));
    EXPECT_FALSE(SafeImage::image(photo, 0, 2048));
}

TEST(SafeImage, OrientationIsApplied)
{
    // Stored 80 x 40: red on the left, blue on the right. Shown rotated clockwise, red is on top.
    QImage stored = filled(80, 40, Qt::blue);
    QPainter(&stored).fillRect(0, 0, 40, 40, Qt::red);
    const QByteArray jpeg = withOrientationSix(encoded(stored, "jpeg"));
    const auto upright = SafeImage::image(jpeg, 480, 2048);
    ASSERT_TRUE(upright);
    ASSERT_EQ(upright->size(), QSize(40, 80));
    EXPECT_GT(qRed(upright->pixel(20, 10)), 200);
    EXPECT_GT(qBlue(upright->pixel(20, 70)), 200);
    const auto scaled = SafeImage::image(jpeg, 20, 2048);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(scaled->size(), QSize(10, 20));
}

// A wide format is decoded whole before it is scaled: its declared size is held to the budget.
TEST(SafeImage, SixteenBitImagesAreDecodedWithinTheBudgetOrRefused)
{
    const QByteArray small = widePng(600, 300);
    ASSERT_EQ(SafeImage::pixelSize(small), QSize(600, 300));
    const auto decoded = SafeImage::image(small, 480, 2048);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(480, 240));

    // 48 megapixels of 8 bytes is the budget: one row more is past it, and well within the
    // photos' source limit.
    EXPECT_EQ(SafeImage::decodingCost(widePng(8000, 6000), 1024), SafeImage::decodingBudget);
    const QByteArray huge = widePng(8000, 6001);
    EXPECT_LT(huge.size(), 4 << 20);
    ASSERT_EQ(SafeImage::pixelSize(huge), QSize(8000, 6001));
    EXPECT_FALSE(SafeImage::image(huge, 1024, 16384));
    EXPECT_FALSE(SafeImage::image(widePng(16384, 16384), 1024, 16384));
}

// Each scan of a JPEG is a pass over the whole image: their number bounds the time of a decode,
// and is counted before decoding.
TEST(SafeImage, AJpegWithTooManyScansIsRefused)
{
    const QByteArray plain = progressiveJpeg(64, 48);
    ASSERT_EQ(scanStarts(plain).size(), 10);
    const QByteArray atLimit = withScans(plain, SafeImage::maxJpegScans);
    ASSERT_EQ(scanStarts(atLimit).size(), SafeImage::maxJpegScans);
    const auto decoded = SafeImage::image(atLimit, 480, 2048);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(64, 48));
    const QByteArray past = withScans(plain, SafeImage::maxJpegScans + 1);
    EXPECT_FALSE(SafeImage::decodingCost(past, 480));
    EXPECT_FALSE(SafeImage::image(past, 480, 2048));
    EXPECT_FALSE(SafeImage::image(withScans(plain, 3000), 1024, 16384));
}

// A JPEG in many scans is decoded into coefficients for the whole image, held until its end
// (2 bytes for each of a component's samples): they count in the budget whatever size the
// picture is decoded to.
struct ProgressiveCase
{
    const char *name;
    QSize size;
    std::optional<quint8> sampling; // the same for every component; absent keeps 4:2:0
    bool accepted;
};

class SafeImageProgressive : public testing::TestWithParam<ProgressiveCase>
{
};

TEST_P(SafeImageProgressive, CoefficientsCountInTheBudget)
{
    const ProgressiveCase &param = GetParam();
    const QByteArray jpeg = withFrame(
        progressiveJpeg(64, 48), param.size.width(), param.size.height(), param.sampling);
    ASSERT_EQ(SafeImage::pixelSize(jpeg), param.size);
    const std::optional<qint64> cost = SafeImage::decodingCost(jpeg, 1024);
    ASSERT_TRUE(cost);
    const qint64 samples
        = qint64(param.size.width()) * param.size.height() * (param.sampling ? 3 : 1 + 2 * 0.25);
    EXPECT_GE(*cost, 2 * samples);
    const auto decoded = SafeImage::image(jpeg, 1024, 16384);
    EXPECT_EQ(decoded.has_value(), param.accepted);
    if (decoded) {
        EXPECT_EQ(decoded->size(), param.size.scaled(1024, 1024, Qt::KeepAspectRatio));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SafeImageProgressive,
    testing::Values(ProgressiveCase { "Photo48MP", QSize(8000, 6000), {}, true },
        ProgressiveCase { "Photo48MPFullColour", QSize(8000, 6000), 0x11, true },
        ProgressiveCase { "Square8192FullColour", QSize(8192, 8192), 0x11, false },
        ProgressiveCase { "Square16384", QSize(16384, 16384), {}, false },
        ProgressiveCase { "Square16384FullColour", QSize(16384, 16384), 0x11, false }),
    [](const auto &info) { return std::string(info.param.name); });

// Formats decoded whole before they are scaled (interlaced PNG, grey PNG, WebP) are prepared
// up to a photo of 48 megapixels, and come out at the bound.
struct WholeCase
{
    const char *name;
    std::function<QByteArray()> make;
    QSize size;
    QColor middle = Qt::black;
};

class SafeImageWhole : public testing::TestWithParam<WholeCase>
{
};

TEST_P(SafeImageWhole, LargePhotosAreDecodedWithinTheBudget)
{
    const QByteArray bytes = GetParam().make();
    ASSERT_EQ(SafeImage::pixelSize(bytes), GetParam().size);
    const std::optional<qint64> cost = SafeImage::decodingCost(bytes, 1024);
    ASSERT_TRUE(cost);
    EXPECT_LE(*cost, SafeImage::decodingBudget);
    const auto decoded = SafeImage::image(bytes, 1024, 16384);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), GetParam().size.scaled(1024, 1024, Qt::KeepAspectRatio));
    EXPECT_EQ(decoded->pixelColor(decoded->width() / 2, decoded->height() / 2), GetParam().middle);
}

INSTANTIATE_TEST_SUITE_P(Formats, SafeImageWhole,
    testing::Values(
        WholeCase { "InterlacedPng", [] { return blackPng(6000, 4000, 2, true); }, { 6000, 4000 } },
        WholeCase { "InterlacedPngWithAlpha48MP", [] { return blackPng(8000, 6000, 6, true); },
            { 8000, 6000 }, Qt::transparent },
        WholeCase { "GreyPng48MP", [] { return blackPng(8000, 6000, 0, false); }, { 8000, 6000 } },
        WholeCase { "WebP", [] { return encoded(filled(6000, 4000, Qt::black), "webp"); },
            { 6000, 4000 } }),
    [](const auto &info) { return std::string(info.param.name); });

// A decode told to stop gives nothing, at whatever stage it is.
TEST(SafeImage, AStoppedDecodeGivesNothing)
{
    std::stop_source stop;
    stop.request_stop();
    for (const QByteArray &bytes :
        { progressiveJpeg(64, 48), encoded(filled(64, 48), "png"), blackPng(64, 48, 2, true) }) {
        ASSERT_TRUE(SafeImage::image(bytes, 480, 2048));
        EXPECT_FALSE(SafeImage::image(bytes, 480, 2048, stop.get_token()));
    }
}

TEST(SafeImage, AJpegCutShortIsRefused)
{
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QPainter(&photo).fillRect(0, 100, 300, 100, Qt::yellow);
    const QByteArray whole = encoded(photo, "jpeg");
    ASSERT_TRUE(SafeImage::image(whole, 480, 2048));
    // Trailing bytes after the end marker are common and harmless.
    EXPECT_TRUE(SafeImage::image(whole + QByteArray(64, '\0'), 480, 2048));
    EXPECT_FALSE(SafeImage::image(whole.left(whole.size() * 2 / 3), 480, 2048));
    EXPECT_FALSE(SafeImage::image(whole.chopped(2), 480, 2048));
}

// A picture is decoded only in a format recognised by its opening bytes, and only in formats
// whose declared size is the size decoded and whose reader reads nothing else: never a drawing
// (it may name files), nor an icon container (an entry may hide a larger picture), nor TIFF.
struct FormatCase
{
    const char *name;
    std::function<QByteArray()> make;
    std::optional<SafeImage::Format> format;
    QSize decoded = {};
};

class SafeImageFormats : public testing::TestWithParam<FormatCase>
{
};

TEST_P(SafeImageFormats, AreRecognisedByTheirBytes)
{
    const FormatCase &param = GetParam();
    const QByteArray bytes = param.make();
    EXPECT_EQ(SafeImage::formatOf(bytes), param.format);
    const auto decoded = SafeImage::image(bytes, 1024, 16384);
    EXPECT_EQ(decoded ? std::optional(decoded->size()) : std::nullopt,
        param.format ? std::optional(param.decoded) : std::nullopt);
    EXPECT_EQ(SafeImage::pixelSize(bytes).has_value(), param.format.has_value());
    // Narrowed to JPEG and PNG, the others give nothing.
    const SafeImage::Formats pictures
        = SafeImage::Formats(SafeImage::Format::jpeg) | SafeImage::Format::png;
    const bool picture = param.format && pictures.testFlag(*param.format);
    EXPECT_EQ(SafeImage::image(bytes, 1024, 16384, {}, pictures).has_value(), picture);
    EXPECT_EQ(SafeImage::pixelSize(bytes, pictures).has_value(), picture);
    EXPECT_EQ(SafeImage::decodingCost(bytes, 1024, pictures).has_value(), picture);
}

INSTANTIATE_TEST_SUITE_P(Formats, SafeImageFormats,
    testing::Values(FormatCase { "Jpeg", [] { return encoded(filled(64, 48), "jpeg"); },
                        SafeImage::Format::jpeg, { 64, 48 } },
        FormatCase { "Png", [] { return encoded(filled(64, 48), "png"); }, SafeImage::Format::png,
            { 64, 48 } },
        FormatCase { "WebP", [] { return encoded(filled(64, 48), "webp"); },
            SafeImage::Format::webp, { 64, 48 } },
        FormatCase { "Bmp", [] { return encoded(filled(64, 48), "bmp"); }, SafeImage::Format::bmp,
            { 64, 48 } },
        FormatCase { "Gif", [] { return crafted::gif(64, 48, 64, 48); }, SafeImage::Format::gif,
            { 64, 48 } },
        // A frame larger than its screen is cut to the screen.
        FormatCase { "GifFrameOverItsScreen", [] { return crafted::gif(16, 16, 600, 600); },
            SafeImage::Format::gif, { 16, 16 } },
        FormatCase { "IconHidingALargePicture",
            [] { return crafted::iconHolding(blackPng(2500, 2500, 0, false), 16); }, {} },
        FormatCase { "Icon", [] { return encoded(filled(32, 32), "ico"); }, {} },
        FormatCase { "AppleIcon", [] { return encoded(filled(32, 32), "icns"); }, {} },
        FormatCase { "Tiff", [] { return encoded(filled(64, 48), "tiff"); }, {} },
        FormatCase { "Drawing", [] { return crafted::drawing(); }, {} },
        // A RIFF container is a WebP only when its form says so, in a little-endian RIFF.
        FormatCase { "RiffWave",
            []() -> QByteArray {
                return QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20)
                    + QByteArray::fromHex("01000100401F0000803E000002001000");
            },
            {} },
        FormatCase { "WebPMarkedAsAnotherRiffForm",
            [] { return encoded(filled(64, 48), "webp").replace(8, 4, "AVI "); }, {} },
        FormatCase { "WebPInABigEndianRiff",
            [] { return encoded(filled(64, 48), "webp").replace(0, 4, "RIFX"); }, {} },
        FormatCase {
            "RiffCutBeforeItsForm", [] { return QByteArray("RIFF\x10\0\0\0WE", 10); }, {} },
        // A JPEG's opening behind a few other bytes is no JPEG.
        FormatCase { "JpegBehindOtherBytes",
            []() -> QByteArray { return QByteArray("<svg>") + encoded(filled(64, 48), "jpeg"); },
            {} }),
    [](const auto &info) { return std::string(info.param.name); });

// Pictures whose header shows less than their decoder makes (a GIF's screen around a small
// frame, an animated WebP's canvas, a GIF frame copied to be restored), others whose header is all
// there is to go by, and GIF data that decodes to far more than its screen and frame. Each is
// costed by the most its decode holds at once and refused before decoding when that is over the
// budget or its time is unbounded. The allocations are measured in the sanitizer build only.
struct CanvasCase
{
    const char *name;
    std::function<QByteArray()> make;
    std::optional<QSize> decoded; // absent: refused
};

class SafeImageCanvas : public testing::TestWithParam<CanvasCase>
{
};

TEST_P(SafeImageCanvas, IsCostedByWhatItsDecoderHolds)
{
    const QByteArray bytes = GetParam().make();
    const std::optional<qint64> cost = SafeImage::decodingCost(bytes, 1024);
    // The verdict comes before decoding: a file wrongly let through is not decoded here.
    ASSERT_EQ(cost && *cost <= SafeImage::decodingBudget, GetParam().decoded.has_value())
        << "costed " << cost.value_or(-1);
    std::optional<QImage> image;
    const std::optional<qint64> peak
        = support::allocationPeak([&] { image = SafeImage::image(bytes, 1024, 16384); });
    // What is held besides the decode: the reader, the scaled result and the scaling's rows.
    constexpr qint64 aside = qint64(6) << 20;
    if (!GetParam().decoded) {
        EXPECT_FALSE(image);
        if (peak) {
            EXPECT_LT(*peak, aside);
        }
        return;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), *GetParam().decoded);
    if (peak) {
        EXPECT_LE(*peak, *cost + aside) << "costed " << *cost;
    }
}

INSTANTIATE_TEST_SUITE_P(Headers, SafeImageCanvas,
    testing::Values(
        // 35 bytes whose screen is 9800 pixels square around a frame of one pixel.
        CanvasCase { "GifScreenAroundAPixel", [] { return crafted::gif(9800, 9800, 1, 1); }, {} },
        CanvasCase { "GifScreenAroundAPixelWithinTheBudget",
            [] { return crafted::gif(4000, 3000, 1, 1); }, QSize(1024, 768) },
        CanvasCase { "GifWithoutAScreenFrameFarOut",
            [] { return crafted::gif(0, 0, 1, 1, 3999, 2999); }, QSize(1024, 768) },
        // 1.6 MB whose screen is 16 pixels square, its first frame 65535 square: the decoder
        // passes over all its 4.3 billion pixels, on the screen or not.
        CanvasCase { "GifFrameFarOverItsScreen",
            [] {
                return crafted::gifHolding(
                    crafted::longRuns(qint64(65535) * 65535), 16, 16, 65535, 65535);
            },
            {} },
        // A frame restored afterwards is copied before it is drawn: the copy counts.
        CanvasCase { "GifRestoringItsFrame",
            [] {
                return crafted::gifHolding(
                    crafted::longRuns(3000 * 2000), 3000, 2000, 3000, 2000, 0, 0, true);
            },
            QSize(1024, 682) },
        CanvasCase { "GifRestoringItsFrameOverTheBudget",
            [] {
                return crafted::gifHolding(
                    crafted::longRuns(8000 * 8000), 8000, 8000, 8000, 8000, 0, 0, true);
            },
            {} },
        // A frame behind an extension whose first block is empty, which the decoder passes
        // over to read the next byte as a sub-block's length: a decoy frame of one pixel there
        // is no frame to it. The frame it decodes is the one counted, whatever their screen.
        CanvasCase { "GifBehindADecoyInAGraphicControl",
            [] {
                return crafted::gifBehindADecoy(
                    0xF9, crafted::longRuns(SafeImage::maxGifPixels + 1), 16, 16, 16, 16);
            },
            {} },
        CanvasCase { "GifBehindADecoyInAnApplicationExtension",
            [] {
                return crafted::gifBehindADecoy(
                    0xFF, crafted::longRuns(SafeImage::maxGifPixels + 1), 16, 16, 16, 16);
            },
            {} },
        CanvasCase { "GifWithoutAScreenBehindADecoy",
            [] {
                return crafted::gifBehindADecoy(0xF9, crafted::plainRuns(64 * 48), 0, 0, 64, 48);
            },
            QSize(64, 48) },
        // A code past the end of the table makes the entry after it decode to as many pixels as
        // the entry it names will: unknown when it is added, so counted as the most any entry
        // can.
        CanvasCase { "GifThroughACodePastItsTable",
            [] { return crafted::gifHolding(crafted::pastTheTable(0), 16, 16, 16, 16); },
            QSize(16, 16) },
        CanvasCase { "GifThroughACodePastItsTableOverTheLimit",
            [] {
                return crafted::gifHolding(
                    crafted::pastTheTable(SafeImage::maxGifPixels + 1), 16, 16, 16, 16);
            },
            {} },
        CanvasCase { "WebpCanvasAroundAPixel",
            [] {
                return crafted::animatedWebp(
                    encoded(filled(1, 1), "webp"), QSize(1, 1), 9800, 9800);
            },
            {} },
        CanvasCase { "WebpCanvasAroundAFrameWithinTheBudget",
            [] {
                return crafted::animatedWebp(
                    encoded(filled(64, 48), "webp"), QSize(64, 48), 4000, 3000);
            },
            QSize(1024, 768) },
        CanvasCase { "WebpLossless",
            [] { return encoded(filled(2000, 1500), "webp", 100); }, // 100 is lossless
            QSize(1024, 768) },
        CanvasCase { "BmpHeaderOverItsPixels", [] { return crafted::bmpHeader(4000, 3000); },
            QSize(1024, 768) },
        CanvasCase { "BmpHeaderOverTheBudget", [] { return crafted::bmpHeader(9800, 9800); }, {} },
        CanvasCase { "PngHeader", [] { return blackPng(3000, 2000, 2, false); }, QSize(1024, 682) },
        CanvasCase { "JpegHeaderOverItsScans",
            [] { return withFrame(progressiveJpeg(64, 48), 4000, 3000); }, QSize(1024, 768) }),
    [](const auto &info) { return std::string(info.param.name); });

// A GIF's decoder passes over every pixel its first frame's data holds, however small the frame
// and the screen they land on: a frame over its screen, or data running on past its frame, is
// refused once they are more than the largest screen the budget holds.
TEST(SafeImage, AGifDecodingToMorePixelsThanAScreenCanHoldIsRefused)
{
    const qint64 limit = SafeImage::maxGifPixels;
    for (const qint64 pixels : { limit, limit + 1 }) {
        const QByteArray data = crafted::longRuns(pixels);
        const bool accepted = pixels <= limit;
        for (const QSize frame : { QSize(16, 16), QSize(65535, 65535) }) {
            const QByteArray bytes
                = crafted::gifHolding(data, 16, 16, frame.width(), frame.height());
            ASSERT_EQ(SafeImage::pixelSize(bytes), QSize(16, 16));
            EXPECT_EQ(SafeImage::decodingCost(bytes, 1024).has_value(), accepted)
                << pixels << " pixels in a frame of " << frame.width();
        }
    }
    // Data coded plainly, a clear code before every two pixels, is counted as exactly.
    for (const QSize frame : { QSize(1, 1), QSize(64, 48), QSize(1023, 767) }) {
        const std::optional<ImageCanvas::Gif> gif
            = ImageCanvas::gif(crafted::gif(16, 16, frame.width(), frame.height()));
        ASSERT_TRUE(gif);
        EXPECT_EQ(gif->pixels, qint64(frame.width()) * frame.height());
    }
}

namespace {

// A GIF of 64 x 48 with a table of two colours (red, blue), parts after it, then the trailer.
QByteArray gifOf(const QByteArray &parts)
{
    return "GIF89a" + crafted::littleEndian(64, 2) + crafted::littleEndian(48, 2)
        + QByteArray::fromHex("800000FF00000000FF") + parts + ';';
}

// A frame over area whose picture data (minimum code size 2) is data, interlaced when asked, with
// its own table of two colours when given one.
QByteArray gifFrame(
    QRect area, const QByteArray &data, bool interlaced = false, const QByteArray &colours = {})
{
    const quint8 flags = (interlaced ? 0x40 : 0) | (colours.isEmpty() ? 0 : 0x80);
    return ',' + crafted::littleEndian(area.x(), 2) + crafted::littleEndian(area.y(), 2)
        + crafted::littleEndian(area.width(), 2) + crafted::littleEndian(area.height(), 2)
        + char(flags) + colours + char(2) + crafted::gifBlocks(data);
}

// A graphic control of a tenth of a second, the second colour see-through when asked.
QByteArray gifControl(bool seeThrough)
{
    return QByteArray::fromHex(seeThrough ? "21F904010A000100" : "21F904000A000000");
}

// The picture GIF's decoder makes of bytes, read straight.
QImage decodedGif(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    return image;
}

} // namespace

// A GIF's decoder is given its first frame alone, cut from the file: the picture is the one the
// decoder makes of the whole file, pixel for pixel, for the files encoders write.
struct GifFrameCase
{
    const char *name;
    std::function<QByteArray()> make;
};

void PrintTo(const GifFrameCase &file, std::ostream *out)
{
    *out << file.name;
}

class SafeImageGifFrame : public testing::TestWithParam<GifFrameCase>
{
};

TEST_P(SafeImageGifFrame, IsTheOneItsDecoderMakes)
{
    const QByteArray bytes = GetParam().make();
    const QImage whole = decodedGif(bytes);
    ASSERT_FALSE(whole.isNull());
    const auto shown = SafeImage::image(bytes, 1024, 16384);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->hasAlphaChannel(), whole.hasAlphaChannel());
    EXPECT_EQ(shown->convertToFormat(QImage::Format_ARGB32_Premultiplied),
        whole.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

INSTANTIATE_TEST_SUITE_P(Files, SafeImageGifFrame,
    testing::Values(GifFrameCase { "AnimatedWithASeeThroughColour",
                        [] {
                            const QByteArray loop = QByteArray::fromHex("21FF0B") + "NETSCAPE2.0"
                                + QByteArray::fromHex("03010000") + '\0';
                            const QByteArray comment
                                = QByteArray::fromHex("21FE05") + "hello" + '\0';
                            return gifOf(loop + comment + gifControl(true)
                                + gifFrame(QRect(8, 8, 32, 24), crafted::plainRuns(32 * 24, 5))
                                + gifControl(false)
                                + gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 1)));
                        } },
        GifFrameCase { "InterlacedWithItsOwnColours",
            [] {
                return gifOf(gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 7), true,
                    QByteArray::fromHex("00FF00FFFF00")));
            } },
        // Bytes after the end code in its sub-block are never read.
        GifFrameCase { "EndCodeBeforeItsBlockEnds",
            [] {
                return gifOf(gifFrame(
                    QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 3) + QByteArray(40, '\x55')));
            } },
        GifFrameCase { "CutShortInItsData",
            [] {
                return gifOf(gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 3)))
                    .chopped(600);
            } },
        // Small frames whose last byte holds the last pixel's code with the end code (45, 117
        // and 351 bits), that pixel of the second colour: the cut keeps that byte whole.
        GifFrameCase { "ThreeSquareEndingInItsLastByte",
            [] { return gifOf(gifFrame(QRect(0, 0, 3, 3), crafted::plainRuns(3 * 3, 5))); } },
        GifFrameCase { "FiveSquareEndingInItsLastByte",
            [] { return gifOf(gifFrame(QRect(0, 0, 5, 5), crafted::plainRuns(5 * 5, 7))); } },
        GifFrameCase { "ElevenBySevenEndingInItsLastByte",
            [] { return gifOf(gifFrame(QRect(2, 1, 11, 7), crafted::plainRuns(11 * 7, 3))); } }),
    [](const auto &info) { return std::string(info.param.name); });

// What a GIF's decoder is given is the first frame as counted and nothing the count passed over:
// no extension the decoder would read past (where a decoy frame hides), nothing after the end
// code, in its sub-block or in those after it, and no later frame. It is the file an encoder
// writes for that frame alone: the decode costs what that file does and makes its picture.
struct GifInputCase
{
    const char *name;
    std::function<QByteArray()> make;
    std::function<QByteArray()> counted; // the first frame alone, as an encoder writes it
};

void PrintTo(const GifInputCase &file, std::ostream *out)
{
    *out << file.name;
}

class SafeImageGifInput : public testing::TestWithParam<GifInputCase>
{
};

TEST_P(SafeImageGifInput, HoldsTheCountedFrameAlone)
{
    const QByteArray bytes = GetParam().make();
    const QByteArray counted = GetParam().counted();
    ASSERT_NE(bytes, counted);
    EXPECT_EQ(ImageCanvas::gifFirstFrame(bytes), counted);
    const std::optional<qint64> cost = SafeImage::decodingCost(bytes, 1024);
    ASSERT_TRUE(cost);
    EXPECT_EQ(cost, SafeImage::decodingCost(counted, 1024));
    const QImage expected = decodedGif(counted);
    ASSERT_FALSE(expected.isNull());
    const auto shown = SafeImage::image(bytes, 1024, 16384);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->convertToFormat(QImage::Format_ARGB32_Premultiplied),
        expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

INSTANTIATE_TEST_SUITE_P(Files, SafeImageGifInput,
    testing::Values(
        GifInputCase { "BytesAfterTheEndCodeInItsBlock",
            [] {
                return gifOf(gifFrame(
                    QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 3) + QByteArray(40, '\x55')));
            },
            [] { return gifOf(gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48, 3))); } },
        // A frame whose data ends a third of the way, then sub-blocks of codes for the rest.
        GifInputCase { "CodesAfterTheEndCode",
            [] {
                const QByteArray rest = crafted::plainRuns(20000, 1);
                return gifOf(gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(1024, 7) + rest));
            },
            [] { return gifOf(gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(1024, 7))); } },
        GifInputCase { "ALaterFrame",
            [] {
                return gifOf(gifFrame(QRect(0, 0, 16, 16), crafted::plainRuns(16 * 16, 5))
                    + gifControl(false)
                    + gifFrame(QRect(0, 0, 64, 48), crafted::plainRuns(64 * 48)));
            },
            [] { return gifOf(gifFrame(QRect(0, 0, 16, 16), crafted::plainRuns(16 * 16, 5))); } },
        GifInputCase { "BehindADecoyInAGraphicControl",
            [] {
                return crafted::gifBehindADecoy(
                    0xF9, crafted::plainRuns(16 * 16, 5), 16, 16, 16, 16);
            },
            [] {
                // The control, its fields all 0 as the decoder takes an empty block's.
                return crafted::gifHolding(crafted::plainRuns(16 * 16, 5), 16, 16, 16, 16)
                    .insert(13 + 6, QByteArray::fromHex("21F9040000000000"));
            } },
        GifInputCase { "BehindADecoyInAnApplicationExtension",
            [] {
                return crafted::gifBehindADecoy(
                    0xFF, crafted::plainRuns(16 * 16, 5), 16, 16, 16, 16);
            },
            [] { return crafted::gifHolding(crafted::plainRuns(16 * 16, 5), 16, 16, 16, 16); } }),
    [](const auto &info) { return std::string(info.param.name); });

// The sizes read from a WebP's headers are the sizes decoded, to the pixel, for each kind of
// frame the writer makes: lossy, lossy with an alpha plane, lossless, lossless with alpha.
struct WebpCase
{
    const char *name;
    QImage::Format pixels;
    int quality; // 100 is lossless
    const char *frameChunk;
};

class SafeImageWebp : public testing::TestWithParam<WebpCase>
{
};

TEST_P(SafeImageWebp, SizesAreExact)
{
    for (const QSize size : { QSize(1, 1), QSize(33, 17), QSize(17, 33), QSize(1023, 766) }) {
        QImage picture(size, GetParam().pixels);
        picture.fill(QColor(40, 120, 200, 128));
        const QByteArray bytes = encoded(picture, "webp", GetParam().quality);
        ASSERT_TRUE(bytes.contains(GetParam().frameChunk)) << "not the kind of frame meant";
        EXPECT_EQ(SafeImage::pixelSize(bytes), size);
        EXPECT_TRUE(SafeImage::decodingCost(bytes, 1024));
        const auto decoded = SafeImage::image(bytes, 1024, 16384);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->size(), size);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, SafeImageWebp,
    testing::Values(WebpCase { "Lossy", QImage::Format_RGB32, 80, "VP8 " },
        WebpCase { "LossyWithAlpha", QImage::Format_ARGB32, 80, "ALPH" },
        WebpCase { "Lossless", QImage::Format_RGB32, 100, "VP8L" },
        WebpCase { "LosslessWithAlpha", QImage::Format_ARGB32, 100, "VP8L" }),
    [](const auto &info) { return std::string(info.param.name); });
