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
