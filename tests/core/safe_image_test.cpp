#include "core/safe_image.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

using namespace core;

namespace {

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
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

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value)
{
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

QByteArray chunk(const char *type, const QByteArray &data)
{
    const QByteArray body = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + body + bigEndian(crc32(body));
}

// A zlib stream of length zero bytes, small however long: one fixed-Huffman block of a zero
// followed by copies of 258 bytes at distance 1 (13 bits each).
QByteArray zeros(qint64 length)
{
    QByteArray out("\x78\x01");
    quint32 bits = 0;
    int count = 0;
    const auto put = [&](quint32 code, int width) { // Huffman codes go most significant first
        for (int i = width - 1; i >= 0; --i) {
            bits |= ((code >> i) & 1u) << count;
            if (++count == 8) {
                out.append(char(bits));
                bits = 0;
                count = 0;
            }
        }
    };
    put(1, 1); // last block
    put(2, 2); // fixed codes (type 01, written least significant first)
    qint64 left = length;
    put(0x30, 8); // the literal 0
    --left;
    for (; left >= 258; left -= 258) {
        put(0xC5, 8); // length 258
        put(0, 5); // distance 1
    }
    for (; left > 0; --left)
        put(0x30, 8);
    put(0, 7); // end of block
    if (count > 0)
        out.append(char(bits));
    const quint32 adler = (quint32(length % 65521) << 16) | 1u;
    return out + bigEndian(adler);
}

// A fully transparent 16-bit RGBA PNG of the given size, made without ever holding its pixels.
QByteArray widePng(quint32 width, quint32 height)
{
    const QByteArray header = bigEndian(width) + bigEndian(height)
        + QByteArray::fromHex("1006000000"); // 16 bits, RGBA, no interlace
    const qint64 raw = qint64(height) * (1 + qint64(width) * 8); // a filter byte per row
    return QByteArray::fromHex("89504E470D0A1A0A") + chunk("IHDR", header)
        + chunk("IDAT", zeros(raw)) + chunk("IEND", {});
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

    // 4096 x 4096 x 8 bytes is twice the budget, and well within the photos' source limit.
    const QByteArray huge = widePng(4096, 4096);
    EXPECT_LT(huge.size(), 2 << 20);
    ASSERT_EQ(SafeImage::pixelSize(huge), QSize(4096, 4096));
    EXPECT_FALSE(SafeImage::image(huge, 1024, 16384));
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
