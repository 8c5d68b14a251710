/*
 * Runs the avatar image cache against a local HTTP server and checks the images that come out, the
 * requests that were made and what stays in memory or on disk. A test scripts the server's next
 * answer with inject, asks for a photo and then reads the server's log, so a fault has to be
 * injected before the request it is meant for. fetch waits for the result, while request returns a
 * record that can be watched as the download runs. Body limits go through one parameterised test,
 * and the closing test checks the painting of a square picture by itself.
 */
#include "avatar_fixture.h"

#include "await.h"
#include "crafted_jpeg.h"
#include "stream_server.h"

#include "screens/me/avatar_disk_store.h"

#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using testing_me::encodedImage;
using testing_me::request;

class AvatarImageCacheTest : public testing::Test, public testing_me::AvatarServerFixture
{
protected:
    // Waits until the task ends, so it suits only answers that come by themselves. A test that
    // must release, time out or inspect an open download uses request instead.
    std::optional<QImage> fetch(const QUrl &url) { return fake::await(cache->image(url)); }
    const QString annPath = QStringLiteral("users/ann/avatar");
};

TEST_F(AvatarImageCacheTest, SimultaneousRequestsShareOneDownloadAndTheCacheAnswersAtOnce)
{
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("3"));
    // The held answer keeps the download open while both requests are made and isLoading is read;
    // a quick answer could end it before the check.
    server.inject(fake::Fault::hold());
    const auto first = request(*cache, url);
    const auto second = request(*cache, url);
    ASSERT_EVENTUALLY(server.requests().size() == 1);
    EXPECT_TRUE(cache->isLoading(url));
    server.releaseHeld();
    ASSERT_EVENTUALLY(first->done && second->done);

    ASSERT_TRUE(first->result && second->result);
    EXPECT_EQ(first->result->size(), QSize(64, 64));
    // Two QImages have the same cacheKey only when they share their data, so equal keys rule out
    // two decodes of the same bytes.
    EXPECT_EQ(first->result->cacheKey(), second->result->cacheKey()); // one decoded image
    EXPECT_FALSE(cache->isLoading(url));
    const fake::RecordedRequest &sent = server.requests().constFirst();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.query, QStringLiteral("v=3"));
    EXPECT_EQ(sent.header("Accept"), "image/*");
    EXPECT_FALSE(sent.hasHeader("Authorization"));

    // The task is kept and not awaited, so that isReady shows whether the call finished without
    // suspending.
    QCoro::Task<std::optional<QImage>> again = cache->image(url);
    EXPECT_TRUE(again.isReady()); // no network, no waiting
    EXPECT_EQ(server.requests().size(), 1);
    ASSERT_TRUE(cache->cached(url));

    // A new version is a new address, fetched although the old one is held.
    EXPECT_TRUE(fetch(photoURL(QStringLiteral("ann"), QStringLiteral("4"))));
    // requestsFor counts by path and leaves out the query, so v=3 and v=4 add up to 2.
    EXPECT_EQ(requestsFor(annPath), 2);
}

TEST_F(AvatarImageCacheTest, RefusedAnswersGiveNothingAndAreTriedAgain)
{
    // The body is a valid picture in each pass, so the status alone must cause the refusal. The
    // 302 carries no Location and so leads nowhere.
    for (const int status : { 404, 500, 302 }) {
        SCOPED_TRACE(status);
        server.clearRequests();
        // The status doubles as the version, which gives each pass an address of its own;
        // otherwise the photo kept by the pass before would answer.
        const QUrl url = photoURL(QStringLiteral("ann"), QString::number(status));
        // The fault serves one request. The second fetch gets the normal photo, which makes two
        // requests in each pass.
        server.inject(fake::Fault::respond({ status, encodedImage(QSize(8, 8)), "image/png", {} }));
        EXPECT_EQ(fetch(url), std::nullopt);
        EXPECT_FALSE(cache->cached(url));
        EXPECT_TRUE(fetch(url)); // the next request downloads again, and this time it works
        EXPECT_EQ(requestsFor(annPath), 2);
    }
}

TEST_F(AvatarImageCacheTest, ForeignAddressesAreNotRequested)
{
    // One address has another host, one has a loopback host under another scheme, and the last has
    // neither scheme nor host.
    for (const char *address : { "http://example.com/v1/users/ann/avatar?v=1",
             "ftp://127.0.0.1/users/ann/avatar?v=1", "not an address" }) {
        EXPECT_EQ(fetch(QUrl(QString::fromLatin1(address))), std::nullopt) << address;
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AvatarImageCacheTest, AnEarlierRunsPhotoIsServedFromDisk)
{
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("9"));
    ASSERT_TRUE(fetch(url));
    // A new cache over the same folder starts with empty memory, as after a launch, so the photo
    // can come only from the folder or the service.
    cache = std::make_unique<me::AvatarImageCache>(dir.filePath(QStringLiteral("avatars")));
    photos.clear(); // the service would now say 404
    const std::optional<QImage> image = fetch(url);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 64));
    // The one request is the download that filled the folder; the second cache made none.
    EXPECT_EQ(requestsFor(annPath), 1);
}

// A kept photo is decoded away from the window's thread: the request does not end inside the
// call that makes it.
TEST_F(AvatarImageCacheTest, AKeptPhotoIsDecodedAwayFromTheWindowsThread)
{
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("9"));
    ASSERT_TRUE(fetch(url));
    cache = std::make_unique<me::AvatarImageCache>(
        dir.filePath(QStringLiteral("avatars")), cacheLimits());
    QCoro::Task<std::optional<QImage>> task = cache->image(url);
    // A photo in memory gives a ready task, but one that is only on disk must not: a ready task
    // here would mean that the decoding was done inside the call.
    EXPECT_FALSE(task.isReady());
    const std::optional<QImage> image = fake::await(std::move(task));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 64));
    EXPECT_EQ(requestsFor(annPath), 1);
}

// A kept answer that is refused now (here a JPEG of too many scans) is dropped from the disk and
// downloaded again, so it costs nothing at the next launch.
TEST_F(AvatarImageCacheTest, AKeptPhotoThatIsRefusedIsDroppedAndDownloadedAgain)
{
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("5"));
    const QString folder = dir.filePath(QStringLiteral("avatars"));
    // The old cache goes first, so that the crafted file is written while no cache is using the
    // folder and the next one has to find it there.
    cache.reset();
    me::AvatarDiskStore disk(folder, quickLimits().diskBytes);
    disk.write(url, crafted::withScans(crafted::progressiveJpeg(64, 48), 101));
    cache = std::make_unique<me::AvatarImageCache>(folder, cacheLimits());
    const std::optional<QImage> image = fetch(url);
    ASSERT_TRUE(image);
    // The crafted JPEG is made as 64 × 48, so a height of 64 tells the service's photo from the
    // kept one.
    EXPECT_EQ(image->size(), QSize(64, 64)); // the service's photo
    EXPECT_EQ(requestsFor(annPath), 1);
    // The folder now holds the service's bytes exactly as sent, so the refused file was replaced
    // and the photo was not encoded anew.
    EXPECT_EQ(disk.read(url, quickLimits().maxBodyBytes), photos.value(annPath));
}

// What the server sends for ann's photo, and whether a photo of what size comes out.
struct BodyCase
{
    // Also becomes the test's name through the generator at the end of the list, so it must be
    // unique and hold only letters, digits and underscores.
    const char *name;
    std::function<void(fake::HttpServer &)> serve;
    // Empty when the answer must be refused.
    std::optional<QSize> expected;
    bool silent = false; // the server never answers: the download's wait runs out
};

// GoogleTest builds a new fixture for each case, so all of them can use version 1 of ann's photo
// without meeting another case's result.
class AvatarBodies : public AvatarImageCacheTest, public testing::WithParamInterface<BodyCase>
{
};

TEST_P(AvatarBodies, DecodeWithinTheLimits)
{
    GetParam().serve(server);
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("1"));
    const auto pending = request(*cache, url);
    // The wait is ended through the fixture's timers and not by real time. The request must have
    // arrived first, so that the download is under way when its time runs out.
    if (GetParam().silent) {
        ASSERT_EVENTUALLY(server.requests().size() == 1);
        EXPECT_FALSE(pending->done);
        ASSERT_TRUE(timers.runOut(cacheLimits().timeout));
    }
    ASSERT_EVENTUALLY(pending->done);
    const std::optional<QImage> &image = pending->result;
    // Comparing optional sizes covers both failures at once: a photo where none is due, and a
    // photo of the wrong size.
    EXPECT_EQ(image ? std::optional(image->size()) : std::nullopt, GetParam().expected);
    EXPECT_FALSE(cache->isLoading(url));
}

fake::Fault answer(const QByteArray &body, const QByteArray &type = "image/png")
{
    return fake::Fault::respond({ 200, body, type, {} });
}

// Gives the first half of a PNG with varied pixels. The variety keeps the file from shrinking to a
// few bytes, so the cut falls in the pixel data: the header still states 64 × 64, and only
// decoding finds that the rest is missing.
QByteArray truncatedPhoto()
{
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.left(bytes.size() / 2);
}

// A photo of 64 × 64 followed by filler up to size bytes; decoders stop at the image's end.
QByteArray paddedPhoto(qint64 size)
{
    // size must be at least the photo's own length. A smaller one adds no filler, and the result
    // is then longer than asked.
    QByteArray bytes = encodedImage(QSize(64, 64));
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Several cases stand in pairs around a limit. A side of 2048 is taken and a side of 2049 refused,
// although 2049 × 16 has far fewer pixels than 2048 × 2048, so the side counts and not the area.
// The oversized bodies are 200 × 1024 = 204800 bytes, once with a stated length and once without,
// since a cache that trusted only the header would miss the second. The drop is repeated so that
// up to two further attempts fail as well.
INSTANTIATE_TEST_SUITE_P(Bodies, AvatarBodies,
    testing::Values(
        BodyCase { "Square2048IsScaledTo480",
            [](fake::HttpServer &s) { s.inject(answer(encodedImage(QSize(2048, 2048)))); },
            QSize(480, 480) },
        BodyCase { "Side2049IsRefused",
            [](fake::HttpServer &s) { s.inject(answer(encodedImage(QSize(2049, 16)))); },
            std::nullopt },
        BodyCase { "BodyExactlyAtTheCapIsTaken",
            [](fake::HttpServer &s) {
                s.inject(answer(
                    paddedPhoto(testing_me::AvatarServerFixture::quickLimits().maxBodyBytes)));
            },
            QSize(64, 64) },
        BodyCase { "BodyOneByteOverTheCapIsRefused",
            [](fake::HttpServer &s) {
                // The picture is the same as in the case before and would decode; the one extra
                // byte is the only reason to refuse it.
                s.inject(answer(
                    paddedPhoto(testing_me::AvatarServerFixture::quickLimits().maxBodyBytes + 1)));
            },
            std::nullopt },
        BodyCase { "Wide3000IsRefused",
            [](fake::HttpServer &s) { s.inject(answer(encodedImage(QSize(3000, 1000)))); },
            std::nullopt },
        BodyCase { "TallPhotoKeepsItsShape",
            [](fake::HttpServer &s) {
                // The longer side is brought to 480: 480 / 1200 = 0.4, and 0.4 × 600 = 240.
                s.inject(answer(encodedImage(QSize(600, 1200), Qt::red, "JPEG"), "image/jpeg"));
            },
            QSize(240, 480) },
        BodyCase { "NotAnImage",
            [](fake::HttpServer &s) { s.inject(answer("<html>hello</html>", "text/html")); },
            std::nullopt },
        BodyCase { "JpegOfTooManyScans",
            [](fake::HttpServer &s) {
                // At 64 × 48 the picture is far inside the side limit, so its dimensions cannot be
                // what refuses it.
                s.inject(answer(
                    crafted::withScans(crafted::progressiveJpeg(64, 48), 101), "image/jpeg"));
            },
            std::nullopt },
        BodyCase { "TruncatedImage",
            [](fake::HttpServer &s) { s.inject(answer(truncatedPhoto())); }, std::nullopt },
        BodyCase { "DeclaredBodyOverTheCap",
            [](fake::HttpServer &s) { s.inject(fake::Fault::oversized(200 << 10)); },
            std::nullopt },
        BodyCase { "UndeclaredBodyOverTheCap",
            [](fake::HttpServer &s) { s.inject(fake::Fault::oversized(200 << 10, false)); },
            std::nullopt },
        BodyCase { "ServerThatHangs", [](fake::HttpServer &s) { s.inject(fake::Fault::stall()); },
            std::nullopt, true },
        BodyCase { "ConnectionDropped",
            [](fake::HttpServer &s) { s.inject(fake::Fault::drop().times(3)); }, std::nullopt }),
    [](const auto &info) { return std::string(info.param.name); });

// A photo that never ends and states no length, while the window's thread is busy: Qt reads only
// a little ahead of the cache, so the server cannot push much more than the cap before the
// download is cut off.
TEST_F(AvatarImageCacheTest, AnEndlessAnswerIsCutOffAtTheCap)
{
    // 2^40 bytes are more than the test can receive, so the flood does not end by itself. The
    // qint64 is needed because the shift would overflow an int.
    fake::StreamServer flood(fake::StreamServer::Mode::flood, qint64(1) << 40);
    me::AvatarImageCache::Limits limits;
    // A long timeout makes sure that the cap ends the download and not the clock.
    limits.timeout = std::chrono::minutes(1);
    const qint64 cap = limits.maxBodyBytes;
    me::AvatarImageCache endless(QString(), limits);
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/v1/users/ann/avatar?v=1").arg(flood.port()));
    const auto pending = request(endless, url);
    ASSERT_EVENTUALLY(flood.sentBytes() > 0);
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Sleeping without running the event loop is what keeps this thread busy. The loop stops early
    // only at 8 times the cap, beyond the 4 times allowed below, so a passing run takes the full
    // three seconds.
    while (flood.sentBytes() < 8 * cap && std::chrono::steady_clock::now() < busyUntil)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_LT(flood.sentBytes(), 4 * cap) << "while the window's thread was busy";

    // Waiting here runs the event loop again, and only then can the cache notice the excess and
    // give up.
    ASSERT_EVENTUALLY(pending->done);
    EXPECT_EQ(pending->result, std::nullopt);
    EXPECT_LT(flood.sentBytes(), 4 * cap);
    EXPECT_EVENTUALLY(flood.clientLeft());
}

// Another host's picture, or one sent in the clear, never passes for the player's photo; a move
// within the service is followed.
TEST_F(AvatarImageCacheTest, RedirectsStayWithinTheService)
{
    // Answers with a picture of another size and keeps its own log, so a redirect that was
    // followed would show in both.
    fake::HttpServer elsewhere([](const fake::RecordedRequest &) {
        return fake::Response { 200, encodedImage(QSize(32, 32), Qt::red), "image/png", {} };
    });
    const QByteArray foreign
        = "http://localhost:" + QByteArray::number(elsewhere.port()) + "/v1/users/ann/avatar?v=1";
    const QUrl url = photoURL(QStringLiteral("ann"), QStringLiteral("1"));
    server.inject(fake::Fault::respond({ 302, {}, {}, { { "Location", foreign } } }));
    EXPECT_EQ(fetch(url), std::nullopt);
    // An empty result could also mean that the picture was fetched and then thrown away; the empty
    // log shows that the other server was never asked.
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_FALSE(cache->cached(url));

    const QByteArray moved = base().toEncoded() + "/users/ann/avatar?v=moved";
    // The same address is asked again, so this also shows that the refused redirect is not
    // remembered against it.
    server.inject(fake::Fault::respond({ 302, {}, {}, { { "Location", moved } } }));
    const std::optional<QImage> image = fetch(url);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(64, 64));
}

TEST_F(AvatarImageCacheTest, DroppingTheCacheReleasesItsWaiters)
{
    server.inject(fake::Fault::stall());
    cache = std::make_unique<me::AvatarImageCache>(QString()); // the standard 15 s timeout
    const auto pending = request(*cache, photoURL(QStringLiteral("ann"), QStringLiteral("1")));
    ASSERT_EVENTUALLY(server.requests().size() == 1);
    EXPECT_FALSE(pending->done);
    cache.reset();
    // Checked right after reset, with no event loop in between: destroying the cache must itself
    // finish the waiting tasks.
    EXPECT_TRUE(pending->done);
    EXPECT_EQ(pending->result, std::nullopt);
}

} // namespace

namespace {

// The editor's crop step stretches whatever it is given over the whole square.
TEST(DrawSquareImage, FillsTheSquareFromTheOrigin)
{
    QImage source(200, 100, QImage::Format_RGB32);
    source.fill(Qt::red);
    // Larger than the square of 50, so that pixels beyond it can be checked.
    QImage target(60, 60, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    me::drawSquareImage(painter, source, 50);
    painter.end();
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
    // The last pixel of the square. In its own 2:1 shape the picture would be 50 × 25 and leave
    // this corner or the first one bare.
    EXPECT_EQ(target.pixelColor(49, 49), QColor(Qt::red));
    EXPECT_EQ(target.pixelColor(55, 25).alpha(), 0);
}

} // namespace
