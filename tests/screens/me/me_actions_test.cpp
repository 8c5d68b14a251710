// The Me screen's actions that reach past its own rows: the showcase on the profile card opens the
// sticker's sheet, whose buttons change the card at once; the real profile editor opens from the
// card and closes after its save; and the open screen follows a look, a photo and a sign-in that
// change elsewhere.

#include "me_view_fixture.h"
#include "render_looks.h"

#include "screens/me/me_sections.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "screens/me/sticker_book_view.h"
#include "screens/me/sticker_detail_sheet.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/theme_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonObject>
#include <QTest>

namespace {

using namespace testing_me;

class MeActions : public MeScreenFixture
{
protected:
    me::StickerDetailSheet *detail() const
    {
        return view->sheet() ? qobject_cast<me::StickerDetailSheet *>(view->sheet()->content())
                             : nullptr;
    }
};

TEST_F(MeActions, AShowcaseStickerOnTheCardOpensItsSheetWithTheEquipActions)
{
    profile().unlock({ QStringLiteral("trophy-holo") }, {});
    profile().update([](core::ProfileLook &look) {
        look.showcase = { QStringLiteral("grid"), QStringLiteral("trophy-holo") };
    });
    show();
    const QList<QAbstractButton *> cells = view->header()->showcaseCells();
    ASSERT_EQ(cells.size(), 2);
    QTest::mouseClick(cells[1], Qt::LeftButton);
    ASSERT_TRUE(view->selectedSticker().has_value());
    EXPECT_EQ(view->selectedSticker()->id, QStringLiteral("trophy-holo"));
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->sticker().id, QStringLiteral("trophy-holo"));
    EXPECT_TRUE(detail()->state().showsActions);

    // Taking it out of the showcase there takes it off the card at once.
    QTest::mouseClick(detail()->showcaseButton(), Qt::LeftButton);
    EXPECT_EQ(profile().look().showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(view->header()->content().look.showcase, QStringList { QStringLiteral("grid") });
    EXPECT_EQ(view->header()->showcaseCells().size(), 1);
}

TEST_F(MeActions, TheStripsStickerMadeTheAvatarShowsOnTheCardAndReachesTheService)
{
    signIn();
    show();
    auto *tile = view->stickers()->findChild<ui::PressButton *>(QStringLiteral("sticker.spark"));
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile, Qt::LeftButton);
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(detail()->sticker().id, QStringLiteral("spark"));
    const qsizetype before = service.requests().size();
    QTest::mouseClick(detail()->avatarButton(), Qt::LeftButton);
    EXPECT_EQ(view->header()->content().look.avatarSticker, QStringLiteral("spark"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return me::lookSyncsRunning() == 0; }, 10000));
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
    EXPECT_EQ(service.profile(QStringLiteral("ann"))
                  .value(u"avatar")
                  .toObject()
                  .value(u"sticker")
                  .toString(),
        QStringLiteral("spark"));
}

TEST_F(MeActions, TheCardFollowsALookAPhotoAndASignInMadeElsewhere)
{
    show();
    ASSERT_EQ(view->header()->content().name, QStringLiteral("Guest"));
    // Saved by the profile editor, or taken from the service by a sync.
    profile().update([](core::ProfileLook &look) {
        look.avatarColor = core::Tint::iris;
        look.banner = core::ProfileBanner::aurora;
        look.bio = QStringLiteral("Pencil first");
    });
    EXPECT_EQ(view->header()->content().look.avatarColor, core::Tint::iris);
    EXPECT_EQ(view->header()->content().look.banner, core::ProfileBanner::aurora);
    ASSERT_NE(view->header()->bioLabel(), nullptr);
    EXPECT_EQ(view->header()->bioLabel()->text(), QStringLiteral("Pencil first"));
    profile().saveLocalAvatar(QByteArray("jpeg"));
    EXPECT_EQ(view->header()->content().localAvatarData, QByteArray("jpeg"));

    signIn(QStringLiteral("bea"));
    EXPECT_EQ(view->header()->content().name, QStringLiteral("bea"));
    EXPECT_EQ(view->header()->content().subtitle, std::nullopt);
    EXPECT_EQ(view->header()->copyChipText(), QStringLiteral("@bea"));
}

TEST_F(MeActions, TheEditorOpensFromTheCardAndItsSaveClosesItAndChangesTheCard)
{
    signIn();
    me::MeContext context = this->context();
    context.presentProfileEditor = [this](QWidget *host) {
        return me::presentProfileEditor(host, profile(), account, avatars);
    };
    show(std::move(context));
    QTest::mouseClick(view->header()->editChip(), Qt::LeftButton);
    ASSERT_TRUE(view->isEditing());
    auto *editor = qobject_cast<me::ProfileEditor *>(view->sheet()->content());
    ASSERT_NE(editor, nullptr);
    settleLayouts();
    ui::PressButton *gold = nullptr;
    for (ui::PressButton *button : editor->findChildren<ui::PressButton *>())
        if (button->accessibleName() == core::AvatarFrame(core::AvatarFrame::gold).name())
            gold = button;
    ASSERT_NE(gold, nullptr);
    QTest::mouseClick(gold, Qt::LeftButton);
    // Not on the card before Save.
    EXPECT_EQ(view->header()->content().look.avatarFrame, core::AvatarFrame::none);

    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isEditing(); }, 10000));
    EXPECT_EQ(view->header()->content().look.avatarFrame, core::AvatarFrame::gold);
    EXPECT_EQ(service.profile(QStringLiteral("ann"))
                  .value(u"avatar")
                  .toObject()
                  .value(u"frame")
                  .toString(),
        QStringLiteral("gold"));
}

} // namespace
