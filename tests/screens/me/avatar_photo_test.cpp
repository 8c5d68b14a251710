// The avatar photo made from a picked image: bounded decoding, the centred square, the size and
// the byte budget, orientation, and the bytes it refuses.

#include "screens/me/avatar_photo.h"
#include "screens/me/profile_editor.h"

#include "blocking_files.h"
#include "crafted_image.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QImage decoded(const QByteArray &bytes)
{
    return QImage::fromData(bytes, "JPEG");
}

// Noise, so that the JPEG's size depends on its quality.
QImage noisy(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 12345;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            image.setPixel(x, y, state >> 8);
        }
    return image;
}

// A JPEG whose EXIF orientation says "rotate 90 degrees clockwise to show".
QByteArray withOrientationSix(const QByteArray &jpeg)
{
    const QByteArray tiff = QByteArray::fromHex("49492A00080000000100120103000100000006000000"
                                                "00000000");
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(payload.size()) + 2;
    QByteArray segment = QByteArray::fromHex("FFE1");
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

TEST(AvatarPhoto, ALandscapePhotoBecomesAJpegOf320Square)
{
    const auto photo = me::squareAvatarJPEG(
        encoded(noisy(3000, 2000), "png"), me::avatarPhotoBudget, me::avatarPhotoSide);
    ASSERT_TRUE(photo);
    EXPECT_TRUE(photo->startsWith("\xFF\xD8"));
    EXPECT_EQ(decoded(*photo).size(), QSize(320, 320));
    EXPECT_LE(photo->size(), me::avatarPhotoBudget);
}

TEST(AvatarPhoto, ASmallImageKeepsItsCentredSquareUnenlarged)
{
    EXPECT_EQ(me::centredSquare(QSize(100, 80)), QRect(10, 0, 80, 80));
    EXPECT_EQ(me::centredSquare(QSize(81, 100)), QRect(0, 9, 81, 81));
    // Red margins of ten columns each side of a blue square: only blue is left.
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter(&image).fillRect(10, 0, 80, 80, Qt::blue);
    const auto photo = me::squareAvatarJPEG(encoded(image, "png"), 220000, 320);
    ASSERT_TRUE(photo);
    const QImage square = decoded(*photo);
    ASSERT_EQ(square.size(), QSize(80, 80));
    for (const QPoint at : { QPoint(1, 40), QPoint(78, 40), QPoint(40, 1) })
        EXPECT_GT(qBlue(square.pixel(at)), 200) << at.x() << "," << at.y();
}

TEST(AvatarPhoto, BytesThatAreNoUsableImageGiveNothing)
{
    EXPECT_FALSE(me::squareAvatarJPEG(QByteArray(), 220000, 320));
    EXPECT_FALSE(me::squareAvatarJPEG(QByteArray("GIF89a but not really"), 220000, 320));
    EXPECT_FALSE(me::squareAvatarJPEG(encoded(noisy(64, 64), "png").left(60), 220000, 320));
    QImage wide(16385, 1, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    EXPECT_FALSE(me::squareAvatarJPEG(encoded(wide, "png"), 220000, 320));
}

TEST(AvatarPhoto, AHugeDeclaredSizeIsRefusedBeforeDecoding)
{
    // A PNG whose header declares 100000 x 100000 pixels, with almost nothing after it.
    QByteArray png = encoded(noisy(8, 8), "png");
    png.replace(16, 8, QByteArray::fromHex("000186A0000186A0"));
    EXPECT_FALSE(me::squareAvatarJPEG(png, 220000, 320));
}

TEST(AvatarPhoto, ATinyBudgetEndsAtTheLowestQuality)
{
    const QByteArray source = encoded(noisy(400, 400), "png");
    const auto photo = me::squareAvatarJPEG(source, 10, 320);
    ASSERT_TRUE(photo);
    const QImage expected = decoded(*me::squareAvatarJPEG(source, 1 << 30, 320));
    EXPECT_GT(photo->size(), 10); // over the budget, but the smallest there is
    EXPECT_LT(photo->size(), me::squareAvatarJPEG(source, 1 << 30, 320)->size());
    EXPECT_EQ(decoded(*photo).size(), expected.size());
}

// A 320-pixel square photo is saved as it is, at the best quality of 85, 72, 58, 45 and 32 that
// fits the budget, else at 25.
TEST(AvatarPhoto, TheBestQualityThatFitsIsKept)
{
    const QImage square = noisy(320, 320);
    const QByteArray source = encoded(square, "png");
    const auto at = [&square](int quality) { return encoded(square, "jpeg", quality); };
    ASSERT_GT(at(85).size(), at(72).size());
    ASSERT_GT(at(45).size(), at(32).size());
    const struct
    {
        const char *name;
        qint64 budget;
        int quality;
    } cases[] = {
        { "ample", 1 << 30, 85 },
        { "exactly quality 85", at(85).size(), 85 },
        { "a byte under quality 85", at(85).size() - 1, 72 },
        { "exactly quality 58", at(58).size(), 58 },
        { "a byte under quality 45", at(45).size() - 1, 32 },
        { "a byte under quality 32", at(32).size() - 1, 25 },
    };
    for (const auto &c : cases) {
        const auto photo = me::squareAvatarJPEG(source, c.budget, 320);
        ASSERT_TRUE(photo) << c.name;
        EXPECT_EQ(*photo, at(c.quality)) << c.name;
    }
}

TEST(AvatarPhoto, ASidewaysPhotoComesOutUpright)
{
    // Stored 80 x 40, red left and blue right; shown rotated clockwise, red is on top.
    QImage stored(80, 40, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 40, 40, Qt::red);
    const auto photo
        = me::squareAvatarJPEG(withOrientationSix(encoded(stored, "jpeg", 95)), 220000, 320);
    ASSERT_TRUE(photo);
    // Upright it is 40 x 80, and its centred square straddles red above and blue below.
    const QImage square = decoded(*photo);
    ASSERT_EQ(square.size(), QSize(40, 40));
    EXPECT_GT(qRed(square.pixel(20, 4)), 200);
    EXPECT_GT(qBlue(square.pixel(20, 36)), 200);
}

// Only pictures whose reader reads nothing but their bytes make photos: a drawing (here one
// naming a named pipe, which a reader that followed it would wait on for good) and an icon that
// holds a larger picture than its directory declares give nothing; the other formats the photo
// chooser offers are taken.
TEST(AvatarPhoto, OnlyPicturesThatHoldNothingElseAreTaken)
{
    QTemporaryDir dir;
    const blocking::NamedPipe pipe(dir.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.isMade());
    EXPECT_FALSE(me::squareAvatarJPEG(crafted::drawingNaming(pipe.path()), 220000, 320));
    EXPECT_FALSE(pipe.wasOpened());
    EXPECT_FALSE(me::squareAvatarJPEG(crafted::drawing(), 220000, 320));
    EXPECT_FALSE(me::squareAvatarJPEG(
        crafted::iconHolding(crafted::blackPng(2500, 2500, 0, false), 16), 220000, 320));
    EXPECT_FALSE(me::squareAvatarJPEG(encoded(noisy(32, 32), "ico"), 220000, 320));

    for (const QByteArray &bytes : { encoded(noisy(64, 48), "webp"), encoded(noisy(64, 48), "bmp"),
             crafted::gif(64, 48, 64, 48) }) {
        const auto photo = me::squareAvatarJPEG(bytes, 220000, 320);
        ASSERT_TRUE(photo);
        EXPECT_EQ(decoded(*photo).size(), QSize(48, 48));
    }
}

// The photo dialog offers only files a photo is made from: an image of every name it lists
// becomes a photo; and it lists every format read here, in lower and upper case.
TEST(AvatarPhoto, TheDialogOffersWhatIsReadAndNothingElse)
{
    QStringList filters;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&filters] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            filters = dialog->nameFilters();
            dialog->reject();
        }
    });
    poll.start();
    bool chosen = false;
    me::desktopPhotoChooser()(nullptr, [&chosen](const QString &) { chosen = true; });
    poll.stop();
    EXPECT_FALSE(chosen);
    ASSERT_EQ(filters.size(), 1);

    QStringList offered;
    QRegularExpressionMatchIterator patterns
        = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).globalMatch(filters.first());
    while (patterns.hasNext())
        offered.append(patterns.next().captured(1));
    ASSERT_FALSE(offered.isEmpty()) << filters.first().toStdString();
    for (const QString &name : std::as_const(offered)) {
        const QString suffix = name.toLower();
        QByteArray image;
        if (suffix == u"gif")
            image = crafted::gif(64, 48, 64, 48); // Qt writes no GIF
        else if (QImageWriter::supportedImageFormats().contains(suffix.toLatin1()))
            image = encoded(noisy(64, 48), suffix.toLatin1().constData());
        if (image.isEmpty()) {
            ADD_FAILURE() << "*." << suffix.toStdString()
                          << " is offered, but no such image is read or written here";
            continue;
        }
        const auto photo = me::squareAvatarJPEG(image, 220000, 320);
        ASSERT_TRUE(photo) << suffix.toStdString();
        EXPECT_EQ(decoded(*photo).size(), QSize(48, 48)) << suffix.toStdString();
    }
    const QList<QByteArray> readers = QImageReader::supportedImageFormats();
    const std::pair<const char *, const char *> named[] = { { "jpeg", "jpg" }, { "jpeg", "jpeg" },
        { "png", "png" }, { "webp", "webp" }, { "gif", "gif" }, { "bmp", "bmp" } };
    for (const auto &[reader, suffix] : named) {
        if (readers.contains(reader)) {
            EXPECT_TRUE(offered.contains(QString::fromLatin1(suffix))) << suffix;
            EXPECT_TRUE(offered.contains(QString::fromLatin1(suffix).toUpper())) << suffix;
        }
    }
}

} // namespace
