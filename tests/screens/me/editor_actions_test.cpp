// Every choice of the profile editor made as a player makes it, with a click or keys on the form:
// what the preview shows at once, what Save stores and what the service receives; a save that
// fails shows why and stores nothing as synced; the sheet closes only after a save that ended
// well, and a save runs to its end, photo included, when the sheet goes first.

#include "avatar_fixture.h"
#include "held_preparation.h"
#include "render_looks.h"
#include "stickers_fixture.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/avatar_view.h"
#include "screens/me/flow_chips.h"
#include "screens/me/profile_editor.h"
#include "screens/me/profile_header.h"
#include "screens/me/profile_sync.h"
#include "ui/controls.h"
#include "ui/kit/press_button.h"
#include "ui/kit/sheet.h"
#include "ui/kit/spinner.h"
#include "ui/kit/themed_label.h"
#include "ui/theme_scope.h"

#include "requests_ended.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace testing_me;

// The button of a section's choice: the one whose accessible name is name, among the buttons of
// the section under heading.
ui::PressButton *choice(const QWidget *editor, const QString &heading, const QString &name)
{
    for (const ui::SectionLabel *label : editor->findChildren<ui::SectionLabel *>()) {
        if (label->text() != heading)
            continue;
        for (ui::PressButton *button : label->parentWidget()->findChildren<ui::PressButton *>())
            if (button->accessibleName() == name)
                return button;
    }
    return nullptr;
}

// The value at path (object keys) in a JSON body.
QJsonValue at(QJsonValue body, const QStringList &path)
{
    for (const QString &key : path)
        body = body.toObject().value(key);
    return body;
}

// One choice of the form: the stored look it starts from, the control that makes it, what it
// does to the look and where the service's body carries it.
struct ChoiceCase
{
    std::string name;
    std::function<void(core::ProfileLook &)> start;
    std::function<QWidget *(const me::ProfileEditor &)> control;
    std::function<void(core::ProfileLook &)> change;
    QStringList key;
    QJsonValue sent;

    friend void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }
};

std::string lowered(const QString &text)
{
    return text.toLower().toStdString();
}

QList<ChoiceCase> choiceCases()
{
    QList<ChoiceCase> cases;
    const auto unchanged = [](core::ProfileLook &) {};
    for (const core::AvatarFrame frame : core::AvatarFrame::allCases()) {
        cases.append({ "frame_" + lowered(frame.rawValue()),
            [frame](core::ProfileLook &look) {
                // Every tile is a change: the one that is the stored frame starts on another.
                look.avatarFrame = frame == core::AvatarFrame::gold ? core::AvatarFrame::ring
                                                                    : core::AvatarFrame::gold;
            },
            [frame](const me::ProfileEditor &editor) -> QWidget * {
                return choice(&editor, QStringLiteral("Avatar frame"), frame.name());
            },
            [frame](core::ProfileLook &look) { look.avatarFrame = frame; },
            { QStringLiteral("avatar"), QStringLiteral("frame") }, frame.rawValue() });
    }
    for (const core::ProfileBanner banner : core::ProfileBanner::allCases()) {
        cases.append({ "banner_" + lowered(banner.rawValue()),
            [banner](core::ProfileLook &look) {
                look.banner = banner == core::ProfileBanner::dots ? core::ProfileBanner::grid
                                                                  : core::ProfileBanner::dots;
            },
            [banner](const me::ProfileEditor &editor) -> QWidget * {
                return choice(&editor, QStringLiteral("Card banner"), banner.name());
            },
            [banner](core::ProfileLook &look) { look.banner = banner; },
            { QStringLiteral("banner") }, banner.rawValue() });
    }
    for (const core::Tint tint : core::Tint::profileColors()) {
        const auto start = [tint](core::ProfileLook &look) {
            look.avatarColor = tint == core::Tint::mint ? core::Tint::rose : core::Tint::mint;
        };
        const auto control = [tint](const me::ProfileEditor &editor) -> QWidget * {
            return choice(&editor, QStringLiteral("Color"), tint.name());
        };
        const auto change = [tint](core::ProfileLook &look) { look.avatarColor = tint; };
        // The colour goes twice: as the avatar's and as the card's tint.
        cases.append({ "color_" + lowered(tint.rawValue()), start, control, change,
            { QStringLiteral("avatar"), QStringLiteral("color") }, tint.rawValue() });
        cases.append({ "tint_" + lowered(tint.rawValue()), start, control, change,
            { QStringLiteral("tint") }, tint.rawValue() });
    }
    for (const char *id : { "pencil", "grid", "spark", "star" }) {
        const QString sticker = QString::fromLatin1(id);
        cases.append({ std::string("sticker_") + id,
            [sticker](core::ProfileLook &look) {
                look.avatarSticker
                    = sticker == u"spark" ? QStringLiteral("grid") : QStringLiteral("spark");
            },
            [sticker](const me::ProfileEditor &editor) -> QWidget * {
                return editor.findChild<ui::PressButton *>(
                    QStringLiteral("avatarSticker.") + sticker);
            },
            [sticker](core::ProfileLook &look) { look.avatarSticker = sticker; },
            { QStringLiteral("avatar"), QStringLiteral("sticker") }, sticker });
    }
    cases.append({ "title_owl", unchanged,
        [](const me::ProfileEditor &editor) -> QWidget * {
            return editor.findChild<ui::PressButton *>(QStringLiteral("chip.owl"));
        },
        [](core::ProfileLook &look) { look.title = QStringLiteral("owl"); },
        { QStringLiteral("title") }, QStringLiteral("owl") });
    cases.append(
        { "title_ink_over_owl", [](core::ProfileLook &look) { look.title = QStringLiteral("owl"); },
            [](const me::ProfileEditor &editor) -> QWidget * {
                return editor.findChild<ui::PressButton *>(QStringLiteral("chip.ink"));
            },
            [](core::ProfileLook &look) { look.title = QStringLiteral("ink"); },
            { QStringLiteral("title") }, QStringLiteral("ink") });
    cases.append(
        { "title_none", [](core::ProfileLook &look) { look.title = QStringLiteral("owl"); },
            [](const me::ProfileEditor &editor) -> QWidget * {
                return editor.findChild<ui::PressButton *>(QStringLiteral("chip.none"));
            },
            [](core::ProfileLook &look) { look.title.reset(); }, { QStringLiteral("title") },
            QJsonValue(QJsonValue::Null) });
    cases.append({ "showcase_pin", unchanged,
        [](const me::ProfileEditor &editor) -> QWidget * {
            return editor.findChild<ui::PressButton *>(QStringLiteral("showcase.star"));
        },
        [](core::ProfileLook &look) { look.showcase = { QStringLiteral("star") }; },
        { QStringLiteral("showcase") }, QJsonArray { QStringLiteral("star") } });
    cases.append({ "showcase_third_pin",
        [](core::ProfileLook &look) {
            look.showcase = { QStringLiteral("grid"), QStringLiteral("pencil") };
        },
        [](const me::ProfileEditor &editor) -> QWidget * {
            return editor.findChild<ui::PressButton *>(QStringLiteral("showcase.star"));
        },
        [](core::ProfileLook &look) { look.showcase.append(QStringLiteral("star")); },
        { QStringLiteral("showcase") },
        QJsonArray { QStringLiteral("grid"), QStringLiteral("pencil"), QStringLiteral("star") } });
    cases.append({ "showcase_unpin_first",
        [](core::ProfileLook &look) {
            look.showcase
                = { QStringLiteral("grid"), QStringLiteral("pencil"), QStringLiteral("spark") };
        },
        [](const me::ProfileEditor &editor) -> QWidget * {
            return editor.findChild<ui::PressButton *>(QStringLiteral("showcase.grid"));
        },
        [](core::ProfileLook &look) { look.showcase.removeFirst(); },
        { QStringLiteral("showcase") },
        QJsonArray { QStringLiteral("pencil"), QStringLiteral("spark") } });
    return cases;
}

class EditorActions : public StickersTest
{
protected:
    // The stored look starts from start; the editor opens on it, signed in as ann, whose photo
    // on the service has photoVersion.
    void open(const std::function<void(core::ProfileLook &)> &start = {},
        const std::optional<QString> &photoVersion = std::nullopt)
    {
        signIn(QStringLiteral("ann"), photoVersion);
        profile.unlock(
            { QStringLiteral("star") }, { QStringLiteral("owl"), QStringLiteral("ink") });
        if (start)
            profile.update(start);
        editor = new me::ProfileEditor(profile, account, avatars,
            [this](QWidget *, std::function<void(const QString &)> done) {
                if (!chosen.isEmpty())
                    done(chosen);
            });
        finished = std::make_unique<QSignalSpy>(editor, &me::ProfileEditor::finished);
        scope.setContent(editor);
        scope.resize(620, 900);
        scope.show();
        settleLayouts();
    }
    void click(QWidget *control)
    {
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisibleTo(editor));
        QTest::mouseClick(control, Qt::LeftButton);
    }
    // Presses Save and waits until the save has ended, well or not.
    void save()
    {
        click(editor->saveButton());
        ASSERT_EVENTUALLY(!editor->model().isSaving() && me::lookSyncsRunning() == 0);
    }
    // The bodies of the requests from index from on that went to method and path.
    QList<QJsonValue> bodiesSince(qsizetype from, const QByteArray &method, const QString &path)
    {
        QList<QJsonValue> bodies;
        for (qsizetype i = from; i < service.requests().size(); ++i)
            if (service.requests()[i].method == method && service.requests()[i].path == path)
                bodies.append(service.requests()[i].json());
        return bodies;
    }
    QString photoFile(QColor color)
    {
        QImage image(QSize(120, 90), QImage::Format_RGB32);
        image.fill(color);
        const QString path = dir.filePath(QStringLiteral("photo.png"));
        image.save(path);
        return path;
    }
    // The photo file as the store left it on disk; empty when there is none.
    QByteArray onDisk() const
    {
        QFile file(dir.filePath(QStringLiteral("tavo/avatar.jpg")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QString synced(const QString &why)
    {
        return QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync: ") + why;
    }

    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ui::ThemeScope scope { renderLooks[0].theme() };
    me::ProfileEditor *editor = nullptr;
    std::unique_ptr<QSignalSpy> finished;
    QString chosen;
};

class EditorChoice : public EditorActions, public testing::WithParamInterface<ChoiceCase>
{
};

TEST_P(EditorChoice, ShowsAtOnceIsStoredBySaveAndSent)
{
    const ChoiceCase &c = GetParam();
    open(c.start);
    const core::ProfileLook stored = profile.look();
    core::ProfileLook expected = stored;
    c.change(expected);
    ASSERT_NE(expected, stored) << "the case changes nothing";

    click(c.control(*editor));
    EXPECT_EQ(editor->preview()->content().look, expected);
    EXPECT_EQ(profile.look(), stored); // nothing is stored before Save

    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(profile.look(), expected);
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
    const QList<QJsonValue> bodies = bodiesSince(before, "PATCH", QStringLiteral("me/profile"));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(at(bodies[0], c.key), c.sent);
    EXPECT_FALSE(editor->errorLabel()->isVisibleTo(editor));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorChoice, testing::ValuesIn(choiceCases()),
    [](const testing::TestParamInfo<ChoiceCase> &info) { return info.param.name; });

TEST_F(EditorActions, CancelStoresAndSendsNothing)
{
    open();
    const core::ProfileLook stored = profile.look();
    click(choice(editor, QStringLiteral("Color"), core::Tint(core::Tint::iris).name()));
    click(choice(
        editor, QStringLiteral("Avatar frame"), core::AvatarFrame(core::AvatarFrame::gold).name()));
    editor->bioField()->setFocus();
    QTest::keyClicks(editor->bioField(), QStringLiteral("Pencil first"));
    ASSERT_NE(editor->preview()->content().look, stored);
    const qsizetype before = service.requests().size();
    click(editor->cancelButton());
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(profile.look(), stored);
    EXPECT_EQ(requestsSince(before), QStringList {});
}

TEST_F(EditorActions, ATypedBioIsStoredCleanAndSent)
{
    open();
    editor->bioField()->setFocus();
    QTest::keyClicks(editor->bioField(), QStringLiteral("  No hints,   ever. "));
    EXPECT_EQ(editor->preview()->content().look.bio, QStringLiteral("No hints,   ever."));
    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(profile.look().bio, QStringLiteral("No hints,   ever."));
    const QList<QJsonValue> bodies = bodiesSince(before, "PATCH", QStringLiteral("me/profile"));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(at(bodies[0], { QStringLiteral("bio") }), QStringLiteral("No hints,   ever."));
}

// Typed one key at a time: the field takes the 80th character and refuses the 81st.
struct BioEdge
{
    const char *name;
    int typed;
    int kept;
    friend void PrintTo(const BioEdge &edge, std::ostream *out) { *out << edge.name; }
};

class EditorBioEdge : public EditorActions, public testing::WithParamInterface<BioEdge>
{
};

TEST_P(EditorBioEdge, TypingStopsAtEighty)
{
    open();
    editor->bioField()->setFocus();
    QTest::keyClicks(editor->bioField(), QString(GetParam().typed, u'b'));
    const QString kept(GetParam().kept, u'b');
    EXPECT_EQ(editor->bioField()->text(), kept);
    EXPECT_EQ(editor->bioCounter(), QString::number(GetParam().kept) + QStringLiteral("/80"));
    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(profile.look().bio, kept);
    const QList<QJsonValue> bodies = bodiesSince(before, "PATCH", QStringLiteral("me/profile"));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(at(bodies[0], { QStringLiteral("bio") }), kept);
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorBioEdge,
    testing::Values(BioEdge { "seventy_nine", 79, 79 }, BioEdge { "eighty", 80, 80 },
        BioEdge { "eighty_one", 81, 80 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorActions, AFourthShowcasePickIsRefusedAndTheThreeAreSent)
{
    open([](core::ProfileLook &look) {
        look.showcase
            = { QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") };
    });
    click(editor->findChild<ui::PressButton *>(QStringLiteral("showcase.star")));
    EXPECT_EQ(editor->preview()->content().look.showcase,
        (QStringList {
            QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
    // Another change, so that Save has something to send.
    click(choice(editor, QStringLiteral("Card banner"),
        core::ProfileBanner(core::ProfileBanner::aurora).name()));
    const qsizetype before = service.requests().size();
    save();
    const QList<QJsonValue> bodies = bodiesSince(before, "PATCH", QStringLiteral("me/profile"));
    ASSERT_EQ(bodies.size(), 1);
    EXPECT_EQ(at(bodies[0], { QStringLiteral("showcase") }),
        (QJsonArray { QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
}

TEST_F(EditorActions, PickingAStickerOverAPhotoDropsThePhotoEverywhere)
{
    profile.saveLocalAvatar(QByteArray("jpeg"));
    open([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v3"); },
        QStringLiteral("v3"));
    ASSERT_EQ(editor->photoButtonText(), QStringLiteral("Change photo"));

    click(editor->findChild<ui::PressButton *>(QStringLiteral("avatarSticker.grid")));
    EXPECT_EQ(editor->photoButtonText(), QStringLiteral("Upload photo"));
    EXPECT_TRUE(editor->useStickerButton()->isHidden());
    EXPECT_EQ(editor->preview()->content().localAvatarData, std::nullopt);
    EXPECT_EQ(profile.localAvatarData(), QByteArray("jpeg")); // until Save

    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
}

TEST_F(EditorActions, APickedPhotoIsStoredAndUploadedBeforeTheLook)
{
    open();
    chosen = photoFile(QColor(30, 160, 90));
    click(editor->photoButton());
    ASSERT_EVENTUALLY(editor->model().pendingPhotoData().has_value());
    const QByteArray photo = *editor->model().pendingPhotoData();
    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(service.requests()[before].body, photo);
    EXPECT_EQ(service.requests()[before].header("content-type"), QByteArray("image/jpeg"));
    EXPECT_EQ(profile.localAvatarData(), photo);
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
}

// Save pressed while the picked photo is still being prepared (held on the pool here): the look
// is stored at once, and the editor stays open with Save busy, sending nothing, until the photo
// is ready; then that photo is stored here and sent before the look. When it turns out unusable,
// the pick's message shows, the editor stays open, the old photo stays and only the look is sent.
class EditorSaveWhilePreparing : public EditorActions, public testing::WithParamInterface<bool>
{
};

TEST_P(EditorSaveWhilePreparing, WaitsForThePhotoAndSavesIt)
{
    const bool fails = GetParam();
    // The photo saved before: the file on disk holds it.
    const QByteArray before = encodedImage(QSize(40, 40), Qt::red, "JPEG");
    profile.saveLocalAvatar(before);
    ASSERT_EQ(onDisk(), before);
    open();
    HeldPreparation held(HeldPreparation::Stops::heeded, fails);
    editor->model().setPhotoPreparation(held.preparation());
    chosen = photoFile(QColor(30, 160, 90));
    click(editor->photoButton());
    ASSERT_EVENTUALLY(held.started() == 1);
    click(choice(editor, QStringLiteral("Color"), core::Tint(core::Tint::iris).name()));
    const qsizetype requests = service.requests().size();

    click(editor->saveButton());
    auto *spinner = editor->findChild<ui::Spinner *>();
    ASSERT_NE(spinner, nullptr);
    // Busy and open; the look stored, the photo not yet, nothing sent.
    EXPECT_TRUE(editor->model().isSaving());
    EXPECT_TRUE(editor->saveButton()->isHidden());
    EXPECT_TRUE(spinner->isVisibleTo(editor));
    EXPECT_TRUE(editor->cancelButton()->isVisibleTo(editor));
    EXPECT_EQ(finished->size(), 0);
    EXPECT_EQ(profile.look().avatarColor, core::Tint::iris);
    EXPECT_EQ(core::ProfileStore(dir.path()).look().avatarColor, core::Tint::iris);
    EXPECT_EQ(profile.localAvatarData(), before);
    EXPECT_EQ(requestsSince(requests), QStringList {});

    held.release();
    ASSERT_EVENTUALLY(!editor->model().isSaving() && me::lookSyncsRunning() == 0);
    EXPECT_EQ(profile.look().avatarColor, core::Tint::iris);
    EXPECT_EQ(
        service.profile(QStringLiteral("ann")).value(u"tint").toString(), QStringLiteral("iris"));
    if (fails) {
        EXPECT_EQ(finished->size(), 0);
        EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
        EXPECT_EQ(editor->errorLabel()->text(), me::ProfileEditorModel::photoError());
        EXPECT_FALSE(editor->saveButton()->isHidden());
        EXPECT_EQ(profile.localAvatarData(), before);
        EXPECT_EQ(onDisk(), before);
        EXPECT_EQ(requestsSince(requests), QStringList { QStringLiteral("PATCH me/profile") });
        return;
    }
    EXPECT_EQ(finished->size(), 1);
    ASSERT_TRUE(editor->model().pendingPhotoData());
    const QByteArray photo = *editor->model().pendingPhotoData();
    EXPECT_EQ(profile.localAvatarData(), photo);
    const QImage saved = QImage::fromData(onDisk());
    ASSERT_EQ(saved.size(), QSize(90, 90)); // the picked 120 × 90 photo's square
    EXPECT_NEAR(qGreen(saved.pixel(45, 45)), 160, 8);
    EXPECT_EQ(requestsSince(requests),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), photo);
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorSaveWhilePreparing, testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "unusable" : "usable"); });

// A picked photo is taken up to its limits, a side of 16384 pixels and a file of 16 MiB, and
// refused one past either with the photo error.
struct PickEdge
{
    const char *name;
    QSize size; // of the image drawn
    qint64 fileSize; // the file padded after the image's end to this; 0: as written
    bool taken;
    friend void PrintTo(const PickEdge &edge, std::ostream *out) { *out << edge.name; }
};

class EditorPickEdge : public EditorActions, public testing::WithParamInterface<PickEdge>
{
};

TEST_P(EditorPickEdge, APhotoIsTakenUpToItsLimit)
{
    open();
    QImage image(GetParam().size, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 90));
    chosen = dir.filePath(QStringLiteral("photo.png"));
    ASSERT_TRUE(image.save(chosen));
    if (GetParam().fileSize > 0) {
        // A reader stops at the image's end; the zeros after it only make the file larger.
        QFile file(chosen);
        ASSERT_TRUE(file.resize(GetParam().fileSize));
    }
    click(editor->photoButton());
    ASSERT_EVENTUALLY(editor->model().pendingPhotoData().has_value()
        || editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(editor->model().pendingPhotoData().has_value(), GetParam().taken);
    EXPECT_EQ(editor->errorLabel()->isVisibleTo(editor), !GetParam().taken);
    if (!GetParam().taken) {
        EXPECT_EQ(editor->errorLabel()->text(), me::ProfileEditorModel::photoError());
    }
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorPickEdge,
    testing::Values(PickEdge { "side_16384", QSize(16384, 64), 0, true },
        PickEdge { "side_16385", QSize(16385, 64), 0, false },
        PickEdge { "file_16_mib", QSize(120, 90), qint64(16) << 20, true },
        PickEdge { "file_16_mib_and_a_byte", QSize(120, 90), (qint64(16) << 20) + 1, false }),
    [](const auto &info) { return std::string(info.param.name); });

// How a save's sync can fail, and what the editor says then.
struct SaveFailure
{
    const char *name;
    fake::Fault fault;
    QString shown;
    friend void PrintTo(const SaveFailure &failure, std::ostream *out) { *out << failure.name; }
};

// Every try of the failing request dropped: Qt sends a dropped PUT, PATCH or DELETE again.
const SaveFailure droppedConnection { "dropped_connection", fake::Fault::drop().times(3),
    QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync: You\u2019re offline. Try "
                       u"again when you have a connection.") };

class EditorSaveFails : public EditorActions, public testing::WithParamInterface<SaveFailure>
{
};

TEST_P(EditorSaveFails, ShowsWhyKeepsTheEditsAndTheNextSaveSendsThemAgain)
{
    open();
    click(choice(editor, QStringLiteral("Color"), core::Tint(core::Tint::ocean).name()));
    chosen = photoFile(QColor(200, 40, 40));
    click(editor->photoButton());
    ASSERT_EVENTUALLY(editor->model().pendingPhotoData().has_value());
    const QByteArray photo = *editor->model().pendingPhotoData();
    service.inject(GetParam().fault);

    qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 0); // the editor stays open
    EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(editor->errorLabel()->text(), GetParam().shown);
    EXPECT_FALSE(editor->saveButton()->isHidden()); // Save is offered again
    // Stored on this device, but the service's photo is not taken as this one.
    EXPECT_EQ(profile.look().avatarColor, core::Tint::ocean);
    EXPECT_EQ(profile.localAvatarData(), photo);
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    QStringList sent = requestsSince(before);
    sent.removeDuplicates(); // Qt may send a dropped PUT again
    EXPECT_EQ(
        sent, QStringList { QStringLiteral("PUT me/avatar") }); // no look after a failed photo
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), QByteArray());

    // The same photo and look go again, and this time the editor closes.
    service.server().clearFaults();
    before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 1);
    EXPECT_FALSE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), photo);
    EXPECT_EQ(at(bodiesSince(before, "PATCH", QStringLiteral("me/profile")).value(0),
                  { QStringLiteral("tint") }),
        QStringLiteral("ocean"));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorSaveFails,
    testing::Values(
        SaveFailure { "service_error",
            fake::Fault::error(413, QStringLiteral("payload_too_large"), QStringLiteral("big")),
            QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync: That photo is too "
                               u"large. Try another one.") },
        droppedConnection),
    [](const auto &info) { return std::string(info.param.name); });

// A look update that fails after the photo step: the editor says why and keeps the look here.
class EditorLookUpdateFails : public EditorActions, public testing::WithParamInterface<SaveFailure>
{
};

TEST_P(EditorLookUpdateFails, IsReportedToo)
{
    open();
    click(choice(editor, QStringLiteral("Card banner"),
        core::ProfileBanner(core::ProfileBanner::sunset).name()));
    service.inject(GetParam().fault.on("PATCH", QStringLiteral("me/profile")));
    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 0);
    EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(editor->errorLabel()->text(), GetParam().shown);
    EXPECT_FALSE(editor->saveButton()->isHidden());
    EXPECT_EQ(profile.look().banner, core::ProfileBanner::sunset);
    QStringList sent = requestsSince(before);
    sent.removeDuplicates(); // Qt may send a dropped PATCH again
    EXPECT_EQ(sent, QStringList { QStringLiteral("PATCH me/profile") });
    EXPECT_EQ(
        service.profile(QStringLiteral("ann")).value(u"banner").toString(), QStringLiteral("wash"));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorLookUpdateFails,
    testing::Values(
        SaveFailure { "rate_limited",
            fake::Fault::error(429, QStringLiteral("rate_limited"), QStringLiteral("slow")),
            QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync: Too many tries. "
                               u"Wait a minute and try again.") },
        droppedConnection),
    [](const auto &info) { return std::string(info.param.name); });

// "Use sticker" over a photo the service holds, then Save: the photo goes here at once and is
// deleted there before the look is sent. A failed delete is reported, sends no look, and the
// next Save tries both again.
class EditorUseSticker : public EditorActions,
                         public testing::WithParamInterface<std::optional<SaveFailure>>
{
};

TEST_P(EditorUseSticker, SaveDeletesTheServicePhotoBeforeTheLook)
{
    profile.saveLocalAvatar(QByteArray("jpeg"));
    open([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v3"); },
        QStringLiteral("v3"));
    ASSERT_EQ(editor->photoButtonText(), QStringLiteral("Change photo"));
    click(editor->useStickerButton());
    EXPECT_EQ(editor->photoButtonText(), QStringLiteral("Upload photo"));
    EXPECT_EQ(editor->preview()->content().localAvatarData, std::nullopt);
    EXPECT_EQ(profile.localAvatarData(), QByteArray("jpeg")); // until Save
    const auto servedVersion = [this] {
        return service.profile(QStringLiteral("ann"))
            .value(u"avatar")
            .toObject()
            .value(u"imageVersion")
            .toString();
    };
    const std::optional<SaveFailure> &failure = GetParam();
    if (failure)
        service.inject(failure->fault.on("DELETE", QStringLiteral("me/avatar")));

    qsizetype before = service.requests().size();
    save();
    // Stored on this device whatever the service did.
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    QStringList sent = requestsSince(before);
    sent.removeDuplicates(); // Qt may send a dropped DELETE again
    if (!failure) {
        EXPECT_EQ(finished->size(), 1);
        EXPECT_FALSE(editor->errorLabel()->isVisibleTo(editor));
        EXPECT_EQ(sent,
            (QStringList {
                QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
        EXPECT_EQ(servedVersion(), QString());
        return;
    }
    EXPECT_EQ(finished->size(), 0);
    EXPECT_TRUE(editor->errorLabel()->isVisibleTo(editor));
    EXPECT_EQ(editor->errorLabel()->text(), failure->shown);
    EXPECT_FALSE(editor->saveButton()->isHidden());
    EXPECT_EQ(sent, QStringList { QStringLiteral("DELETE me/avatar") }); // no look after it
    EXPECT_EQ(servedVersion(), QStringLiteral("v3"));

    service.server().clearFaults();
    before = service.requests().size();
    save();
    EXPECT_EQ(finished->size(), 1);
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(servedVersion(), QString());
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorUseSticker,
    testing::Values(std::nullopt,
        SaveFailure { "service_error",
            fake::Fault::error(
                500, QStringLiteral("server_error"), QStringLiteral("The service is down.")),
            QString::fromUtf16(
                u"Saved on this device, but couldn\u2019t sync: The service is down.") },
        droppedConnection),
    [](const auto &info) {
        return info.param ? std::string(info.param->name) : std::string("deleted");
    });

TEST_F(EditorActions, TwoSavesInARowSendEachLook)
{
    open();
    click(choice(editor, QStringLiteral("Color"), core::Tint(core::Tint::amber).name()));
    qsizetype before = service.requests().size();
    save();
    click(choice(editor, QStringLiteral("Avatar frame"),
        core::AvatarFrame(core::AvatarFrame::pixel).name()));
    save();
    EXPECT_EQ(finished->size(), 2);
    const QList<QJsonValue> bodies = bodiesSince(before, "PATCH", QStringLiteral("me/profile"));
    ASSERT_EQ(bodies.size(), 2);
    EXPECT_EQ(at(bodies[0], { QStringLiteral("tint") }), QStringLiteral("amber"));
    EXPECT_EQ(at(bodies[0], { QStringLiteral("avatar"), QStringLiteral("frame") }),
        QStringLiteral("none"));
    EXPECT_EQ(at(bodies[1], { QStringLiteral("tint") }), QStringLiteral("amber"));
    EXPECT_EQ(at(bodies[1], { QStringLiteral("avatar"), QStringLiteral("frame") }),
        QStringLiteral("pixel"));
    EXPECT_EQ(profile.look().avatarFrame, core::AvatarFrame::pixel);
    EXPECT_EQ(profile.look().avatarColor, core::Tint::amber);
}

// The sheet the Me screen presents: Save closes it when all went well, and only then.
class EditorSheet : public EditorActions
{
protected:
    me::ProfileEditor *present()
    {
        if (!account.isSignedIn())
            signIn();
        window.setContent(new ui::ThemedBackground);
        window.resize(880, 620);
        window.show();
        sheet = me::presentProfileEditor(&window, profile, account, avatars);
        settleLayouts();
        return qobject_cast<me::ProfileEditor *>(sheet->content());
    }

    ui::ThemeScope window { renderLooks[0].theme() };
    QPointer<ui::Sheet> sheet;
};

TEST_F(EditorSheet, ClosesAfterAGoodSaveAndStaysOpenAfterAFailedOne)
{
    const QPointer<me::ProfileEditor> shown = present();
    ASSERT_TRUE(shown);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    service.inject(fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("down")));
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing()
        || (!shown->model().isSaving() && me::lookSyncsRunning() == 0));
    ASSERT_TRUE(sheet && !sheet->isClosing()) << "a failed save closed the editor";
    EXPECT_TRUE(shown->errorLabel()->isVisibleTo(shown));

    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    EXPECT_EQ(profile.look().avatarColor, core::Tint::rose);
    EXPECT_EQ(
        service.profile(QStringLiteral("ann")).value(u"tint").toString(), QStringLiteral("rose"));
}

TEST_F(EditorSheet, CancelClosesIt)
{
    me::ProfileEditor *shown = present();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
}

TEST_F(EditorSheet, EscapeClosesItAndKeepsNothing)
{
    me::ProfileEditor *shown = present();
    ASSERT_NE(shown, nullptr);
    const core::ProfileLook stored = profile.look();
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    ASSERT_NE(shown->preview()->content().look, stored);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, tavo_test::waitTimeoutMs));
    const qsizetype before = service.requests().size();
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : static_cast<QWidget *>(sheet.data()), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    EXPECT_EQ(profile.look(), stored);
    EXPECT_EQ(requestsSince(before), QStringList {});
}

TEST_F(EditorSheet, CancelWhileASaveRunsClosesItAndTheSaveStillReachesTheService)
{
    const QPointer<me::ProfileEditor> shown = present();
    ASSERT_TRUE(shown);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    service.inject(fake::Fault::hold().on("PATCH", QStringLiteral("me/profile")));
    const qsizetype before = service.requests().size();
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(requestsSince(before).contains(QStringLiteral("PATCH me/profile")));
    ASSERT_TRUE(shown->model().isSaving());
    ASSERT_TRUE(shown->cancelButton()->isVisible());
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    EXPECT_EQ(profile.look().avatarColor, core::Tint::rose); // stored by Save, kept by Cancel
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!shown); // the sheet and its editor are gone
    // The save runs on to its end: the account takes the service's answer.
    ASSERT_EVENTUALLY(account.profile() && account.profile()->tint == QStringLiteral("rose"));
    EXPECT_EQ(
        service.profile(QStringLiteral("ann")).value(u"tint").toString(), QStringLiteral("rose"));
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
}

// An open editor follows a sign-out as the card does: its preview turns Guest, its caption says
// where a save goes now, and a failed sync's message, about a session that has ended, goes.
TEST_F(EditorSheet, TurnsToTheSignedOutFormWithTheCard)
{
    const QPointer<me::ProfileEditor> shown = present();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->preview()->content().name, QStringLiteral("ann"));
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    service.inject(fake::Fault::error(500, QStringLiteral("server_error"), QStringLiteral("down")));
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!shown->model().isSaving());
    ASSERT_TRUE(shown->errorLabel()->isVisibleTo(shown));

    fake::await(account.logout());
    ASSERT_FALSE(account.isSignedIn());
    ASSERT_TRUE(sheet && !sheet->isClosing());
    EXPECT_EQ(shown->preview()->content().name, QStringLiteral("Guest"));
    EXPECT_EQ(shown->preview()->content().username, std::nullopt);
    EXPECT_FALSE(shown->errorLabel()->isVisibleTo(shown));
    QStringList texts;
    for (const ui::ThemedLabel *label : shown->findChildren<ui::ThemedLabel *>())
        if (label->isVisibleTo(shown))
            texts.append(label->text());
    EXPECT_TRUE(texts.contains(
        QStringLiteral("Saved on this device; uploads automatically when you sign in.")));
    EXPECT_EQ(shown->preview()->content().look.avatarColor, core::Tint::rose);
}

// The ways the editor's sheet goes: Cancel, Esc, taken down by the screen that presented it, or
// gone with everything in the window.
enum class Closing { cancel, escape, dismissed, deleted };

std::string closingName(Closing closing)
{
    switch (closing) {
    case Closing::cancel:
        return "cancel";
    case Closing::escape:
        return "escape";
    case Closing::dismissed:
        return "dismissed";
    case Closing::deleted:
        return "deleted";
    }
    return {};
}

// Where the save stands when the player acts: its photo still being prepared (and then usable or
// not), or being sent to the service.
enum class Phase { preparing, preparingUnusable, uploading };

std::string phaseName(Phase phase)
{
    switch (phase) {
    case Phase::preparing:
        return "preparing";
    case Phase::preparingUnusable:
        return "preparing_unusable";
    case Phase::uploading:
        break;
    }
    return "uploading";
}

// The editor's sheet with a photo picked whose preparation the test holds.
class EditorSheetHeld : public EditorSheet
{
protected:
    // A green photo picked in shown, its preparation held by held.
    void pick(me::ProfileEditor *shown, const HeldPreparation &held)
    {
        shown->model().setPhotoPreparation(held.preparation());
        me::ProfileEditorModel &model = shown->model();
        model.finishPick(model.beginPick(), me::readPhotoFile(photoFile(QColor(30, 160, 90))));
        ASSERT_EVENTUALLY(held.started() == 1);
    }
    // A green photo picked in shown for a save that waits in phase: its preparation held by held
    // (which makes it unusable when asked), or prepared at once and its upload held.
    void pick(me::ProfileEditor *shown, HeldPreparation &held, Phase phase)
    {
        if (phase == Phase::uploading)
            held.release();
        pick(shown, held);
        if (phase == Phase::uploading) {
            ASSERT_EVENTUALLY(shown->model().pendingPhotoData().has_value());
            service.inject(fake::Fault::hold().on("PUT", QStringLiteral("me/avatar")));
        }
    }
    // Presses Save in shown and, in the upload phase, waits until the upload is on its way.
    void pressSave(me::ProfileEditor *shown, Phase phase)
    {
        const qsizetype from = service.requests().size();
        QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(shown->model().isSaving());
        if (phase == Phase::uploading) {
            ASSERT_EVENTUALLY(requestsSince(from).contains(QStringLiteral("PUT me/avatar")));
        }
    }
    void close(Closing closing, me::ProfileEditor *shown)
    {
        switch (closing) {
        case Closing::cancel:
            QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
            break;
        case Closing::escape: {
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window, tavo_test::waitTimeoutMs));
            QWidget *focus = QApplication::focusWidget();
            QTest::keyClick(focus ? focus : static_cast<QWidget *>(sheet.data()), Qt::Key_Escape);
            break;
        }
        case Closing::dismissed:
            sheet->close();
            break;
        case Closing::deleted:
            delete sheet.data();
            break;
        }
    }
};

class EditorClosedWhileSaving : public EditorSheetHeld,
                                public testing::WithParamInterface<std::tuple<Closing, Phase>>
{
};

// Save pressed while the photo is still being prepared or sent, a frame chosen meanwhile, then
// the sheet closed: the look as the editor last showed it stays, and the save goes on without
// the editor. A photo still being prepared is stored and sent once ready, before the look; an
// unusable one leaves the old photo, and the look is sent alone.
TEST_P(EditorClosedWhileSaving, KeepsTheLastLookAndStoresThePhotoOnceReady)
{
    const auto [closing, phase] = GetParam();
    const QByteArray before = encodedImage(QSize(40, 40), Qt::red, "JPEG");
    profile.saveLocalAvatar(before);
    const QPointer<me::ProfileEditor> shown = present();
    ASSERT_TRUE(shown);
    HeldPreparation held(HeldPreparation::Stops::heeded, phase == Phase::preparingUnusable);
    pick(shown, held, phase);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    QTest::mouseClick(choice(shown, QStringLiteral("Avatar frame"),
                          core::AvatarFrame(core::AvatarFrame::gold).name()),
        Qt::LeftButton);
    const qsizetype requests = service.requests().size();
    pressSave(shown, phase);
    QTest::mouseClick(choice(shown, QStringLiteral("Avatar frame"),
                          core::AvatarFrame(core::AvatarFrame::pixel).name()),
        Qt::LeftButton);
    close(closing, shown);
    ASSERT_EVENTUALLY(!shown);

    // Stored as last shown, on disk too; the photo still the old one while it is prepared, and
    // nothing sent before it.
    const core::ProfileStore reread(dir.path());
    for (const core::ProfileLook &look : { profile.look(), reread.look() }) {
        EXPECT_EQ(look.avatarColor, core::Tint::rose);
        EXPECT_EQ(look.avatarFrame, core::AvatarFrame::pixel);
    }
    if (phase == Phase::uploading) {
        EXPECT_EQ(requestsSince(requests), QStringList { QStringLiteral("PUT me/avatar") });
    } else {
        EXPECT_EQ(profile.localAvatarData(), before);
        EXPECT_EQ(requestsSince(requests), QStringList {});
    }

    held.release();
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(requestsSince(requests).contains(QStringLiteral("PATCH me/profile")));
    ASSERT_TRUE(tavo_test::requestsEnded(account));
    const QJsonObject sent = service.profile(QStringLiteral("ann"));
    EXPECT_EQ(sent.value(u"tint").toString(), QStringLiteral("rose"));
    EXPECT_EQ(
        at(sent, { QStringLiteral("avatar"), QStringLiteral("frame") }), QStringLiteral("pixel"));
    EXPECT_EQ(profile.look().avatarColor, core::Tint::rose);
    EXPECT_EQ(profile.look().avatarFrame, core::AvatarFrame::pixel);
    if (phase == Phase::preparingUnusable) {
        EXPECT_EQ(profile.localAvatarData(), before);
        EXPECT_EQ(onDisk(), before);
        EXPECT_EQ(requestsSince(requests), QStringList { QStringLiteral("PATCH me/profile") });
        return;
    }
    const QImage saved = QImage::fromData(onDisk());
    ASSERT_EQ(saved.size(), QSize(90, 90)); // the picked photo's square
    EXPECT_NEAR(qGreen(saved.pixel(45, 45)), 160, 8);
    EXPECT_EQ(profile.localAvatarData(), onDisk());
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), onDisk());
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(requestsSince(requests),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorClosedWhileSaving,
    testing::Combine(
        testing::Values(Closing::cancel, Closing::escape, Closing::dismissed, Closing::deleted),
        testing::Values(Phase::preparing, Phase::preparingUnusable, Phase::uploading)),
    [](const auto &info) {
        return closingName(std::get<0>(info.param)) + "_" + phaseName(std::get<1>(info.param));
    });

// Gold chosen while a save waits for its photo (being prepared or sent), the sheet closed, and
// the editor opened again: it shows the pending save, Gold and the photo (marked as coming while
// prepared) and follows the photo as it lands. Saved there, before or after the photo lands, the
// store and the service end on that look with the photo: no look without Gold is ever sent.
class EditorReopenedWhileSaving : public EditorSheetHeld,
                                  public testing::WithParamInterface<std::tuple<Phase, bool>>
{
};

TEST_P(EditorReopenedWhileSaving, ShowsThePendingSaveAndEndsOnItsLook)
{
    const auto [phase, savedBeforeLanding] = GetParam();
    me::ProfileEditor *first = present();
    ASSERT_NE(first, nullptr);
    HeldPreparation held;
    pick(first, held, phase);
    const qsizetype requests = service.requests().size();
    pressSave(first, phase);
    QTest::mouseClick(choice(first, QStringLiteral("Avatar frame"),
                          core::AvatarFrame(core::AvatarFrame::gold).name()),
        Qt::LeftButton);
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    const QPointer<me::ProfileEditor> again = present();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->preview()->content().look.avatarFrame, core::AvatarFrame::gold);
    EXPECT_EQ(again->photoButtonText(), QStringLiteral("Change photo"));
    EXPECT_EQ(again->preview()->avatar()->isPhotoComing(), phase == Phase::preparing);
    EXPECT_EQ(again->preview()->avatar()->stickerView(), nullptr); // no sticker in its place
    const auto land = [&] {
        held.release();
        service.server().releaseHeld();
    };
    if (savedBeforeLanding) {
        QTest::mouseClick(again->saveButton(), Qt::LeftButton);
        land();
    } else {
        land();
        ASSERT_EVENTUALLY(!requestsSince(requests).isEmpty()
            && requestsSince(requests).last() == QStringLiteral("PATCH me/profile")
            && tavo_test::requestsEnded(account));
        // The editor shows the photo that landed, with the look it showed.
        EXPECT_FALSE(again->preview()->avatar()->isPhotoComing());
        EXPECT_EQ(again->preview()->content().localAvatarData, profile.localAvatarData());
        EXPECT_EQ(again->preview()->content().look.avatarFrame, core::AvatarFrame::gold);
        QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    }
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    EXPECT_EQ(profile.look().avatarFrame, core::AvatarFrame::gold);
    const QImage stored = QImage::fromData(onDisk());
    ASSERT_EQ(stored.size(), QSize(90, 90)); // the picked photo's square
    EXPECT_NEAR(qGreen(stored.pixel(45, 45)), 160, 8);
    EXPECT_EQ(profile.localAvatarData(), onDisk());
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), onDisk());
    EXPECT_EQ(requestsSince(requests).count(QStringLiteral("PUT me/avatar")), 1);
    const QList<QJsonValue> looks = bodiesSince(requests, "PATCH", QStringLiteral("me/profile"));
    ASSERT_FALSE(looks.isEmpty());
    for (const QJsonValue &look : looks)
        EXPECT_EQ(at(look, { QStringLiteral("avatar"), QStringLiteral("frame") }),
            QStringLiteral("gold"));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorReopenedWhileSaving,
    testing::Combine(testing::Values(Phase::preparing, Phase::uploading), testing::Bool()),
    [](const auto &info) {
        return phaseName(std::get<0>(info.param))
            + (std::get<1>(info.param) ? "_saved_before_landing" : "_saved_after_landing");
    });

// A newer save made in another editor while an earlier save's photo is on its way to the
// service: once the upload answers, the store and the service end on the newer choice. A
// sticker chosen in place of the photo drops the photo the upload gave the service.
class EditorNewerSaveWhileUploading : public EditorSheetHeld,
                                      public testing::WithParamInterface<bool>
{
};

TEST_P(EditorNewerSaveWhileUploading, EndsOnTheNewerChoice)
{
    const bool sticker = GetParam();
    me::ProfileEditor *first = present();
    ASSERT_NE(first, nullptr);
    HeldPreparation held;
    pick(first, held, Phase::uploading);
    QTest::mouseClick(choice(first, QStringLiteral("Avatar frame"),
                          core::AvatarFrame(core::AvatarFrame::gold).name()),
        Qt::LeftButton);
    pressSave(first, Phase::uploading);
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    me::ProfileEditor *again = present();
    ASSERT_NE(again, nullptr);
    if (sticker)
        QTest::mouseClick(again->findChild<ui::PressButton *>(QStringLiteral("avatarSticker.grid")),
            Qt::LeftButton);
    else
        QTest::mouseClick(choice(again, QStringLiteral("Avatar frame"),
                              core::AvatarFrame(core::AvatarFrame::pixel).name()),
            Qt::LeftButton);
    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    const QJsonObject sent = service.profile(QStringLiteral("ann"));
    if (sticker) {
        EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
        EXPECT_EQ(profile.localAvatarData(), std::nullopt);
        EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
        EXPECT_EQ(at(sent, { QStringLiteral("avatar"), QStringLiteral("sticker") }),
            QStringLiteral("grid"));
        EXPECT_EQ(service.avatar(QStringLiteral("ann")), QByteArray());
        return;
    }
    EXPECT_EQ(profile.look().avatarFrame, core::AvatarFrame::pixel);
    EXPECT_EQ(
        at(sent, { QStringLiteral("avatar"), QStringLiteral("frame") }), QStringLiteral("pixel"));
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), onDisk());
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorNewerSaveWhileUploading, testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "sticker_instead" : "another_frame"); });

// A save while the player signs out and in as another player: it is sent only to the account
// signed in at the press, and only while that session lasts. Waiting for its photo, it sends
// nothing to the other account, nor to the first one once it signed out; signed out at the
// press, it sends nothing at all; its upload answering after the change gives this device no
// photo version and sends no look. The photo still lands on this device.
enum class SessionChange { whileWaitingSignedIn, whileWaitingSignedOut, whileUploading };

class EditorSessionChangedWhileSaving : public EditorSheetHeld,
                                        public testing::WithParamInterface<SessionChange>
{
};

TEST_P(EditorSessionChangedWhileSaving, SendsNothingToTheOtherAccount)
{
    const SessionChange change = GetParam();
    me::ProfileEditor *shown = present();
    ASSERT_NE(shown, nullptr);
    if (change == SessionChange::whileWaitingSignedOut)
        fake::await(account.logout());
    HeldPreparation held;
    if (change == SessionChange::whileUploading)
        held.release();
    pick(shown, held);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    if (change == SessionChange::whileUploading) {
        ASSERT_EVENTUALLY(!shown->model().isPreparingPhoto());
        service.inject(fake::Fault::hold().on("PUT", QStringLiteral("me/avatar")));
    }
    const qsizetype requests = service.requests().size();
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    if (change == SessionChange::whileUploading) {
        ASSERT_EVENTUALLY(requestsSince(requests).contains(QStringLiteral("PUT me/avatar")));
    }
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    if (change != SessionChange::whileWaitingSignedOut)
        fake::await(account.logout());
    service.addUser(QStringLiteral("bea"));
    const qsizetype signedIn = service.requests().size();
    fake::await(account.login(QStringLiteral("bea"), QStringLiteral("password1")));
    ASSERT_EQ(account.username(), QStringLiteral("bea"));
    held.release();
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!onDisk().isEmpty()); // this device takes the photo
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    EXPECT_EQ(QImage::fromData(onDisk()).size(), QSize(90, 90));
    EXPECT_EQ(profile.look().avatarColor, core::Tint::rose);
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    const QStringList sent
        = requestsSince(change == SessionChange::whileUploading ? signedIn : requests);
    for (const char *call : { "PUT me/avatar", "DELETE me/avatar", "PATCH me/profile" })
        EXPECT_FALSE(sent.contains(QString::fromLatin1(call))) << call << " was sent";
    EXPECT_EQ(service.avatar(QStringLiteral("bea")), QByteArray());
    for (const char *name : { "ann", "bea" })
        EXPECT_NE(service.profile(QString::fromLatin1(name)).value(u"tint").toString(),
            QStringLiteral("rose"))
            << name;
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorSessionChangedWhileSaving,
    testing::Values(SessionChange::whileWaitingSignedIn, SessionChange::whileWaitingSignedOut,
        SessionChange::whileUploading),
    [](const auto &info) {
        switch (info.param) {
        case SessionChange::whileWaitingSignedIn:
            return std::string("waiting_signed_in_at_the_press");
        case SessionChange::whileWaitingSignedOut:
            return std::string("waiting_signed_out_at_the_press");
        case SessionChange::whileUploading:
            break;
        }
        return std::string("uploading");
    });

// A save that deletes the service's photo while the player signs out and in as another player:
// once the delete answers, nothing more is sent, to either account.
TEST_F(EditorSheetHeld, ASaveDeletingThePhotoSendsNothingOnceTheSessionChanged)
{
    signIn(QStringLiteral("ann"), QStringLiteral("v4"));
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v4"); });
    me::ProfileEditor *shown = present();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->useStickerButton(), Qt::LeftButton);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    service.inject(fake::Fault::hold().on("DELETE", QStringLiteral("me/avatar")));
    const qsizetype requests = service.requests().size();
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(requestsSince(requests).contains(QStringLiteral("DELETE me/avatar")));
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    fake::await(account.logout());
    service.addUser(QStringLiteral("bea"));
    fake::await(account.login(QStringLiteral("bea"), QStringLiteral("password1")));
    ASSERT_EQ(account.username(), QStringLiteral("bea"));
    const qsizetype signedIn = service.requests().size();
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(!me::ProfileSync::of(profile, account).isBusy());
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    EXPECT_EQ(requestsSince(signedIn), QStringList {});
    for (const char *name : { "ann", "bea" })
        EXPECT_NE(service.profile(QString::fromLatin1(name)).value(u"tint").toString(),
            QStringLiteral("rose"))
            << name;
    EXPECT_EQ(profile.look().avatarColor, core::Tint::rose); // this device keeps the save
}

// Choices made on the open editor while its save waits for the photo are the newer ones: once
// the photo is ready, the whole choice as the editor then shows it is stored and sent, never the
// press's look with the newer photo choice, nor the other way round.
struct WaitChoiceCase
{
    const char *name;
    // The clicks made while the save waits.
    std::function<void(me::ProfileEditor *)> choose;
    bool photoKept;
    QString sticker;
    core::AvatarFrame frame;
    core::Tint color;
    std::optional<QString> bio = std::nullopt;

    friend void PrintTo(const WaitChoiceCase &c, std::ostream *out) { *out << c.name; }
};

class EditorChoiceWhileSaving : public EditorSheetHeld,
                                public testing::WithParamInterface<WaitChoiceCase>
{
};

TEST_P(EditorChoiceWhileSaving, StoresAndSendsTheWholeNewerChoice)
{
    const WaitChoiceCase &c = GetParam();
    const QByteArray before = encodedImage(QSize(40, 40), Qt::red, "JPEG");
    signIn(QStringLiteral("ann"), QStringLiteral("v4"));
    profile.saveLocalAvatar(before);
    profile.update([](core::ProfileLook &look) {
        look.avatarSticker = QStringLiteral("pencil");
        look.avatarImageVersion = QStringLiteral("v4");
    });
    me::ProfileEditor *shown = present();
    ASSERT_NE(shown, nullptr);
    HeldPreparation held;
    pick(shown, held);
    QTest::mouseClick(choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::rose).name()),
        Qt::LeftButton);
    const qsizetype requests = service.requests().size();
    QTest::mouseClick(shown->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(shown->model().isSaving());
    c.choose(shown);
    held.release();
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    const core::ProfileStore reread(dir.path());
    for (const core::ProfileLook &look : { profile.look(), reread.look() }) {
        EXPECT_EQ(look.avatarSticker, c.sticker);
        EXPECT_EQ(look.avatarFrame, c.frame);
        EXPECT_EQ(look.avatarColor, c.color);
        EXPECT_EQ(look.bio, c.bio);
    }
    const QJsonObject sent = service.profile(QStringLiteral("ann"));
    EXPECT_EQ(sent.value(u"bio").toString(), c.bio.value_or(QString()));
    EXPECT_EQ(at(sent, { QStringLiteral("avatar"), QStringLiteral("sticker") }), c.sticker);
    EXPECT_EQ(at(sent, { QStringLiteral("avatar"), QStringLiteral("frame") }), c.frame.rawValue());
    EXPECT_EQ(at(sent, { QStringLiteral("avatar"), QStringLiteral("color") }), c.color.rawValue());
    if (!c.photoKept) {
        EXPECT_EQ(onDisk(), QByteArray());
        EXPECT_EQ(profile.localAvatarData(), std::nullopt);
        EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
        EXPECT_EQ(service.avatar(QStringLiteral("ann")), QByteArray());
        EXPECT_EQ(requestsSince(requests),
            (QStringList {
                QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));
        return;
    }
    const QImage stored = QImage::fromData(onDisk());
    ASSERT_EQ(stored.size(), QSize(90, 90)); // the picked photo's square
    EXPECT_NEAR(qGreen(stored.pixel(45, 45)), 160, 8);
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), onDisk());
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(requestsSince(requests),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
}

INSTANTIATE_TEST_SUITE_P(EditorActions, EditorChoiceWhileSaving,
    testing::Values(
        WaitChoiceCase { "a_color_and_use_sticker",
            [](me::ProfileEditor *shown) {
                QTest::mouseClick(
                    choice(shown, QStringLiteral("Color"), core::Tint(core::Tint::mint).name()),
                    Qt::LeftButton);
                QTest::mouseClick(shown->useStickerButton(), Qt::LeftButton);
            },
            false, QStringLiteral("pencil"), core::AvatarFrame::none, core::Tint::mint },
        WaitChoiceCase { "sticker",
            [](me::ProfileEditor *shown) {
                QTest::mouseClick(
                    shown->findChild<ui::PressButton *>(QStringLiteral("avatarSticker.grid")),
                    Qt::LeftButton);
            },
            false, QStringLiteral("grid"), core::AvatarFrame::none, core::Tint::rose },
        WaitChoiceCase { "frame",
            [](me::ProfileEditor *shown) {
                QTest::mouseClick(choice(shown, QStringLiteral("Avatar frame"),
                                      core::AvatarFrame(core::AvatarFrame::gold).name()),
                    Qt::LeftButton);
            },
            true, QStringLiteral("pencil"), core::AvatarFrame::gold, core::Tint::rose },
        WaitChoiceCase { "bio",
            [](me::ProfileEditor *shown) {
                QTest::mouseClick(shown->bioField(), Qt::LeftButton);
                QTest::keyClicks(shown->bioField(), QStringLiteral("No hints, ever."));
            },
            true, QStringLiteral("pencil"), core::AvatarFrame::none, core::Tint::rose,
            QStringLiteral("No hints, ever.") }),
    [](const auto &info) { return std::string(info.param.name); });

// A sticker chosen in a second editor while the first one's save waits for its photo is the
// newer avatar: it stays, here and on the service, and the waiting photo never lands; with or
// without a photo stored before.
class EditorStickerAgainWhileSaving : public EditorSheetHeld,
                                      public testing::WithParamInterface<bool>
{
};

TEST_P(EditorStickerAgainWhileSaving, TheStickerStays)
{
    const bool photoBefore = GetParam();
    if (photoBefore)
        profile.saveLocalAvatar(encodedImage(QSize(40, 40), Qt::red, "JPEG"));
    me::ProfileEditor *first = present();
    ASSERT_NE(first, nullptr);
    HeldPreparation held;
    pick(first, held);
    QTest::mouseClick(first->saveButton(), Qt::LeftButton);
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    const QPointer<me::ProfileEditor> again = present();
    ASSERT_TRUE(again);
    QTest::mouseClick(
        again->findChild<ui::PressButton *>(QStringLiteral("avatarSticker.grid")), Qt::LeftButton);
    QTest::mouseClick(again->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet || sheet->isClosing());
    const qsizetype from = service.requests().size();
    held.release();
    ASSERT_EVENTUALLY(!me::ProfileSync::of(profile, account).isBusy());
    ASSERT_TRUE(tavo_test::requestsEnded(account));

    EXPECT_EQ(profile.look().avatarSticker, QStringLiteral("grid"));
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(onDisk(), QByteArray());
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    EXPECT_EQ(at(service.profile(QStringLiteral("ann")),
                  { QStringLiteral("avatar"), QStringLiteral("sticker") }),
        QStringLiteral("grid"));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), QByteArray());
    EXPECT_FALSE(requestsSince(from).contains(QStringLiteral("PUT me/avatar")));
}

INSTANTIATE_TEST_SUITE_P(
    EditorActions, EditorStickerAgainWhileSaving, testing::Bool(), [](const auto &info) {
        return std::string(info.param ? "photo_stored_before" : "no_photo_before");
    });

// An earlier save's upload answering while a newer save waits for its photo only gives the
// earlier photo its version: the newer photo still lands, here and on the service.
TEST_F(EditorSheetHeld, AnEarlierUploadAnsweringLateDoesNotStopANewerPhoto)
{
    me::ProfileEditor *first = present();
    ASSERT_NE(first, nullptr);
    me::ProfileEditorModel &model = first->model();
    model.finishPick(model.beginPick(), me::readPhotoFile(photoFile(Qt::red)));
    ASSERT_EVENTUALLY(model.pendingPhotoData().has_value());
    service.inject(fake::Fault::hold().on("PUT", QStringLiteral("me/avatar")));
    const qsizetype requests = service.requests().size();
    QTest::mouseClick(first->saveButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(requestsSince(requests).contains(QStringLiteral("PUT me/avatar")));
    QTest::mouseClick(first->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);

    me::ProfileEditor *second = present();
    ASSERT_NE(second, nullptr);
    HeldPreparation held;
    pick(second, held);
    QTest::mouseClick(second->saveButton(), Qt::LeftButton);
    QTest::mouseClick(second->cancelButton(), Qt::LeftButton);
    ASSERT_EVENTUALLY(!sheet);
    service.server().releaseHeld();
    ASSERT_EVENTUALLY(profile.look().avatarImageVersion == QStringLiteral("v1"));

    held.release();
    ASSERT_EVENTUALLY(profile.look().avatarImageVersion == QStringLiteral("v2"));
    ASSERT_TRUE(tavo_test::requestsEnded(account));
    const QImage stored = QImage::fromData(onDisk());
    ASSERT_EQ(stored.size(), QSize(90, 90));
    EXPECT_NEAR(qGreen(stored.pixel(45, 45)), 160, 8); // the second editor's photo
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), onDisk());
}

} // namespace
