// The profile editor sheet as a player uses it: the photo pick through an injected chooser, the
// bio field and counter, the showcase badges, Cancel and Save; and renders of it in every look.

#include "render_looks.h"
#include "render_probes.h"
#include "stickers_fixture.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/avatar_view.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace testing_me;

// Shows a real editor inside a theme scope. The editor is made in show(), so a test has to call
// that before it touches the pointer. Nothing here deletes it; it is handed to the scope as its
// content.
class ProfileEditorView : public StickersTest
{
protected:
    me::ProfileEditor *show(const ui::Theme &theme = renderLooks[0].theme())
    {
        scope.setTheme(theme);
        // Stands in for the file dialog. The path is read when the button is clicked, so a test
        // may set it after show(); an empty path acts like a cancelled dialog, as done is then not
        // called.
        editor = new me::ProfileEditor(profile, account, avatars,
            [this](QWidget *, std::function<void(const QString &)> done) {
                if (!chosen.isEmpty())
                    done(chosen);
            });
        scope.setContent(editor);
        scope.resize(620, 900);
        scope.show();
        // Lets the layouts settle, so that tests find the widgets at their final places.
        settleLayouts();
        return editor;
    }
    QString photoFile(QSize size, QColor color)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(color);
        // The name is fixed, so a second call in the same test overwrites the first photo. Use one
        // photo before asking for the next.
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        image.save(path);
        return path;
    }

    // Declared before the scope, so it is destroyed after it: the editor shown in the scope holds
    // on to this cache.
    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::ThemeScope scope;
    me::ProfileEditor *editor = nullptr;
    QString chosen;
};

TEST_F(ProfileEditorView, APickedPhotoShowsAndUseStickerDropsIt)
{
    show();
    EXPECT_EQ(editor->photoButtonText(), QStringLiteral("Upload photo"));
    EXPECT_TRUE(editor->useStickerButton()->isHidden());
    EXPECT_EQ(editor->preview()->content().name, QStringLiteral("Guest"));

    chosen = photoFile(QSize(400, 300), Qt::blue);
    editor->photoButton()->click();
    // The photo is prepared in the background, so the button's text changes a little after the
    // click; the checks that follow rely on this wait.
    ASSERT_EVENTUALLY(editor->photoButtonText() == QStringLiteral("Change photo"));
    EXPECT_FALSE(editor->useStickerButton()->isHidden());
    EXPECT_EQ(editor->preview()->content().localAvatarData, editor->model().pendingPhotoData());

    editor->useStickerButton()->click();
    // Dropping the photo needs no background work, so the button is checked straight away.
    EXPECT_EQ(editor->photoButtonText(), QStringLiteral("Upload photo"));
    EXPECT_TRUE(editor->useStickerButton()->isHidden());

    // A file that cannot be read gives no bytes to prepare, so the error is there as soon as the
    // click returns.
    chosen = dir.filePath(QStringLiteral("missing.png"));
    editor->photoButton()->click();
    EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(editor->errorLabel()->text(), me::ProfileEditorModel::photoError());
}

TEST_F(ProfileEditorView, TheBioFieldStopsAtTheLimitAndCounts)
{
    show();
    EXPECT_EQ(editor->bioCounter(), QStringLiteral("0/80"));
    editor->bioField()->setFocus();
    // The preview has no bio label while the bio is empty. This first key brings it into being, so
    // that the pointers below have something to hold.
    QTest::keyClick(editor->bioField(), Qt::Key_X);
    // A QPointer turns null when its label is deleted, so a rebuilt label could not pass for the
    // old one by landing at the same address.
    const QPointer<ui::ThemedLabel> bio = editor->preview()->bioLabel();
    const QPointer<ui::ThemedLabel> name = editor->preview()->nameLabel();
    ASSERT_TRUE(bio);
    // One key came before, so 85 characters are typed in total and the last five are refused.
    QTest::keyClicks(editor->bioField(), QString(84, u'x'));
    EXPECT_EQ(editor->bioField()->text(), QString(80, u'x'));
    EXPECT_EQ(editor->bioCounter(), QStringLiteral("80/80"));
    // Each keystroke changed the preview's bio in place; its other rows stayed as they were.
    EXPECT_EQ(editor->preview()->bioLabel(), bio);
    EXPECT_EQ(editor->preview()->nameLabel(), name);
    EXPECT_EQ(bio->text(), QString(80, u'x'));
}

TEST_F(ProfileEditorView, ShowcaseCellsNumberThePicksAndRefuseAFourth)
{
    // Star is unlocked first because the test needs a fourth sticker to press, and a missing cell
    // would come back as a null pointer.
    profile.unlock({ QStringLiteral("star") }, {});
    show();
    const auto cell = [this](const char *id) {
        for (ui::PressButton *cell : editor->showcaseCells())
            if (cell->objectName() == QStringLiteral("showcase.") + QLatin1String(id))
                return cell;
        // A lambda's return statements must agree on one type, and a bare nullptr would not match
        // the button pointer returned above.
        return static_cast<ui::PressButton *>(nullptr);
    };
    // The first three clicks fill the showcase; the fourth, on star, changes nothing, so its cell
    // has no number to read out.
    for (const char *id : { "pencil", "grid", "spark", "star" })
        cell(id)->click();
    EXPECT_EQ(editor->model().look().showcase.size(), 3);
    EXPECT_EQ(cell("star")->accessibleDescription(), QString());
    // Taking out the first pick moves the others up: grid goes from 2 to 1 and spark from 3 to 2.
    cell("pencil")->click();
    EXPECT_EQ(cell("grid")->accessibleDescription(), QStringLiteral("1"));
    EXPECT_EQ(cell("spark")->accessibleDescription(), QStringLiteral("2"));
}

// Every interface below root, depth first.
void collectAccessible(QAccessibleInterface *root, QList<QAccessibleInterface *> &into)
{
    for (int i = 0; i < root->childCount(); ++i) {
        // An interface may return null for a child, and such a child is skipped. A parent is added
        // before its own children are visited.
        if (QAccessibleInterface *child = root->child(i)) {
            into.append(child);
            collectAccessible(child, into);
        }
    }
}

// The choice cells as assistive technologies see them, by object name (sticker cells) or
// accessible name (frames, banners, colours): the checked ones, and how many can be checked.
struct AccessibleChoices
{
    QStringList checked;
    int checkable = 0;
    // The interfaces belong to Qt's accessibility cache: do not delete them, and do not use them
    // once their widgets are gone. A label that occurs twice keeps the later item.
    QMap<QString, QAccessibleInterface *> byLabel;
};

AccessibleChoices accessibleChoices(QWidget *editor)
{
    QList<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(editor), all);
    AccessibleChoices choices;
    for (QAccessibleInterface *item : std::as_const(all)) {
        // Being checkable is what marks a choice cell here; plain buttons, labels and fields drop
        // out.
        if (!item->state().checkable)
            continue;
        // An interface need not stand for a QObject, so the object is checked before its name is
        // read.
        const QString name = item->object() ? item->object()->objectName() : QString();
        const QString label = name.isEmpty() ? item->text(QAccessible::Name) : name;
        ++choices.checkable;
        choices.byLabel.insert(label, item);
        if (item->state().checked)
            choices.checked.append(label);
    }
    // Sorted by label, so the expected lists do not depend on the order of the cells in the
    // editor.
    choices.checked.sort();
    return choices;
}

// A screen reader hears which sticker, frame, banner and colour is chosen and which stickers are
// in the showcase, and its press changes them as a click does.
TEST_F(ProfileEditorView, ScreenReadersHearWhichCellsAreSelected)
{
    show();
    AccessibleChoices choices = accessibleChoices(editor);
    const int stickers = int(profile.unlockedStickers().size());
    // Stickers count twice, once as the avatar's sticker and once as a showcase cell; the two
    // sixes are the frames and the banners, and the colours come last.
    EXPECT_EQ(choices.checkable, 2 * stickers + 6 + 6 + int(core::Tint::profileColors().size()));
    EXPECT_EQ(choices.checked,
        (QStringList { QStringLiteral("Clean"), QStringLiteral("Tangerine"), QStringLiteral("Wash"),
            QStringLiteral("avatarSticker.pencil") }));

    for (const QString &label : { QStringLiteral("Gold"), QStringLiteral("Dots"),
             QStringLiteral("Ocean"), QStringLiteral("avatarSticker.grid"),
             QStringLiteral("showcase.spark"), QStringLiteral("showcase.pencil") }) {
        QAccessibleInterface *cell = choices.byLabel.value(label);
        // The map gives null for a label it does not hold, so this stops the test with the missing
        // label's name before the pointer is used.
        ASSERT_NE(cell, nullptr) << label.toStdString();
        cell->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // The press is the button's animated click, which lands a moment later.
    const QStringList picked { QStringLiteral("Dots"), QStringLiteral("Gold"),
        QStringLiteral("Ocean"), QStringLiteral("avatarSticker.grid"),
        QStringLiteral("showcase.pencil"), QStringLiteral("showcase.spark") };
    EXPECT_EVENTUALLY(accessibleChoices(editor).checked == picked);
    // Repeats the awaited condition on purpose: if the wait runs out, this comparison prints both
    // lists and shows which cell is wrong.
    EXPECT_EQ(accessibleChoices(editor).checked, picked);

    // Pressing a chosen cell again leaves it chosen; a showcase cell comes out.
    choices = accessibleChoices(editor);
    choices.byLabel.value(QStringLiteral("Ocean"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    choices.byLabel.value(QStringLiteral("showcase.spark"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    const QStringList unpinned { QStringLiteral("Dots"), QStringLiteral("Gold"),
        QStringLiteral("Ocean"), QStringLiteral("avatarSticker.grid"),
        QStringLiteral("showcase.pencil") };
    EXPECT_EVENTUALLY(accessibleChoices(editor).checked == unpinned);
    EXPECT_EQ(accessibleChoices(editor).checked, unpinned);

    // With a photo as the avatar, no sticker is the chosen one.
    chosen = photoFile(QSize(200, 200), Qt::red);
    editor->photoButton()->click();
    ASSERT_EVENTUALLY(editor->model().hasPhoto());
    // The same list as before but for avatarSticker.grid, which is no longer checked now that a
    // photo takes its place.
    EXPECT_EQ(accessibleChoices(editor).checked,
        (QStringList { QStringLiteral("Dots"), QStringLiteral("Gold"), QStringLiteral("Ocean"),
            QStringLiteral("showcase.pencil") }));
}

TEST_F(ProfileEditorView, CancelDropsTheEditsAndSaveStoresThem)
{
    show();
    QSignalSpy finished(editor, &me::ProfileEditor::finished);
    editor->model().chooseColor(core::Tint::ocean);
    // In the app the sheet would react to this signal. Here nothing is connected but the spy, so
    // the editor and its unsaved colour stay, and the same edit can be saved further down.
    editor->cancelButton()->click();
    EXPECT_EQ(finished.size(), 1);
    EXPECT_EQ(profile.look().avatarColor, core::Tint::tangerine);
    editor->saveButton()->click();
    // Cancel finishes within the click, but a save runs on after it, so the second signal has to
    // be waited for.
    EXPECT_EVENTUALLY(finished.size() == 2);
    EXPECT_EQ(profile.look().avatarColor, core::Tint::ocean);
}

class ProfileEditorRender : public ProfileEditorView, public testing::WithParamInterface<Look>
{
};

TEST_P(ProfileEditorRender, DrawsTheEditor)
{
    // Unlocks more than a new player has, so the pictures also cover these stickers and a title.
    profile.unlock(
        { QStringLiteral("star"), QStringLiteral("trophy-holo") }, { QStringLiteral("owl") });
    chosen = photoFile(QSize(300, 300), QColor(40, 140, 90));
    show(GetParam().theme());
    editor->model().toggleShowcase(QStringLiteral("grid"));
    editor->model().setBioText(QStringLiteral("No hints, ever."));
    const QString name = QStringLiteral("profile-editor-") + QLatin1String(GetParam().name);
    // Tall enough to get the long editor into one picture; the second picture below goes back to a
    // window of 700.
    scope.resize(620, 2200);
    // The card blends to its new look: the bio and the showcase are there once it rests.
    ASSERT_EVENTUALLY(tavo_test::atRest(&scope));
    QImage image = tavo_test::grabSettled(scope);
    tavo_test::expectLook(
        image, &scope, editor, scope.theme(), QRect(2, 2200 - 14, 12, 12), 5, false);
    tavo_test::keepPicture(image, name + QStringLiteral("-full"));

    // The picked photo (plain green) fills the preview's middle.
    editor->photoButton()->click();
    ASSERT_EVENTUALLY(editor->model().pendingPhotoData().has_value());
    scope.resize(620, 700);
    const auto *preview = editor->findChild<me::AvatarView *>();
    ASSERT_TRUE(preview);
    // The photo is decoded away from the window's thread and the card blends to its new look.
    ASSERT_EVENTUALLY(preview->displayedImage().has_value() && tavo_test::atRest(&scope));
    image = tavo_test::grabSettled(scope);
    // An 8 by 8 square around the avatar's centre: stepping back 4 from the centre puts it in the
    // middle, well inside the photo and away from its edge.
    const QRect middle(tavo_test::placeIn(preview, &scope).center() - QPoint(4, 4), QSize(8, 8));
    EXPECT_TRUE(tavo_test::shows(image, middle, QColor(40, 140, 90), "the photo", 0.9, 12));
    // The number of labels checked comes back through this variable. Asking for at least two keeps
    // the check from passing because it found no label to look at.
    int labels = 0;
    EXPECT_TRUE(tavo_test::labelsInked(image, &scope, editor, scope.theme(), &labels));
    EXPECT_GE(labels, 2);
    tavo_test::keepPicture(image, name + QStringLiteral("-photo"));
}

TEST_P(ProfileEditorRender, DrawsTheEditorSheetOverTheWindow)
{
    // This test does not call show(), so the fixture's editor pointer stays null; the editor is
    // reached through the sheet put over this separate window.
    ui::ThemeScope window(GetParam().theme());
    window.setContent(new ui::ThemedBackground);
    window.resize(880, 620);
    window.show();
    me::presentProfileEditor(&window, profile, account, avatars);
    const QImage image = tavo_test::grabSettled(window);
    tavo_test::expectSheet(image, &window, window.findChild<ui::Sheet *>(), window.theme(), 2);
    tavo_test::keepPicture(
        image, QStringLiteral("profile-editor-sheet-") + QLatin1String(GetParam().name));
}

// The look's name is part of both the test's name and the picture's file name, so two looks must
// not share one.
INSTANTIATE_TEST_SUITE_P(Looks, ProfileEditorRender, testing::ValuesIn(renderLooks),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
