/*
 * Checks how an avatar is measured, described, loaded and drawn. The geometry tests are arithmetic
 * on a frame and a size, and the look test turns a remote profile's strings into a local look with
 * fallbacks. The view tests run real views over the fixture's server and cache: local bytes come
 * before the address, an address needs both a username and a version, and the sticker stands in
 * while there is no image. Some tests hold the server or the decoding threads to fix the order in
 * which results arrive, then let the late one finish and check that it changes nothing.
 */
#include "screens/me/avatar_view.h"

#include "avatar_fixture.h"
#include "await.h"

#include "online/remote_profile.h"
#include "ui/color.h"
#include "ui/theme_scope.h"

#include "screens/me/image_work.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace {

using core::AvatarFrame;
using me::AvatarGeometry;
using me::FrameStroke;
using testing_me::encodedImage;

// Tolerance for sizes that come from decimal factors such as 0.055, which binary numbers cannot
// hold exactly. Whole, fixed or minimum values are compared exactly.
constexpr double near = 1e-9;

TEST(AvatarGeometry, FrameNoneFillsTheSquareUnderAHairline)
{
    const AvatarGeometry g = AvatarGeometry::of(AvatarFrame::none, 96);
    EXPECT_EQ(g.innerSize, 96);
    EXPECT_EQ(g.content, QRectF(0, 0, 96, 96));
    // The sticker takes 0.78 of the inner size: 0.78 × 96 = 74.88. With a ring the inner size is
    // smaller, and the sticker shrinks with it.
    EXPECT_NEAR(g.stickerSize, 74.88, near);
    EXPECT_TRUE(g.rings.isEmpty());
    ASSERT_TRUE(g.hairline);
    EXPECT_EQ(g.hairline->paint, FrameStroke::Paint::white);
    EXPECT_EQ(g.hairline->width, 1);
    EXPECT_EQ(g.hairline->opacity, 0.18);
    EXPECT_FALSE(g.isRoundedSquare);
}

TEST(AvatarGeometry, RingAt96And24)
{
    const AvatarGeometry g = AvatarGeometry::of(AvatarFrame::ring, 96);
    // The line is 0.055 of the size: 0.055 × 96 = 5.28.
    EXPECT_NEAR(g.lineWidth, 5.28, near);
    EXPECT_NEAR(g.innerSize, 84.48, near);
    EXPECT_NEAR(g.stickerSize, 65.8944, near);
    // Half of what the inner size leaves: (96 − 84.48) / 2 = 5.76. The ring ends at 5.28, so a
    // thin gap of 0.48 stays between it and the content.
    EXPECT_NEAR(g.content.left(), 5.76, near);
    ASSERT_EQ(g.rings.size(), 1);
    EXPECT_EQ(g.rings[0].bounds, QRectF(0, 0, 96, 96)); // at the very edge, inside the square
    EXPECT_NEAR(g.rings[0].width, 5.28, near);
    EXPECT_EQ(g.rings[0].paint, FrameStroke::Paint::accent);
    EXPECT_FALSE(g.hairline);

    // 0.055 × 24 would be 1.32, which is raised to 2.
    EXPECT_EQ(AvatarGeometry::of(AvatarFrame::ring, 24).lineWidth, 2); // the minimum
}

TEST(AvatarGeometry, PixelRadiiComeFromTheFullSize)
{
    const AvatarGeometry g = AvatarGeometry::of(AvatarFrame::pixel, 96);
    EXPECT_TRUE(g.isRoundedSquare);
    // 0.12 × 96 = 11.52 for the content and 0.14 × 96 = 13.44 for the ring around it.
    EXPECT_NEAR(g.shapeRadius, 11.52, near);
    ASSERT_EQ(g.rings.size(), 1);
    EXPECT_EQ(g.rings[0].shape, FrameStroke::Shape::roundedSquare);
    EXPECT_NEAR(g.rings[0].radius, 13.44, near);
    const AvatarGeometry small = AvatarGeometry::of(AvatarFrame::pixel, 20);
    // At 20 the factors give 2.4 and 2.8, so the minimums of 3 and 4 apply.
    EXPECT_EQ(small.shapeRadius, 3);
    EXPECT_EQ(small.rings[0].radius, 4);
}

TEST(AvatarGeometry, DoubleAt40)
{
    const AvatarGeometry g = AvatarGeometry::of(AvatarFrame::double_, 40);
    EXPECT_NEAR(g.lineWidth, 2.2, near);
    ASSERT_EQ(g.rings.size(), 2);
    EXPECT_EQ(g.rings[0].width, 1.5);
    EXPECT_EQ(g.rings[0].opacity, 0.45);
    EXPECT_EQ(g.rings[0].bounds, QRectF(0, 0, 40, 40));
    // The inner ring is 0.7 of the line width: 0.7 × 2.2 = 1.54.
    EXPECT_NEAR(g.rings[1].width, 1.54, near);
    EXPECT_EQ(g.rings[1].opacity, 1);
    // An inset of 2.5 clears the outer ring's 1.5 and leaves a gap of 1; on both sides that makes
    // 40 − 5 = 35.
    EXPECT_EQ(g.rings[1].bounds, QRectF(2.5, 2.5, 35, 35));
}

TEST(AvatarGeometry, GoldAndHoloAreWiderGradients)
{
    for (const AvatarFrame frame : { AvatarFrame::gold, AvatarFrame::holo }) {
        const AvatarGeometry g = AvatarGeometry::of(frame, 96);
        ASSERT_EQ(g.rings.size(), 1);
        EXPECT_NEAR(g.rings[0].width, 1.15 * 5.28, near);
        EXPECT_EQ(g.rings[0].paint,
            frame == AvatarFrame::gold ? FrameStroke::Paint::gold : FrameStroke::Paint::holo);
    }
    // Equal ends let the colours meet without a seam when they are laid round a ring.
    EXPECT_EQ(me::holoColors().constFirst(), me::holoColors().constLast());
}

TEST(AvatarLook, RemoteAvatarBecomesALook)
{
    // None of the three names is known here. Ocean fails although the tint ocean exists, because
    // names are matched with their case; each field then falls back by itself.
    online::RemoteProfile::Avatar avatar { QStringLiteral("no-such-sticker"),
        QStringLiteral("Ocean"), QStringLiteral("sparkle"), std::nullopt };
    core::ProfileLook look = avatar.look();
    EXPECT_EQ(look.avatarSticker, QStringLiteral("pencil"));
    EXPECT_EQ(look.avatarColor, core::Tint::tangerine);
    EXPECT_EQ(look.avatarFrame, AvatarFrame::none);

    // A missing frame gives the same result as an unknown one.
    avatar = { QStringLiteral("grid"), QStringLiteral("iris"), std::nullopt, QStringLiteral("7") };
    look = avatar.look();
    EXPECT_EQ(look.avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(look.avatarColor, core::Tint::iris);
    EXPECT_EQ(look.avatarFrame, AvatarFrame::none);
    EXPECT_EQ(look.avatarImageVersion, QStringLiteral("7"));
    // Starts from a default look and copies only three fields, so the comparison fails if the
    // remote avatar sets anything else.
    core::ProfileLook expected;
    expected.avatarSticker = look.avatarSticker;
    expected.avatarColor = look.avatarColor;
    expected.avatarImageVersion = look.avatarImageVersion;
    EXPECT_EQ(look, expected); // no title, showcase, bio; the wash banner

    avatar.frame = QStringLiteral("gold");
    EXPECT_EQ(avatar.look().avatarFrame, AvatarFrame::gold);
}

class AvatarViewTest : public testing::Test, public testing_me::AvatarServerFixture
{
protected:
    // An empty version means that no photo was uploaded. The colour is fixed at ocean, which the
    // drawing test relies on for its accent.
    core::ProfileLook look(
        const std::optional<QString> &version, AvatarFrame frame = AvatarFrame::none) const
    {
        core::ProfileLook look;
        look.avatarFrame = frame;
        look.avatarImageVersion = version;
        look.avatarColor = core::Tint::ocean;
        return look;
    }
    // The view starts without a username and so without an address. Tests set the username
    // afterwards, and that starts the download.
    std::unique_ptr<me::AvatarView> view(const core::ProfileLook &look, double size = 96)
    {
        return std::make_unique<me::AvatarView>(look, size, account, *cache);
    }
    const QString ann = QStringLiteral("ann");
    const QString annPath = QStringLiteral("users/ann/avatar");
};

TEST_F(AvatarViewTest, WithoutAPhotoDrawsTheStickerOnTheColour)
{
    const auto avatar = view(look(QStringLiteral("1")));
    EXPECT_EQ(avatar->avatarURL(), std::nullopt); // no username
    EXPECT_EQ(avatar->displayedImage(), std::nullopt);
    ASSERT_TRUE(avatar->stickerView());
    EXPECT_EQ(avatar->stickerView()->sticker().id, QStringLiteral("pencil"));
    EXPECT_EQ(avatar->stickerView()->rotation(), 0); // not tilted

    // Here the unknown sticker reaches the view directly. A look made from a remote avatar would
    // already have replaced it with the pencil.
    core::ProfileLook unknown = look(std::nullopt);
    unknown.avatarSticker = QStringLiteral("no-such-sticker");
    avatar->setLook(unknown);
    EXPECT_EQ(avatar->stickerView(), nullptr); // the coloured disc alone
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AvatarViewTest, FetchesTheUploadedPhoto)
{
    const auto avatar = view(look(QStringLiteral("2")));
    avatar->setUsername(ann);
    EXPECT_EQ(avatar->avatarURL(), photoURL(ann, QStringLiteral("2")));
    ASSERT_EVENTUALLY(avatar->displayedImage().has_value());
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(64, 64));
    EXPECT_EQ(avatar->stickerView(), nullptr);

    // Another view of the same photo shows it at once, from the cache.
    const auto second = view(look(QStringLiteral("2")));
    second->setUsername(ann);
    // Checked without waiting: the image has to be in place when setUsername returns.
    EXPECT_TRUE(second->displayedImage());
    EXPECT_EQ(requestsFor(annPath), 1);
}

TEST_F(AvatarViewTest, LocalBytesWinAndFetchNothing)
{
    const auto avatar = view(look(QStringLiteral("3")));
    // Set before the username. The other way round, the view would have an address and no local
    // bytes for a moment, and would begin a download.
    avatar->setLocalData(encodedImage(QSize(30, 20), Qt::green));
    avatar->setUsername(ann);
    EXPECT_EQ(avatar->avatarURL(), std::nullopt);
    ASSERT_EVENTUALLY(avatar->displayedImage().has_value());
    // The picture keeps its 30 × 20 shape, so the view holds it uncropped.
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(30, 20));

    // Bytes that are no image fall back to the sticker, still without a download.
    QSignalSpy decoded(avatar.get(), &me::AvatarView::localImageArrived);
    avatar->setLocalData(QByteArray("not a photo"));
    // A failed decode leaves no image to wait for, and an empty displayedImage would also be true
    // while decoding, so the signal marks the end.
    ASSERT_EVENTUALLY(decoded.count() == 1);
    EXPECT_EQ(avatar->displayedImage(), std::nullopt);
    EXPECT_TRUE(avatar->stickerView());
    EXPECT_FALSE(cache->isLoading(photoURL(ann, QStringLiteral("3"))));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AvatarViewTest, ALateAnswerForAnOldAddressIsDropped)
{
    // Bob's photo is 40 × 40 and ann's 64 × 64, so the size tells which one is shown.
    photos.insert(QStringLiteral("users/bob/avatar"), encodedImage(QSize(40, 40), Qt::red));
    server.inject(fake::Fault::hold()); // ann's photo waits
    const auto avatar = view(look(QStringLiteral("1")));
    avatar->setUsername(ann);
    // Ann's request must have reached the server before the name changes, or bob's could be the
    // one that is held.
    ASSERT_EVENTUALLY(requestsFor(annPath) == 1);

    avatar->setUsername(QStringLiteral("bob"));
    ASSERT_EVENTUALLY(avatar->displayedImage().has_value());
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(40, 40));

    server.releaseHeld();
    const QUrl annURL = photoURL(ann, QStringLiteral("1"));
    ASSERT_EVENTUALLY(cache->cached(annURL).has_value()); // the download ran on
    // Delivers whatever the finished download may have queued for the view; without this the next
    // check could pass before the late answer came.
    QCoreApplication::processEvents();
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(40, 40));
}

// The player's own photo is decoded on the avatar pool, never on the window's thread: with the
// pool's threads held, the view shows the sticker as for any photo still loading and the
// window's events go on; once the pool is free the photo shows. Every view of the same bytes
// shares that one decode.
TEST_F(AvatarViewTest, LocalBytesAreDecodedAwayFromTheWindowsThread)
{
    const QByteArray photo = encodedImage(QSize(48, 32), Qt::green, "JPEG");
    // Atomic because this thread and the pool's threads both use it.
    std::atomic<bool> held = true;
    std::atomic<int> holding = 0;
    QList<QFuture<int>> holds;
    for (int i = 0; i < 2; ++i) // the avatar pool's two threads
        holds.append(me::ImageWork::avatars().run<int>([&](std::stop_token stop) {
            ++holding;
            // The stop request is a second way out, so a pool that asks its jobs to stop does not
            // wait on this loop.
            while (held && !stop.stop_requested())
                std::this_thread::yield();
            return 0;
        }));
    // The jobs refer to local variables, so they must end before this function does, even when an
    // assertion returns early. As it is declared after those variables, the guard runs before they
    // are destroyed.
    const auto release = qScopeGuard([&] {
        held = false;
        for (QFuture<int> &hold : holds)
            hold.waitForFinished();
    });
    // Until both jobs are running, a thread could still be free and decode the photo at once.
    ASSERT_EVENTUALLY(holding == 2);

    const auto avatar = view(look(std::nullopt));
    const auto second = view(look(std::nullopt, AvatarFrame::ring));
    avatar->setLocalData(photo);
    second->setLocalData(photo);
    EXPECT_EQ(avatar->displayedImage(), std::nullopt);
    EXPECT_TRUE(avatar->stickerView());
    bool ticked = false;
    // A timer of zero fires only when this thread's event loop runs, so it shows that the decoding
    // does not block the window.
    QTimer::singleShot(0, avatar.get(), [&ticked] { ticked = true; });
    EXPECT_EVENTUALLY(ticked);
    // Checked again after events have run: the photo is still missing because no thread was free,
    // not because its result was waiting for delivery.
    EXPECT_EQ(second->displayedImage(), std::nullopt);

    held = false;
    ASSERT_EVENTUALLY(avatar->displayedImage().has_value() && second->displayedImage().has_value());
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(48, 32));
    EXPECT_EQ(avatar->stickerView(), nullptr);
    // Equal keys mean shared image data, so the two views did not decode the bytes separately.
    EXPECT_EQ(avatar->displayedImage()->cacheKey(), second->displayedImage()->cacheKey());
    // A third view of those bytes shows them at once.
    const auto third = view(look(std::nullopt));
    third->setLocalData(photo);
    EXPECT_TRUE(third->displayedImage());
}

// A decode of bytes that were replaced before it ended is dropped: the newer photo, already in
// memory, stays when the older one arrives.
TEST_F(AvatarViewTest, ALateDecodeOfReplacedBytesIsDropped)
{
    const QByteArray older = encodedImage(QSize(40, 40), Qt::red, "JPEG");
    const QByteArray newer = encodedImage(QSize(30, 20), Qt::green, "JPEG");
    // Puts the newer photo in memory, so that setting it below shows it at once while the older
    // one still has to be decoded.
    ASSERT_TRUE(fake::await(cache->localImage(newer)));

    const auto avatar = view(look(std::nullopt));
    // Made before any bytes are set, because the newer photo's signal comes from inside
    // setLocalData and would be missed later.
    QSignalSpy decoded(avatar.get(), &me::AvatarView::localImageArrived);
    avatar->setLocalData(older);
    avatar->setLocalData(newer);
    // No events have run since the older bytes were set, so their result cannot have been
    // delivered yet.
    ASSERT_TRUE(avatar->displayedImage());
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(30, 20));
    EXPECT_EQ(decoded.count(), 1);
    ASSERT_EVENTUALLY(cache->cachedLocal(older).has_value()); // the older decode ran on
    QCoreApplication::processEvents();
    EXPECT_EQ(avatar->displayedImage()->size(), QSize(30, 20));
    // The count stays at 1: the dropped decode sends no signal either.
    EXPECT_EQ(decoded.count(), 1);
}

// The drawing: the ring at the edge in the avatar colour's light accent, the gradient inside,
// nothing outside the pixel frame's rounded corners.
TEST_F(AvatarViewTest, DrawsTheFrameInTheAvatarColour)
{
    // The theme differs from the avatar in both tint and tone, rose at night against ocean in
    // light, so a matching accent cannot come from the theme.
    ui::ThemeScope scope(ui::Theme(core::BoardStyle::book, ui::Tone::night, core::Tint::rose));
    auto *avatar = new me::AvatarView(look(std::nullopt, AvatarFrame::ring), 96, account, *cache);
    scope.setContent(avatar);
    scope.resize(96, 96);
    const QImage image = avatar->grab().toImage();
    const QColor accent = me::tintAccent(core::Tint::ocean, ui::Tone::light);
    EXPECT_EQ(avatar->accent(), accent);
    // The middle of the top edge, 2 down, lies inside the ring's 5.28.
    const QColor edge = image.pixelColor(48, 2);
    // The differences of the three channels are added, and a sum of 6 leaves room for rounding and
    // smoothing.
    EXPECT_LE(std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green())
            + std::abs(edge.blue() - accent.blue()),
        6);
    // Content starts at 5.76, so 8 down is just past the ring and near the top of the gradient.
    const QColor top = image.pixelColor(48, 8); // gradient top: the accent lightened
    EXPECT_GT(top.lightness(), accent.lightness());

    avatar->setLook(look(std::nullopt, AvatarFrame::pixel));
    const QImage pixel = avatar->grab().toImage();
    // The ring's corner has a radius of 13.44. The centre of this pixel is about 16.9 from the
    // corner's centre, so it lies outside and must stay clear.
    EXPECT_EQ(pixel.pixelColor(1, 1).alpha(), 0);
    // The middle of the same edge has no rounding, so here the frame must be nearly solid.
    EXPECT_GT(pixel.pixelColor(48, 1).alpha(), 200);
}

} // namespace
