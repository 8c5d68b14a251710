// The profile editor's working state and its save: the photo rules, the bio limit, the title and
// showcase choices, the latest photo pick, and the calls made to the fake service.

#include "held_preparation.h"
#include "stickers_fixture.h"

#include "screens/me/avatar_image_cache.h"
#include "screens/me/avatar_photo.h"
#include "screens/me/profile_editor_model.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryFile>

namespace {

using namespace testing_me;
using me::ProfileEditorModel;

// Encodes a one-colour image in memory, so a test can hand finishPick the bytes a picked file
// would hold. PNG loses nothing, so the size and the colour given here are exactly what the
// preparation starts from.
QByteArray png(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The member order matters: the model is built from avatars, and the spy from the model, so each
// must be declared after what it uses. Tests that need to destroy the editor midway build their
// own model on the heap, since this one lives as long as the test.
class ProfileEditorTest : public StickersTest
{
protected:
    // The first load happens before a test's body runs. A test that signs in or writes to the
    // profile afterwards calls load() again, or the model would still work from the earlier state.
    void SetUp() override { model.load(); }

    // Runs a save to its end.
    void save() { fake::await(model.save()); }
    // A photo picked and prepared (away from the window's thread) to its end.
    void pick(const std::optional<QByteArray> &bytes)
    {
        // beginPick hands out the number of the pick and finishPick brings the bytes for that
        // number. Taking the number in the call itself makes this pick the latest one, so its
        // result is not dropped as late.
        model.finishPick(model.beginPick(), bytes);
        ASSERT_EVENTUALLY(!model.isPreparingPhoto());
    }

    me::AvatarImageCache avatars { accountDir.filePath(QStringLiteral("avatars")) };
    ProfileEditorModel model { profile, account, avatars };
    // Counts the requests to close: a save that went through adds one, while a save whose sync
    // failed leaves the count at 0 and the editor open.
    QSignalSpy closed { &model, &ProfileEditorModel::closeRequested };
};

// The four flags after the name are what the test sets up, and hasPhoto is the answer expected.
// The cases below fill the fields by position, so a new or moved field has to be matched in each
// of them.
struct PhotoCase
{
    const char *name;
    bool removed;
    bool pending;
    bool local;
    bool version;
    bool hasPhoto;
    // GoogleTest finds this by argument lookup and prints the case's name in a failure instead of
    // the raw bytes of the struct.
    friend void PrintTo(const PhotoCase &c, std::ostream *out) { *out << c.name; }
};

class HasPhoto : public ProfileEditorTest, public testing::WithParamInterface<PhotoCase>
{
};

// The steps run in a fixed order: stored state, load, pick, removal. In "removed_stored" both a
// local photo and a service version exist, and the removal still gives false; in "new_photo"
// nothing is stored and the pick alone gives true.
TEST_P(HasPhoto, FollowsTheChoiceTheStoredPhotoAndTheServiceVersion)
{
    const PhotoCase &c = GetParam();
    // These bytes are no real image, so the expected true for a stored photo rests on data being
    // there and not on its decoding.
    if (c.local)
        profile.saveLocalAvatar(QByteArray("jpeg"));
    if (c.version)
        profile.update(
            [](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("3"); });
    // SetUp loaded the model before the photo and version above were written, so it has to read
    // the profile again.
    model.load();
    if (c.pending)
        pick(png(QSize(40, 40), Qt::red));
    if (c.removed)
        model.removePhoto();
    EXPECT_EQ(model.hasPhoto(), c.hasPhoto);
}

// The lambda turns the case's name into the test's name, so names must be unique and keep to
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HasPhoto,
    testing::Values(PhotoCase { "nothing", false, false, false, false, false },
        PhotoCase { "stored_photo", false, false, true, false, true },
        PhotoCase { "service_photo", false, false, false, true, true },
        PhotoCase { "new_photo", false, true, false, false, true },
        PhotoCase { "removed_stored", true, false, true, true, false },
        PhotoCase { "picked_after_removing", false, true, true, false, true }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ProfileEditorTest, TheBioStopsAt80CharactersAsAReaderCountsThem)
{
    model.setBioText(QString(100, u'a'));
    EXPECT_EQ(model.bioText(), QString(80, u'a'));
    QString emoji;
    for (int i = 0; i < 81; ++i)
        emoji += QStringLiteral("🧩");
    // The piece emoji lies outside the basic plane and takes two UTF-16 units, so 81 of them are
    // 162 units and dropping the last two leaves 80 emoji. They fit the limit whole at 160 units;
    // a limit counted in QChars would have cut them to 40.
    model.setBioText(emoji.left(emoji.size() - 2)); // 80 of them
    EXPECT_EQ(model.bioText().size(), 160);
    // The 81st emoji goes as a whole: 162 units become 160, with no half of a surrogate pair left
    // at the end.
    model.setBioText(emoji);
    EXPECT_EQ(model.bioText().size(), 160);
    // In the preview the tab and the newline each turn into a space, and the space at the end is
    // trimmed.
    model.setBioText(QStringLiteral("two\tlines\nhere "));
    EXPECT_EQ(model.previewLook().bio, QStringLiteral("two lines here"));
}

TEST_F(ProfileEditorTest, TitlesAndTheShowcaseFollowThePicks)
{
    model.chooseTitle(QStringLiteral("owl"));
    EXPECT_EQ(model.look().title, QStringLiteral("owl"));
    // "none" is the choice that clears the title, so the look holds no value afterwards and not
    // the text "none".
    model.chooseTitle(QStringLiteral("none"));
    EXPECT_EQ(model.look().title, std::nullopt);

    const QString a = QStringLiteral("pencil"), b = QStringLiteral("grid"),
                  c = QStringLiteral("spark"), d = QStringLiteral("star");
    for (const QString &id : { a, b, c })
        EXPECT_TRUE(model.toggleShowcase(id));
    EXPECT_FALSE(model.toggleShowcase(d)); // a fourth is refused
    EXPECT_EQ(model.look().showcase, (QStringList { a, b, c }));
    // Taking a sticker out also returns true; false is kept for a refused one. The others keep
    // their order and a later pick joins at the end: a, b, c becomes b, c and then b, c, d.
    EXPECT_TRUE(model.toggleShowcase(a));
    EXPECT_EQ(model.look().showcase, (QStringList { b, c }));
    EXPECT_TRUE(model.toggleShowcase(d));
    EXPECT_EQ(model.look().showcase, (QStringList { b, c, d }));
}

TEST_F(ProfileEditorTest, OnlyTheLatestPickLandsAndABadOneKeepsTheEarlierChoice)
{
    // Both numbers are taken before either pick is finished, so the second makes the first stale
    // whatever order their bytes come in.
    const int first = model.beginPick();
    const int second = model.beginPick();
    model.finishPick(second, png(QSize(50, 50), Qt::blue));
    model.finishPick(first, png(QSize(60, 60), Qt::red)); // late: dropped
    ASSERT_EVENTUALLY(!model.isPreparingPhoto());
    ASSERT_TRUE(model.pendingPhotoData());
    const QImage kept = QImage::fromData(*model.pendingPhotoData());
    EXPECT_EQ(kept.size(), QSize(50, 50));
    // The photo was encoded again while it was prepared, so the test asks for clearly blue and not
    // for an exact 255.
    EXPECT_GT(qBlue(kept.pixel(25, 25)), 200);

    // A pick that fails sets the error but leaves the pending photo alone, so the 50 by 50 photo
    // from before is still the one a save would store.
    pick(QByteArray("not a photo"));
    EXPECT_EQ(model.saveError(), ProfileEditorModel::photoError());
    EXPECT_EQ(QImage::fromData(*model.pendingPhotoData()).size(), QSize(50, 50));
    pick(std::nullopt); // unreadable file
    EXPECT_EQ(model.saveError(), ProfileEditorModel::photoError());

    // A good pick clears the error that the failed ones left.
    pick(png(QSize(30, 30), Qt::green));
    EXPECT_EQ(model.saveError(), std::nullopt);
}

// Preparing a photo decodes and encodes it: that happens away from the window's thread, and a
// photo picked meanwhile wins over one still being prepared.
TEST_F(ProfileEditorTest, APhotoIsPreparedInTheBackgroundAndTheLatestWins)
{
    QSignalSpy changes(&model, &ProfileEditorModel::changed);
    model.finishPick(model.beginPick(), png(QSize(1200, 900), Qt::red));
    // The event loop has not run since finishPick, so no result can have been delivered yet; the
    // flag is up and the pending photo is still empty.
    EXPECT_TRUE(model.isPreparingPhoto());
    EXPECT_FALSE(model.pendingPhotoData()); // not prepared on the caller's thread
    model.finishPick(model.beginPick(), png(QSize(70, 70), Qt::blue));
    ASSERT_EVENTUALLY(!model.isPreparingPhoto());
    ASSERT_TRUE(model.pendingPhotoData());
    const QImage kept = QImage::fromData(*model.pendingPhotoData());
    EXPECT_EQ(kept.size(), QSize(70, 70));
    EXPECT_GT(qBlue(kept.pixel(35, 35)), 200);
    EXPECT_GE(changes.size(), 2);

    // A JPEG cut short is no photo, however much of it decodes.
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::green);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(photo.save(&buffer, "JPEG"));
    // Half of the bytes still begin with a valid JPEG header, so a decoder may return a partly
    // filled image. The pick must fail all the same and leave the 70 by 70 photo in place.
    pick(jpeg.left(jpeg.size() / 2));
    EXPECT_EQ(model.saveError(), ProfileEditorModel::photoError());
    EXPECT_EQ(QImage::fromData(*model.pendingPhotoData()).size(), QSize(70, 70));
}

// A newer pick never waits behind an older preparation, whether that one ends when told to stop
// or cannot be cut short (a long decode): the older ones are abandoned, the newest lands while
// they are still held, and what they give later is dropped.
TEST_F(ProfileEditorTest, ANewerPickIsNotHeldUpByOlderPreparations)
{
    // With Stops::ignored the preparation stays held until release(), even after it is told to
    // stop; with Stops::heeded, used below, it ends once told.
    HeldPreparation stuck(HeldPreparation::Stops::ignored);
    model.setPhotoPreparation(stuck.preparation());
    model.finishPick(model.beginPick(), png(QSize(60, 60), Qt::red));
    // Waiting for the start makes sure the next pick meets work that is really running, not work
    // still queued.
    ASSERT_EVENTUALLY(stuck.started() == 1);

    HeldPreparation slow(HeldPreparation::Stops::heeded);
    // A new preparation applies to picks finished from now on; the one already running stays held
    // in the earlier one.
    model.setPhotoPreparation(slow.preparation());
    model.finishPick(model.beginPick(), png(QSize(60, 60), Qt::green));
    ASSERT_EVENTUALLY(slow.started() == 1);

    HeldPreparation quick;
    // Released before it is used, so this preparation runs straight through while the other one is
    // still held.
    quick.release();
    model.setPhotoPreparation(quick.preparation());
    model.finishPick(model.beginPick(), png(QSize(70, 70), Qt::blue));
    ASSERT_EVENTUALLY(!model.isPreparingPhoto());
    EXPECT_EQ(slow.stopped(), 1); // told to stop when the newer pick came
    EXPECT_EQ(stuck.stopped(), 0); // still held
    ASSERT_TRUE(model.pendingPhotoData());
    EXPECT_EQ(model.saveError(), std::nullopt);
    const QImage kept = QImage::fromData(*model.pendingPhotoData());
    EXPECT_EQ(kept.size(), QSize(70, 70));
    EXPECT_GT(qBlue(kept.pixel(35, 35)), 200);

    stuck.release(); // its photo comes last, and is not taken
    // A running preparation keeps a future watcher as a child of the model. Once none is left, no
    // late result can still arrive, so the size check that follows is conclusive.
    ASSERT_EVENTUALLY(model.findChildren<QFutureWatcherBase *>().isEmpty());
    EXPECT_EQ(stuck.stopped(), 1);
    EXPECT_EQ(QImage::fromData(*model.pendingPhotoData()).size(), QSize(70, 70));
}

// "Use sticker", or a sticker picked, while a photo is still being prepared: the sticker is the
// newer choice, so that photo never lands, even when it comes, and Save has nothing to wait for.
class StickerWhilePreparing : public ProfileEditorTest, public testing::WithParamInterface<bool>
{
};

TEST_P(StickerWhilePreparing, ThePhotoNeverLands)
{
    HeldPreparation stuck(HeldPreparation::Stops::ignored);
    model.setPhotoPreparation(stuck.preparation());
    model.finishPick(model.beginPick(), png(QSize(60, 60), Qt::red));
    ASSERT_EVENTUALLY(stuck.started() == 1);
    // True stands for "Use sticker", false for picking a sticker in the grid; both must drop the
    // photo in the same way.
    if (GetParam())
        model.removePhoto();
    else
        model.chooseSticker(QStringLiteral("grid"));
    // The flag falls at once although the preparation is still held, which is what lets Save go
    // ahead without waiting.
    EXPECT_FALSE(model.isPreparingPhoto());
    stuck.release();
    ASSERT_EVENTUALLY(model.findChildren<QFutureWatcherBase *>().isEmpty());
    EXPECT_EQ(stuck.stopped(), 1); // it was told to stop
    EXPECT_FALSE(model.hasPhoto());
    EXPECT_EQ(model.pendingPhotoData(), std::nullopt);
    EXPECT_EQ(model.saveError(), std::nullopt);
    save();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(ProfileEditorTest, StickerWhilePreparing, testing::Bool(),
    [](const auto &info) { return std::string(info.param ? "use_sticker" : "sticker_picked"); });

TEST_F(ProfileEditorTest, PhotoFilesAreReadOnlyUpToTheirLimit)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(QByteArray(2000, 'x'));
    // The function under test opens the file by name, so the bytes have to leave this object's
    // buffer first.
    file.flush();
    // The limit is inclusive: 2000 bytes pass a limit of 2000. One byte over gives nothing at all,
    // not the first 1999 bytes.
    EXPECT_EQ(me::readPhotoFile(file.fileName(), 2000), QByteArray(2000, 'x'));
    EXPECT_EQ(me::readPhotoFile(file.fileName(), 1999), std::nullopt);
    EXPECT_EQ(me::readPhotoFile(dir.filePath(QStringLiteral("missing.jpg"))), std::nullopt);
}

TEST_F(ProfileEditorTest, SignedOutSavesHereAndSendsNothing)
{
    model.chooseColor(core::Tint::mint);
    pick(png(QSize(90, 90), Qt::red));
    // Requests are compared from this count on, so those made during set-up do not matter.
    const qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(profile.look().avatarColor, core::Tint::mint);
    // What is stored is the prepared photo, not the PNG that was picked, and the model still holds
    // it after the save.
    EXPECT_EQ(profile.localAvatarData(), model.pendingPhotoData());
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(model.isSaving());
    EXPECT_EQ(requestsSince(before), QStringList {});
}

TEST_F(ProfileEditorTest, ANewPhotoIsUploadedThenTheLookAndTheCacheHoldsIt)
{
    signIn();
    model.load();
    pick(png(QSize(200, 100), Qt::blue));
    const qsizetype before = service.requests().size();
    save();
    // The upload goes before the look, and the version that comes of it, v1, is in the profile's
    // look once the save ends.
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("PUT me/avatar"), QStringLiteral("PATCH me/profile") }));
    EXPECT_EQ(profile.look().avatarImageVersion, QStringLiteral("v1"));
    EXPECT_EQ(service.avatar(QStringLiteral("ann")), *model.pendingPhotoData());
    const QUrl url = *account.avatarURL(QStringLiteral("ann"), QStringLiteral("v1"));
    ASSERT_TRUE(avatars.cached(url));
    // A 200 by 100 photo is prepared as a square with the shorter side, 100 by 100. It is in the
    // cache under its new address although the requests above include no download.
    EXPECT_EQ(avatars.cached(url)->size(), QSize(100, 100));
    EXPECT_EQ(closed.size(), 1);
}

TEST_F(ProfileEditorTest, ARemovedPhotoIsDeletedThereOnlyWhenTheServiceHoldsOne)
{
    // The service's side and the profile's side are both set to v4, so the removal has something
    // to delete in both places.
    signIn(QStringLiteral("ann"), QStringLiteral("v4"));
    profile.saveLocalAvatar(QByteArray("jpeg"));
    profile.update([](core::ProfileLook &look) { look.avatarImageVersion = QStringLiteral("v4"); });
    model.load();
    model.removePhoto();
    qsizetype before = service.requests().size();
    save();
    EXPECT_EQ(profile.localAvatarData(), std::nullopt);
    EXPECT_EQ(profile.look().avatarImageVersion, std::nullopt);
    EXPECT_EQ(requestsSince(before),
        (QStringList { QStringLiteral("DELETE me/avatar"), QStringLiteral("PATCH me/profile") }));

    // The service holds no photo now: only the look goes.
    ProfileEditorModel again(profile, account, avatars);
    again.load();
    again.removePhoto();
    before = service.requests().size();
    // The save() helper works on the fixture's own model, so this second one is awaited directly.
    fake::await(again.save());
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PATCH me/profile") });
}

TEST_F(ProfileEditorTest, ARefusedUploadKeepsTheLocalChangeAndTheEditorOpen)
{
    signIn();
    // Ten bytes is less than an encoded 64 by 64 photo can take, so the upload is sure to be
    // refused.
    service.setMaxAvatarBytes(10);
    model.load();
    pick(png(QSize(64, 64), Qt::red));
    const qsizetype before = service.requests().size();
    save();
    // The refused upload ends the sync: no PATCH follows it. The local save came before, so the
    // photo is on the device, and it stays pending in the open editor.
    EXPECT_EQ(requestsSince(before), QStringList { QStringLiteral("PUT me/avatar") });
    EXPECT_EQ(model.saveError(),
        QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync: "
                           u"That photo is too large. Try another one."));
    EXPECT_EQ(closed.size(), 0);
    EXPECT_FALSE(model.isSaving());
    EXPECT_TRUE(model.pendingPhotoData());
    EXPECT_EQ(profile.localAvatarData(), model.pendingPhotoData());
}

TEST_F(ProfileEditorTest, AnAnswerThatIsNoServiceErrorKeepsTheChangeWithAPlainNote)
{
    signIn();
    model.load();
    model.chooseColor(core::Tint::mint);
    // The fault hits the PATCH alone. Its answer cannot be read, so there is no reason from the
    // service to add, and the note ends after "sync".
    service.inject(fake::Fault::malformed().on("PATCH", QStringLiteral("me/profile")));
    save();
    EXPECT_EQ(
        model.saveError(), QString::fromUtf16(u"Saved on this device, but couldn\u2019t sync."));
    EXPECT_EQ(closed.size(), 0);
    EXPECT_FALSE(model.isSaving());
    EXPECT_EQ(profile.look().avatarColor, core::Tint::mint);
}

TEST_F(ProfileEditorTest, ClosingDuringTheSyncLosesNothing)
{
    signIn();
    auto editor = std::make_unique<ProfileEditorModel>(profile, account, avatars);
    editor->load();
    editor->chooseBanner(core::ProfileBanner::aurora);
    auto running = editor->save();
    // The save is already running and must not depend on the model from here on. It is awaited
    // after the model is gone, and the service must still end up with the new banner.
    editor.reset(); // Cancel while the look is on its way
    fake::await(std::move(running));
    EXPECT_EQ(profile.look().banner, core::ProfileBanner::aurora);
    EXPECT_EQ(service.profile(QStringLiteral("ann")).value(u"banner").toString(),
        QStringLiteral("aurora"));
}

// The model gone (its editor closed) while its save waits for the photo: the save still ends
// with the photo choice the model left. That is the last pick's photo, even when an older pick
// that cannot be cut short is still held; and when the player chose the sticker before closing,
// the removal, never the older photo.
enum class LeftChoice { lastPick, newerPick, stickerInstead };

class GoneWhileASaveWaits : public ProfileEditorTest, public testing::WithParamInterface<LeftChoice>
{
};

TEST_P(GoneWhileASaveWaits, TheSaveTakesTheChoiceItLeft)
{
    // The sizes tell the outcomes apart: 20 would mean the stored photo was left alone, 60 is the
    // first pick and 70 the newer one.
    profile.saveLocalAvatar(png(QSize(20, 20), Qt::red));
    auto editor = std::make_unique<ProfileEditorModel>(profile, account, avatars);
    editor->load();
    HeldPreparation stuck(HeldPreparation::Stops::ignored);
    editor->setPhotoPreparation(stuck.preparation());
    editor->finishPick(editor->beginPick(), png(QSize(60, 60), Qt::green));
    ASSERT_EVENTUALLY(stuck.started() == 1);
    auto running = editor->save();

    // Declared outside the branch so that it outlives the editor and can be released below in each
    // case, also where it was not used.
    HeldPreparation newer;
    if (GetParam() == LeftChoice::newerPick) {
        editor->setPhotoPreparation(newer.preparation());
        editor->finishPick(editor->beginPick(), png(QSize(70, 70), Qt::blue));
        ASSERT_EVENTUALLY(newer.started() == 1);
    } else if (GetParam() == LeftChoice::stickerInstead) {
        editor->removePhoto();
    }
    // The model goes before either preparation is released, so the waiting save can only get its
    // photo through what the model left behind.
    editor.reset();
    newer.release();
    stuck.release();
    fake::await(std::move(running));

    if (GetParam() == LeftChoice::stickerInstead) {
        EXPECT_EQ(profile.localAvatarData(), std::nullopt);
        return;
    }
    ASSERT_TRUE(profile.localAvatarData());
    const QImage stored = QImage::fromData(*profile.localAvatarData());
    EXPECT_EQ(stored.size(), GetParam() == LeftChoice::newerPick ? QSize(70, 70) : QSize(60, 60));
}

INSTANTIATE_TEST_SUITE_P(ProfileEditorTest, GoneWhileASaveWaits,
    testing::Values(LeftChoice::lastPick, LeftChoice::newerPick, LeftChoice::stickerInstead),
    [](const auto &info) {
        // The switch has no default, so a compiler can warn when a new choice lacks a name. The
        // last case breaks out to the return below, which gives the function a value on each path.
        switch (info.param) {
        case LeftChoice::lastPick:
            return std::string("last_pick");
        case LeftChoice::newerPick:
            return std::string("newer_pick");
        case LeftChoice::stickerInstead:
            break;
        }
        return std::string("sticker_instead");
    });

} // namespace
