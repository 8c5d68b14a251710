// The profile card's parts in every look: the six avatar frames at 96 and 24 points (with the
// sticker and with a photo), the six banners, and the card signed in and signed out, each probed
// for the page, the inks and the pictures drawn where they belong.

#include "screens/me/avatar_view.h"
#include "screens/me/profile_banner_backdrop.h"

#include "render_looks.h"
#include "render_probes.h"
#include "screens/me/profile_header.h"

#include "avatar_fixture.h"

#include "ui/controls.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QGridLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using core::AvatarFrame;
using core::BoardStyle;
using core::ProfileBanner;
using core::Tint;
using ui::Tone;

using testing_me::Look;
// Bound as a reference so that the name keeps the array's type; a plain auto copy would decay to a
// pointer, which the range-based loops over the looks could not walk.
const auto &looks = testing_me::renderLooks;

// A made-up photo: a sky gradient with a sun.
QByteArray photo()
{
    // The sun below, centred at (150, 130) with a radius of 50, covers the picture's own centre
    // (150, 120), so a probe at the middle of the photo lands on the sun and not on the sky.
    QImage image(300, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(70, 130, 220));
    sky.setColorAt(1, QColor(250, 200, 140));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(255, 230, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(150, 130), 50, 50);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer writes straight into bytes, so the encoded picture is there to return as soon as
    // the save is done.
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy, so the colours come back slightly changed and a probe for the sun has to
    // accept near matches.
    image.save(&buffer, "JPEG");
    return bytes;
}

class ProfileRender : public testing::Test, public testing_me::AvatarServerFixture
{
protected:
    // Shows scope at size and probes the page and its labels; returns the picture.
    QImage probe(ui::ThemeScope &scope, QSize size, const QString &name, int minLabels)
    {
        // The size is set before the first show, so the layout is already asked for the size that
        // the picture is taken at.
        scope.resize(size);
        scope.show();
        const QImage image = tavo_test::grabSettled(scope);
        // The square covers points 2 to 13 from the top left corner. It shows the bare page only
        // because each test gives its layout margins of 24; margins under 14 could let content
        // into it.
        tavo_test::expectLook(
            image, &scope, &scope, scope.theme(), QRect(2, 2, 12, 12), minLabels, false);
        tavo_test::keepPicture(image, name);
        return image;
    }

    // Something other than the bare page is drawn over most of widget's place.
    static void expectDrawn(const QImage &image, const QWidget *widget, const QWidget *top,
        const ui::Theme &theme, const char *what)
    {
        const QRect place = tavo_test::placeIn(widget, top);
        // A place passes once a little over a tenth of it differs from the page colour: 85 percent
        // page passes, 95 percent fails. The place is printed because one picture holds several
        // widgets of the same kind.
        EXPECT_LT(tavo_test::shareNear(image, place, theme.palette.background), 0.9)
            << what << " at " << place.x() << "," << place.y();
    }

    QWidget *page(QLayout *content)
    {
        // Widgets put in the layout earlier have no parent yet. Setting the layout makes them, and
        // those in nested layouts, children of this background, which is how findChildren on the
        // scope reaches them later.
        auto *background = new ui::ThemedBackground;
        background->setLayout(content);
        return background;
    }
};

TEST_F(ProfileRender, SixFramesAt96And24)
{
    for (const Look &look : looks) {
        ui::ThemeScope scope(ui::Theme(look.style, look.tone, look.tint));
        auto *grid = new QGridLayout;
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(20);
        int column = 0;
        // Kept apart for two uses: waiting until each photo is ready, and choosing below which
        // probe an avatar gets.
        QList<const me::AvatarView *> withPhotos;
        for (const AvatarFrame frame : AvatarFrame::allCases()) {
            core::ProfileLook avatarLook;
            avatarLook.avatarFrame = frame;
            avatarLook.avatarColor = core::Tint::profileColors()[column];
            // The column picks the frame, the colour and the sticker together. Six frames take
            // stickers 0, 5, 10, 15, 20 and 25, so the catalog needs at least 26 entries and the
            // profile colours at least six.
            avatarLook.avatarSticker = core::StickerCatalog::all()[column * 5].id;
            // The rows below the name are: 96 points with the sticker, 96 with the photo, 24 with
            // the sticker, 24 with the photo.
            grid->addWidget(new ui::ThemedLabel(frame.rawValue(), ui::TextStyle::ui(12)), 0, column,
                Qt::AlignCenter);
            grid->addWidget(
                new me::AvatarView(avatarLook, 96, account, *cache), 1, column, Qt::AlignCenter);
            auto *withPhoto = new me::AvatarView(avatarLook, 96, account, *cache);
            withPhoto->setLocalData(photo());
            withPhotos.append(withPhoto);
            grid->addWidget(withPhoto, 2, column, Qt::AlignCenter);
            grid->addWidget(
                new me::AvatarView(avatarLook, 24, account, *cache), 3, column, Qt::AlignCenter);
            auto *small = new me::AvatarView(avatarLook, 24, account, *cache);
            small->setLocalData(photo());
            withPhotos.append(small);
            grid->addWidget(small, 4, column, Qt::AlignCenter);
            ++column;
        }
        scope.setContent(page(grid));
        // The picture must not be taken before this holds, or an avatar could be caught without
        // its photo. A failure here ends the whole test, so the looks after it are not drawn.
        ASSERT_EVENTUALLY(std::all_of(withPhotos.cbegin(), withPhotos.cend(),
            [](const me::AvatarView *avatar) { return avatar->displayedImage().has_value(); }));
        const QImage image = probe(scope, QSize(880, 420),
            QStringLiteral("avatar-frames-") + QString::fromLatin1(look.name), 6);
        // The photo's sun shows in the middle of every avatar that has the photo; the others
        // draw their colour and sticker, never the page.
        for (const me::AvatarView *avatar : scope.findChildren<me::AvatarView *>()) {
            const QRect place = tavo_test::placeIn(avatar, &scope);
            if (withPhotos.contains(avatar)) {
                // A six-point box around the middle, small enough for the 24-point avatar too: a
                // place spanning 0 to 23 has its centre at 11, so the box covers 8 to 13.
                const QRect middle(place.center() - QPoint(3, 3), QSize(6, 6));
                EXPECT_TRUE(tavo_test::inked(
                    image, middle, QColor(255, 230, 90), "the photo's sun", 12, 40));
            } else {
                // A stricter bar than expectDrawn's 0.9: less than half of the place may look like
                // the page.
                EXPECT_LT(tavo_test::shareNear(image, place, scope.theme().palette.background), 0.5)
                    << "an avatar at " << place.x() << "," << place.y();
            }
        }
    }
}

TEST_F(ProfileRender, SixBanners)
{
    for (const Look &look : looks) {
        ui::ThemeScope scope(ui::Theme(look.style, look.tone, look.tint));
        auto *grid = new QGridLayout;
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(16);
        int index = 0;
        for (const ProfileBanner banner : ProfileBanner::allCases()) {
            auto *cell = new QVBoxLayout;
            cell->addWidget(new ui::ThemedLabel(banner.rawValue(), ui::TextStyle::ui(12)));
            auto *backdrop = new me::ProfileBannerBackdrop(banner, Tint::iris);
            // Three of these across take 780 points, and with two gaps of 16 and the margins of 24
            // that makes 860, which fits the 880 the page is drawn at.
            backdrop->setFixedSize(260, 150);
            cell->addWidget(backdrop);
            auto *swatch = new me::ProfileBannerBackdrop(banner, Tint::mint);
            swatch->setFixedSize(120, 36); // the editor's swatch
            cell->addWidget(swatch);
            // Fills rows of three: the fifth banner has index 4 and goes to row 1, column 1.
            grid->addLayout(cell, index / 3, index % 3);
            ++index;
        }
        scope.setContent(page(grid));
        const QImage image = probe(
            scope, QSize(880, 560), QStringLiteral("banners-") + QString::fromLatin1(look.name), 6);
        // Finds both sizes of each banner, so the small swatches are held to the same bar as the
        // large ones.
        for (const auto *backdrop : scope.findChildren<me::ProfileBannerBackdrop *>())
            expectDrawn(image, backdrop, &scope, scope.theme(), "a banner");
    }
}

me::ProfileHeader::Content signedIn()
{
    me::ProfileHeader::Content content;
    content.name = QStringLiteral("annika.k");
    content.look.avatarFrame = AvatarFrame::gold;
    content.look.avatarColor = Tint::iris;
    content.look.avatarSticker = QStringLiteral("spark");
    content.look.banner = ProfileBanner::dots;
    // Takes the third title, so the catalog must hold at least three.
    content.look.title = core::TitleCatalog::all()[2].id;
    content.look.bio
        = QStringLiteral("Pencil marks first, coffee second. Hard dailies on Sundays.");
    content.look.showcase
        = { QStringLiteral("pencil"), QStringLiteral("solver-holo"), QStringLiteral("grid") };
    content.username = QStringLiteral("annika.k");
    content.copyableHandle = QStringLiteral("annika.k");
    content.onEdit = [] {};
    content.onSelectSticker = [](const core::Sticker &) {};
    return content;
}

// Only the name, the subtitle and the edit action are set; the look, the username and the handle
// stay at their defaults.
me::ProfileHeader::Content signedOut()
{
    me::ProfileHeader::Content content;
    content.name = QStringLiteral("Player");
    content.subtitle = QStringLiteral(
        "Sign in to share your card with friends and compare times on the leaderboards.");
    content.onEdit = [] {};
    return content;
}

TEST_F(ProfileRender, HeaderSignedInAndOut)
{
    for (const Look &look : looks) {
        for (const bool in : { true, false }) {
            for (const QSize size : { QSize(880, 620), QSize(1280, 800) }) {
                ui::ThemeScope scope(ui::Theme(look.style, look.tone, look.tint));
                auto *column = new QVBoxLayout;
                column->setContentsMargins(24, 24, 24, 24);
                me::ProfileHeader::Content content = in ? signedIn() : signedOut();
                // Signed in, the narrow size shows the sticker and the wide one the photo, so both
                // kinds of avatar are drawn in every look without another loop.
                if (in && size.width() > 880)
                    content.localAvatarData = photo();
                auto *header = new me::ProfileHeader(content, account, *cache);
                column->addWidget(header);
                // The stretch takes the spare height, so the card stays at the top instead of
                // being spread over the window.
                column->addStretch(1);
                scope.setContent(page(column));
                if (content.localAvatarData) {
                    ASSERT_EVENTUALLY(header->avatar()->displayedImage().has_value());
                }
                // The name carries the state, the look and the width, as in
                // profile-header-out-book_night-1280, so no two passes of the loops share a
                // picture name.
                const QImage image = probe(scope, size,
                    QStringLiteral("profile-header-") + (in ? u"in-" : u"out-")
                        + QString::fromLatin1(look.name) + QLatin1Char('-')
                        + QString::number(size.width()),
                    2);
                EXPECT_TRUE(tavo_test::inside(header, &scope, "the card"));
                for (const auto *avatar : header->findChildren<me::AvatarView *>())
                    expectDrawn(image, avatar, &scope, scope.theme(), "the avatar");
            }
        }
    }
}

} // namespace
