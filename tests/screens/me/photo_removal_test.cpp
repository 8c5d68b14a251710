// A photo dropped in the profile editor, with "Use sticker" or by picking a sticker, leaves every
// avatar that showed it: the editor's preview and frame tiles at once, the Me screen's card after
// Save, and none of them brings it back once the service has answered. Checked on the pixels
// each avatar draws.

#include "me_view_fixture.h"

#include "render_probes.h"

#include "screens/me/avatar_view.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

using namespace testing_me;

// A colour no sticker, frame or avatar colour is drawn in.
const QColor photoColour(150, 250, 20);

QByteArray photoJpeg()
{
    QImage image(QSize(200, 200), QImage::Format_RGB32);
    image.fill(photoColour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// The avatar draws the photo: the middle of its content is the photo's colour.
bool showsPhoto(me::AvatarView *avatar)
{
    const QImage drawn = avatar->grab().toImage();
    const QRectF content = avatar->avatarGeometry().content;
    const QRect middle = content
                             .adjusted(content.width() / 4, content.height() / 4,
                                 -content.width() / 4, -content.height() / 4)
                             .toAlignedRect();
    return tavo_test::shareNear(drawn, middle, photoColour, 24) > 0.8;
}

struct RemovalCase
{
    const char *name;
    bool usesStickerButton; // else a sticker is picked
    bool storedHere; // the photo is also on this device, not only on the service
    friend void PrintTo(const RemovalCase &c, std::ostream *out) { *out << c.name; }
};

class PhotoRemoval : public MeScreenFixture, public testing::WithParamInterface<RemovalCase>
{
};

TEST_P(PhotoRemoval, LeavesEveryAvatarThatShowedIt)
{
    const RemovalCase &c = GetParam();
    signIn();
    const QByteArray photo = photoJpeg();
    const online::RemoteProfile uploaded
        = fake::await(account.uploadAvatar(photo, QStringLiteral("image/jpeg")));
    ASSERT_TRUE(uploaded.avatar.imageVersion);
    if (c.storedHere)
        profile().saveLocalAvatar(photo);
    profile().update([&uploaded](core::ProfileLook &look) {
        look.avatarImageVersion = uploaded.avatar.imageVersion;
    });
    me::MeContext context = this->context();
    context.presentProfileEditor = [this](QWidget *host) {
        return me::presentProfileEditor(host, profile(), account, avatars);
    };
    show(std::move(context));
    me::AvatarView *card = view->header()->avatar();
    ASSERT_EVENTUALLY(showsPhoto(card));

    press(view->header()->editChip());
    ASSERT_TRUE(view->isEditing());
    auto *editor = qobject_cast<me::ProfileEditor *>(view->sheet()->content());
    ASSERT_NE(editor, nullptr);
    settleLayouts();
    const QList<me::AvatarView *> edited = editor->findChildren<me::AvatarView *>();
    ASSERT_EQ(edited.size(), 7); // the preview's and one in each frame's tile
    for (me::AvatarView *avatar : edited)
        ASSERT_EVENTUALLY(showsPhoto(avatar));

    if (c.usesStickerButton)
        press(editor->useStickerButton());
    else
        press(editor->findChild<ui::PressButton *>(QStringLiteral("avatarSticker.grid")));
    for (me::AvatarView *avatar : edited)
        EXPECT_FALSE(showsPhoto(avatar));
    EXPECT_TRUE(showsPhoto(card)); // until Save

    const qsizetype before = service.requests().size();
    press(editor->saveButton());
    ASSERT_EVENTUALLY(!view->isEditing() && me::lookSyncsRunning() == 0);
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_FALSE(showsPhoto(card));
    // Nothing that arrives later brings it back.
    ASSERT_TRUE(tavo_test::requestsEnded(account));
    QApplication::processEvents();
    EXPECT_FALSE(showsPhoto(card));
    EXPECT_EQ(card->displayedImage(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(PhotoRemoval, PhotoRemoval,
    testing::Values(RemovalCase { "use_sticker", true, true },
        RemovalCase { "sticker_picked", false, true },
        RemovalCase { "use_sticker_on_the_service_only", true, false }),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
