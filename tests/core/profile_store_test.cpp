/*
 * Runs ProfileStore against a real temporary directory and checks both what it holds in memory and
 * what it leaves on disk. A test changes the store, counts its signals, then reads the JSON file
 * or builds a second store on the same directory to see what was saved. Several tests delete the
 * profile file midway, so that its presence afterwards tells whether the last call wrote. The
 * look, stickers, titles and unseen set share one file, while the photo has its own.
 */
#include "core/profile_store.h"

#include "printers.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace core;

namespace {

class ProfileStoreTest : public ::testing::Test
{
protected:
    QString profilePath() const { return m_dir.filePath(QStringLiteral("tavo/profile.json")); }
    // Gives empty bytes when the file can't be opened, so a missing file and an empty one look the
    // same to the caller.
    QByteArray profileBytes() const
    {
        QFile file(profilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Must be called before the store under test is built, since the tests expect the file to be
    // read at construction. A failed assertion here leaves only this helper, not the test that
    // called it.
    void writeProfile(const QByteArray &bytes) const
    {
        // QFile does not create missing directories, and no store has made this one yet.
        QDir().mkpath(m_dir.filePath(QStringLiteral("tavo")));
        QFile file(profilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is flushed and closed when it goes out of scope, so a store built after the
        // call reads all the bytes.
        file.write(bytes);
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files; the
    // directory is removed with it.
    QTemporaryDir m_dir;
};

QStringList ids(const QList<Sticker> &stickers)
{
    QStringList list;
    for (const Sticker &sticker : stickers)
        list.append(sticker.id);
    return list;
}

} // namespace

TEST_F(ProfileStoreTest, FirstStartHasTheDefaultLookAndTheStartersButWritesNothing)
{
    ProfileStore store(m_dir.path());
    EXPECT_EQ(store.look(), ProfileLook::defaultLook());
    // The keys come in sorted order here, while unlockedStickers below puts pencil first: the two
    // orders are distinct and both are checked.
    EXPECT_EQ(store.stickers().keys(),
        (QStringList {
            QStringLiteral("grid"), QStringLiteral("pencil"), QStringLiteral("spark") }));
    for (const QDateTime &date : store.stickers())
        EXPECT_EQ(date, QDateTime::fromSecsSinceEpoch(0, Qt::UTC));
    EXPECT_TRUE(store.titles().isEmpty());
    EXPECT_TRUE(store.unseen().isEmpty());
    EXPECT_FALSE(store.localAvatarData());
    // Not even the directory is made until there is something to save.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("tavo"))));
    EXPECT_EQ(ids(store.unlockedStickers()),
        (QStringList {
            QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
}

TEST_F(ProfileStoreTest, UnlockGrantsCatalogueStickersOnceAndSaves)
{
    ProfileStore store(m_dir.path());
    QSignalSpy stickers(&store, &ProfileStore::stickersChanged);
    QSignalSpy unseen(&store, &ProfileStore::unseenChanged);
    // Taken before the grant, so that the sticker's date can be held between two clock readings.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const auto granted = store.unlock(
        { QStringLiteral("star"), QStringLiteral("star"), QStringLiteral("no-such") }, {});
    // The repeated id is granted once and the unknown one is dropped without an error, so one
    // sticker comes back and each signal fires once.
    EXPECT_EQ(ids(granted), QStringList { QStringLiteral("star") });
    EXPECT_EQ(store.unseen(), QSet<QString> { QStringLiteral("star") });
    EXPECT_GE(store.stickers().value(QStringLiteral("star")), before);
    EXPECT_LE(store.stickers().value(QStringLiteral("star")), QDateTime::currentDateTimeUtc());
    EXPECT_EQ(stickers.count(), 1);
    EXPECT_EQ(unseen.count(), 1);
    // The file holds the starters (dated 1970 as -978307200), the grant and the unseen set.
    const QJsonObject saved = parseJson(profileBytes()).toObject();
    // Dates are stored as seconds from the start of 2001 UTC, so 1970 is negative: 31 years with 8
    // leap days are 11323 days, times 86400 is 978307200.
    EXPECT_EQ(saved.value(QStringLiteral("stickers"))
                  .toObject()
                  .value(QStringLiteral("pencil"))
                  .toInteger(),
        -978307200);
    EXPECT_EQ(
        saved.value(QStringLiteral("unseen")).toArray(), QJsonArray { QStringLiteral("star") });
    EXPECT_EQ(saved.value(QStringLiteral("titles")).toObject(), QJsonObject());

    ProfileStore reloaded(m_dir.path());
    // The grant's date must come back from the file exactly equal, not merely close.
    EXPECT_EQ(reloaded.stickers(), store.stickers());
    EXPECT_EQ(reloaded.unseen(), store.unseen());
}

TEST_F(ProfileStoreTest, NothingIsWrittenWhenNothingChanges)
{
    ProfileStore store(m_dir.path());
    QSignalSpy look(&store, &ProfileStore::lookChanged);
    // Already owned as a starter, so nothing is granted and nothing needs saving.
    EXPECT_TRUE(store.unlock({ QStringLiteral("pencil") }, {}).isEmpty());
    store.markSeen();
    // The callback does change the look, but the store puts the owned sticker back before
    // comparing, so the result counts as no change.
    store.update(
        [](ProfileLook &look) { look.avatarSticker = QStringLiteral("crown"); }); // not owned
    store.adopt(ProfileLook::defaultLook());
    store.saveLocalAvatar(std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(profilePath()));
    EXPECT_EQ(look.count(), 0);
    EXPECT_EQ(store.look(), ProfileLook::defaultLook());
}

TEST_F(ProfileStoreTest, TitlesSaveWheneverTheListIsNotEmpty)
{
    ProfileStore store(m_dir.path());
    QSignalSpy titles(&store, &ProfileStore::titlesChanged);
    store.unlock({}, { QStringLiteral("solver") });
    EXPECT_TRUE(store.titles().contains(QStringLiteral("solver")));
    EXPECT_EQ(titles.count(), 1);
    // With the file gone, its return shows that the next call saved, although it adds no new
    // title.
    QFile::remove(profilePath());
    store.unlock({}, { QStringLiteral("solver"), QStringLiteral("unknown-title") });
    EXPECT_TRUE(QFileInfo::exists(profilePath()));
    EXPECT_FALSE(store.titles().contains(QStringLiteral("unknown-title")));
    // Saving and signalling are separate: the second unlock wrote the file but changed no title,
    // so the count stays at one.
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(store.unlockedTitles(),
        (QList<Title> { { QStringLiteral("solver"), QStringLiteral("Solver") } }));
}

TEST_F(ProfileStoreTest, UpdateNormalisesTheLook)
{
    ProfileStore store(m_dir.path());
    QSignalSpy look(&store, &ProfileStore::lookChanged);
    store.update([](ProfileLook &look) {
        // Not owning star drops it, and the second pencil is a repeat; neither takes a place, so
        // pencil, grid and spark fill the three.
        look.showcase = { QStringLiteral("star"), QStringLiteral("pencil"),
            QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") };
        look.bio = QStringLiteral(" \t\n ");
        look.avatarColor = Tint::ocean;
    });
    EXPECT_EQ(store.look().showcase,
        (QStringList {
            QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
    EXPECT_EQ(store.look().bio, std::nullopt);
    EXPECT_EQ(store.look().avatarColor, Tint::ocean);
    // Three fields changed in one update give one signal.
    EXPECT_EQ(look.count(), 1);

    store.update([](ProfileLook &look) { look.bio = QString(100, QLatin1Char('x')); });
    EXPECT_EQ(store.look().bio, QString(80, QLatin1Char('x')));
    // The file holds the cleaned look, not what the callback left.
    EXPECT_EQ(ProfileStore(m_dir.path()).look(), store.look());
}

TEST_F(ProfileStoreTest, AdoptKeepsTheCurrentTitleAndStickerForUnownedOnes)
{
    ProfileStore store(m_dir.path());
    store.unlock({}, { QStringLiteral("habit") });
    store.update([](ProfileLook &look) { look.title = QStringLiteral("habit"); });
    const QByteArray before = profileBytes();
    // Removed so that the check after the first adopt can tell a skipped save from an old file.
    QFile::remove(profilePath());

    ProfileLook remote = store.look();
    // Neither this title nor the sticker below is owned, so both fall back to the current ones.
    // The result equals the present look and nothing is written.
    remote.title = QStringLiteral("owl");
    remote.avatarSticker = QStringLiteral("not-a-sticker");
    store.adopt(remote);
    EXPECT_EQ(store.look().title, QStringLiteral("habit"));
    EXPECT_EQ(store.look().avatarSticker, QStringLiteral("pencil"));
    EXPECT_FALSE(QFileInfo::exists(profilePath()));

    // The unknown sticker is still set in remote and falls back again; the missing title is the
    // only real change, and it is enough to save.
    remote.title.reset(); // no title is always accepted
    store.adopt(remote);
    EXPECT_EQ(store.look().title, std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(profilePath()));
    EXPECT_NE(profileBytes(), before);
}

TEST_F(ProfileStoreTest, ALoadedLookIsNormalisedAtTheNextChange)
{
    // The second pencil makes four entries, past the limit of three and with a repeat, which a
    // store would not keep from an update.
    writeProfile(
        R"({"look":{"showcase":["pencil","grid","spark","pencil"],"bio":"x"},"stickers":{"pencil":0,"grid":0,"spark":0,"star":0},"titles":{}})");
    ProfileStore store(m_dir.path());
    EXPECT_EQ(store.look().showcase.size(), 4); // kept as loaded
    EXPECT_TRUE(store.unseen().isEmpty()); // a missing "unseen" is empty
    // An empty callback is enough: the look is normalised after it runs, whatever it did.
    store.update([](ProfileLook &) {});
    EXPECT_EQ(store.look().showcase,
        (QStringList {
            QStringLiteral("pencil"), QStringLiteral("grid"), QStringLiteral("spark") }));
}

TEST_F(ProfileStoreTest, AnUndecodableProfileIsMovedAsideAndTheDefaultsApply)
{
    // Only the colour is wrong, yet the whole file is given up: the star it grants is lost along
    // with the look.
    writeProfile(R"({"look":{"avatarColor":"teal"},"stickers":{"star":0},"titles":{}})");
    ProfileStore store(m_dir.path());
    EXPECT_EQ(store.look(), ProfileLook::defaultLook());
    EXPECT_FALSE(store.hasSticker(QStringLiteral("star")));
    const QStringList files = QDir(m_dir.filePath(QStringLiteral("tavo"))).entryList(QDir::Files);
    // The single file left is the old profile under its new name; the defaults themselves are not
    // written.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith(QStringLiteral("profile.unreadable-")));

    // In turn: no look at all, stickers as a list, a date as text, and an unseen set that is not a
    // list. A missing unseen is allowed, but one of the wrong type is not.
    for (const char *bad :
        { R"({"stickers":{},"titles":{}})", R"({"look":{},"stickers":[],"titles":{}})",
            R"({"look":{},"stickers":{"pencil":"yesterday"},"titles":{}})",
            R"({"look":{},"stickers":{},"titles":{},"unseen":"star"})" }) {
        writeProfile(bad);
        // Three is the number of starters, so nothing from the bad file was taken over. The
        // temporary store has already moved the file aside by the next check, leaving the path
        // free for the next round.
        EXPECT_EQ(ProfileStore(m_dir.path()).stickers().size(), 3) << bad;
        EXPECT_FALSE(QFileInfo::exists(profilePath())) << bad;
    }
}

TEST_F(ProfileStoreTest, TheAvatarPhotoHasItsOwnFile)
{
    ProfileStore store(m_dir.path());
    QSignalSpy avatar(&store, &ProfileStore::localAvatarDataChanged);
    store.saveLocalAvatar(QByteArray("jpeg bytes"));
    EXPECT_EQ(avatar.count(), 1);
    EXPECT_EQ(ProfileStore(m_dir.path()).localAvatarData(), QByteArray("jpeg bytes"));
    // Saving a photo does not touch the profile file.
    EXPECT_FALSE(QFileInfo::exists(profilePath()));
    // No photo means deleting the file, which counts as a change and signals again.
    store.saveLocalAvatar(std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("tavo/avatar.jpg"))));
    EXPECT_EQ(avatar.count(), 2);
}

// A link in the photo's place is neither read nor written through.
TEST_F(ProfileStoreTest, AnAvatarLinkIsNeitherReadNorWrittenThrough)
{
    const QString decoy = m_dir.filePath(QStringLiteral("decoy.jpg"));
    QFile file(decoy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("precious");
    file.close();
    QDir().mkpath(m_dir.filePath(QStringLiteral("tavo")));
    const QString avatar = m_dir.filePath(QStringLiteral("tavo/avatar.jpg"));
    ASSERT_TRUE(QFile::link(decoy, avatar));

    ProfileStore store(m_dir.path());
    EXPECT_FALSE(store.localAvatarData());
    // Opening the path for writing would follow the link and overwrite the decoy; the save has to
    // replace the link itself with a regular file.
    store.saveLocalAvatar(QByteArray("jpeg bytes"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious"));
    EXPECT_FALSE(QFileInfo(avatar).isSymLink());
    EXPECT_EQ(ProfileStore(m_dir.path()).localAvatarData(), QByteArray("jpeg bytes"));
}

// A photo save cut short by a crash leaves its temporary file; the next start removes it.
TEST_F(ProfileStoreTest, ALeftoverOfAnInterruptedPhotoSaveIsRemoved)
{
    QDir().mkpath(m_dir.filePath(QStringLiteral("tavo")));
    // The photo's name with a dot and six characters added, the pattern Qt's QSaveFile gives its
    // temporary files.
    const QString leftover = m_dir.filePath(QStringLiteral("tavo/avatar.jpg.Ab12Cd"));
    QFile file(leftover);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half a photo");
    file.close();
    // Construction alone does the cleaning; no save or other call is needed.
    ProfileStore store(m_dir.path());
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(ProfileStoreTest, MarkSeenEmptiesTheUnseenSet)
{
    ProfileStore store(m_dir.path());
    store.unlock({ QStringLiteral("crown"), QStringLiteral("bolt") }, {});
    // Attached after the unlock, so only the signal from markSeen is counted.
    QSignalSpy unseen(&store, &ProfileStore::unseenChanged);
    store.markSeen();
    EXPECT_TRUE(store.unseen().isEmpty());
    EXPECT_EQ(unseen.count(), 1);
    // The emptied set was saved too, or these stickers would be unseen again at the next start.
    EXPECT_TRUE(ProfileStore(m_dir.path()).unseen().isEmpty());
}

TEST_F(ProfileStoreTest, SavesOfEqualStateAreByteIdentical)
{
    ProfileStore store(m_dir.path());
    // Several stickers are needed here: a QSet has no fixed order, so writing the unseen set as it
    // iterates could give different bytes for equal contents.
    store.unlock({ QStringLiteral("crown"), QStringLiteral("bolt"), QStringLiteral("sun") },
        { QStringLiteral("ink") });
    const QByteArray first = profileBytes();
    store.unlock({}, { QStringLiteral("ink") }); // saves again, nothing changed
    EXPECT_EQ(profileBytes(), first);
}
