// What the service hands over as an avatar is a picture and nothing more: only JPEG and PNG are
// decoded, recognised by their bytes; nothing a drawing names is opened; an icon hiding a larger
// picture is not decoded; and what takes a kept answer's place on disk is never waited on.

#include "avatar_fixture.h"
#include "await.h"
#include "blocking_files.h"
#include "crafted_image.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using testing_me::encodedImage;
using testing_me::request;

class AvatarAnswersTest : public testing::Test, public testing_me::AvatarServerFixture
{
protected:
    QString folder() const { return dir.filePath(QStringLiteral("avatars")); }
    // The plain files the cache keeps on disk.
    QStringList keptFiles() const
    {
        QStringList files;
        QDirIterator it(
            folder(), QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        return files;
    }
    const QUrl annURL = photoURL(QStringLiteral("ann"), QStringLiteral("1"));
};

// Drawings naming a named pipe and the program's own input (a pipe that stays open) would each
// hold a decoding thread for good with a reader that follows them, and then no avatar after them
// would decode. Neither file is opened, both give no picture, and an ordinary photo still shows.
TEST_F(AvatarAnswersTest, FilesThatADrawingNamesAreNeverOpened)
{
    const blocking::NamedPipe pipe(dir.filePath(QStringLiteral("pipe")));
    const blocking::InputPipe input;
    ASSERT_TRUE(pipe.isMade() && input.isReady());
    photos.insert(QStringLiteral("users/pip/avatar"), crafted::drawingNaming(pipe.path()));
    photos.insert(
        QStringLiteral("users/sid/avatar"), crafted::drawingNaming(QStringLiteral("/dev/stdin")));
    const QUrl pipeURL = photoURL(QStringLiteral("pip"), QStringLiteral("1"));
    const QUrl inputURL = photoURL(QStringLiteral("sid"), QStringLiteral("1"));

    const auto first = request(*cache, pipeURL);
    const auto second = request(*cache, inputURL);
    EXPECT_EVENTUALLY(first->done && second->done);
    const auto after = request(*cache, annURL);
    EXPECT_EVENTUALLY(after->done);

    EXPECT_FALSE(pipe.wasOpened());
    EXPECT_TRUE(input.isUnread());
    EXPECT_EQ(first->result, std::nullopt);
    EXPECT_EQ(second->result, std::nullopt);
    ASSERT_TRUE(after->result);
    EXPECT_EQ(after->result->size(), QSize(64, 64));
    EXPECT_EQ(keptFiles().size(), 1); // ann's photo alone
    cache.reset();
}

QByteArray written(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

QImage filled(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// A body the service sends as "image/png", and the picture expected of it.
struct AnswerCase
{
    const char *name;
    std::function<QByteArray()> body;
    std::optional<QSize> size;
    QColor color = {};
};

class AvatarAnswerFormats : public AvatarAnswersTest, public testing::WithParamInterface<AnswerCase>
{
};

// Only JPEG and PNG, what players' photos come in, are avatars. A refused answer is nothing, as
// any undecodable one, is not kept on disk and is asked for again next time.
TEST_P(AvatarAnswerFormats, OnlyJpegAndPngArePictures)
{
    photos.insert(QStringLiteral("users/ann/avatar"), GetParam().body());
    const auto answer = request(*cache, annURL);
    ASSERT_EVENTUALLY(answer->done);
    ASSERT_EQ(
        answer->result ? std::optional(answer->result->size()) : std::nullopt, GetParam().size);
    if (answer->result) {
        const QColor middle = answer->result->pixelColor(32, 24);
        EXPECT_NEAR(middle.red(), GetParam().color.red(), 8);
        EXPECT_NEAR(middle.green(), GetParam().color.green(), 8);
        EXPECT_NEAR(middle.blue(), GetParam().color.blue(), 8);
        EXPECT_EQ(keptFiles().size(), 1);
        return;
    }
    EXPECT_TRUE(keptFiles().isEmpty());
    const auto again = request(*cache, annURL);
    ASSERT_EVENTUALLY(again->done);
    EXPECT_EQ(requestsFor(QStringLiteral("users/ann/avatar")), 2);
}

INSTANTIATE_TEST_SUITE_P(Bodies, AvatarAnswerFormats,
    testing::Values(AnswerCase { "Jpeg",
                        [] { return encodedImage(QSize(64, 48), QColor(200, 40, 40), "JPEG"); },
                        QSize(64, 48), QColor(200, 40, 40) },
        AnswerCase { "Png", [] { return encodedImage(QSize(64, 48), QColor(40, 120, 200)); },
            QSize(64, 48), QColor(40, 120, 200) },
        // The directory says 16 x 16; the picture it holds is 2500 x 2500.
        AnswerCase { "IconHidingALargePicture",
            [] { return crafted::iconHolding(crafted::blackPng(2500, 2500, 0, false), 16); },
            std::nullopt },
        AnswerCase { "Icon",
            [] {
                return written(filled({ 32, 32 }, Qt::red), "ico");
            },
            std::nullopt },
        AnswerCase { "AppleIcon",
            [] {
                return written(filled({ 32, 32 }, Qt::red), "icns");
            },
            std::nullopt },
        AnswerCase { "Drawing", [] { return crafted::drawing(); }, std::nullopt },
        AnswerCase { "Tiff",
            [] {
                return written(filled({ 64, 48 }, Qt::red), "tiff");
            },
            std::nullopt },
        AnswerCase { "WebP",
            [] {
                return written(filled({ 64, 48 }, Qt::red), "webp");
            },
            std::nullopt },
        AnswerCase { "Bmp",
            [] {
                return written(filled({ 64, 48 }, Qt::red), "bmp");
            },
            std::nullopt },
        AnswerCase { "Gif", [] { return crafted::gif(64, 48, 64, 48); }, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// What takes the place of a kept answer on disk, given that place and a named pipe made beside
// the cache's folder.
struct PlaceCase
{
    const char *name;
    std::function<void(const QString &place, const QString &pipe)> put;
};

class AvatarKeptPlaces : public AvatarAnswersTest, public testing::WithParamInterface<PlaceCase>
{
};

// Whatever is found where a photo was kept, other than a plain file, is dropped unread and the
// photo downloaded again: a named pipe there is never opened (it would hold the window's thread
// until something wrote to it), a link is not followed.
TEST_P(AvatarKeptPlaces, AreDroppedUnreadAndThePhotoDownloadedAgain)
{
    ASSERT_TRUE(fake::await(cache->image(annURL)));
    const QStringList kept = keptFiles();
    ASSERT_EQ(kept.size(), 1);
    const QString place = kept.constFirst();
    cache.reset();
    ASSERT_TRUE(QFile::remove(place));
    const blocking::NamedPipe pipe(dir.filePath(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.isMade());
    GetParam().put(place, pipe.path());
    ASSERT_TRUE(QFileInfo(place).exists() || QFileInfo(place).isSymLink());

    cache = std::make_unique<me::AvatarImageCache>(folder(), cacheLimits());
    const auto answer = request(*cache, annURL);
    ASSERT_EVENTUALLY(answer->done);
    EXPECT_FALSE(pipe.wasOpened());
    ASSERT_TRUE(answer->result);
    EXPECT_EQ(answer->result->pixelColor(10, 10), QColor(40, 120, 200)); // the service's photo
    EXPECT_EQ(requestsFor(QStringLiteral("users/ann/avatar")), 2);
    const QFileInfo now(place);
    EXPECT_TRUE(now.isFile() && !now.isSymLink());
    cache.reset();
}

INSTANTIATE_TEST_SUITE_P(Places, AvatarKeptPlaces,
    testing::Values(PlaceCase { "NamedPipe",
                        [](const QString &place, const QString &pipe) {
                            // The same pipe under a second name: the test keeps its own.
                            ::link(QFile::encodeName(pipe).constData(),
                                QFile::encodeName(place).constData());
                        } },
        PlaceCase { "Folder",
            [](const QString &place, const QString &) {
                QDir().mkpath(place);
                QFile inside(place + QStringLiteral("/inside"));
                inside.open(QIODevice::WriteOnly);
                inside.write("x");
            } },
        PlaceCase { "LinkToAnotherPicture",
            [](const QString &place, const QString &pipe) {
                const QString elsewhere = QFileInfo(pipe).dir().filePath(QStringLiteral("red.png"));
                const QByteArray red = encodedImage(QSize(64, 64), Qt::red);
                QFile file(elsewhere);
                file.open(QIODevice::WriteOnly);
                file.write(red);
                file.close();
                QFile::link(elsewhere, place);
            } }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
