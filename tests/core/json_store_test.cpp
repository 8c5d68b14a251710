/*
 * Tests the file store behind the core's saved records against real files in a temporary folder.
 * Each test puts a file, folder, link or pipe where the store expects its JSON, loads or saves,
 * and then checks both the value and the names left in the folder. A strict load moves what it
 * cannot decode aside under a dated name; a lossy load keeps the entries that decode, leaves the
 * file in place and adds a dated copy. The fixture's fixed clock makes those names predictable.
 */
#include "core/json_store.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "printers.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>

using namespace core;

namespace {

// A small record with a required and an optional member, standing in for the stores' records.
struct Entry
{
    QString name;
    int count = 0;
    std::optional<QDateTime> at;
    bool operator==(const Entry &) const = default;
};

} // namespace

// A specialization must be declared in a namespace enclosing the template and before its first
// use, so the unnamed namespace closes above and opens again below.
template <> struct core::JsonCodec<Entry>
{
    static QJsonValue encode(const Entry &entry)
    {
        QJsonObject object { { QStringLiteral("name"), entry.name },
            { QStringLiteral("count"), entry.count } };
        // An empty date adds no key at all, which the byte-for-byte comparison of saved files
        // relies on.
        insertOptional(object, u"at", entry.at);
        return object;
    }
    static Entry decode(const QJsonValue &json)
    {
        const QJsonObject object = objectValue(json);
        // A missing or mistyped name or count throws, while unknown keys are never looked at. The
        // damaged files below depend on both.
        return { requireString(object, u"name"), requireInt(object, u"count"),
            optionalDate(object, u"at") };
    }
};

namespace {

class JsonStoreTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    // A missing file and an empty one both give empty bytes, so tests that care about the
    // difference check for existence as well.
    QByteArray contents(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Creates the parent folders first. A failed ASSERT leaves only this helper and not the
    // calling test, which goes on with the failure recorded.
    void put(const QString &relative, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Sorted by name, so whole lists can be compared. Folders are left out.
    QStringList filesIn(const QString &folder) const
    {
        return QDir(path(folder)).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }
    template <typename T> JSONStore<T> store(const QString &nameSpace, const QString &name) const
    {
        JSONStore<T> store(nameSpace, name, m_dir.path());
        // Every store made here sees the same second, so files set aside carry the stamp
        // 2026-03-01T08-15-30Z unless a test sets another clock.
        store.setClock([] { return QDateTime(QDate(2026, 3, 1), QTime(8, 15, 30), Qt::UTC); });
        return store;
    }

    // GoogleTest builds a new fixture for each test, so each starts with an empty folder that is
    // removed afterwards.
    QTemporaryDir m_dir;
};

using Entries = QList<Entry>;
using EntryMap = QMap<QString, Entry>;

} // namespace

TEST_F(JsonStoreTest, PathIsRootNamespaceAndName)
{
    EXPECT_EQ(JSONStore<Entry>(
                  QStringLiteral("tavo"), QStringLiteral("profile"), QStringLiteral("/some/root"))
                  .url(),
        QStringLiteral("/some/root/tavo/profile.json"));
    // Without a given root, the store goes under a Tavo folder in the user's generic data
    // location.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(JSONStore<Entry>(QStringLiteral("sudoku"), QStringLiteral("meta")).url(),
        data + QStringLiteral("/Tavo/sudoku/meta.json"));
}

TEST_F(JsonStoreTest, FirstRunCreatesNothingUntilTheFirstSave)
{
    // Neither the root nor the two-level namespace exists yet; loading must not create them, and
    // the first save must create them all.
    JSONStore<Entry> profile(
        QStringLiteral("deep/tavo"), QStringLiteral("profile"), path(QStringLiteral("root")));
    EXPECT_FALSE(profile.load().has_value());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("root"))));
    profile.save({ QStringLiteral("a"), 1, {} });
    EXPECT_EQ(profile.load(), (Entry { QStringLiteral("a"), 1, {} }));
}

TEST_F(JsonStoreTest, SavesAreCompactSortedAndByteIdentical)
{
    auto records = store<Entries>(QStringLiteral("sudoku"), QStringLiteral("records"));
    // Dates are stored as seconds from this instant, so it appears as 0 in the expected text.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const Entries value { { QStringLiteral("first"), 2, reference },
        { QStringLiteral("b"), -1, {} } };
    records.save(value);
    const QByteArray once = contents(QStringLiteral("sudoku/records.json"));
    // Keys come out in alphabetical order within an object, while the list keeps its own order:
    // "first" stays before "b".
    EXPECT_EQ(once, QByteArray(R"([{"at":0,"count":2,"name":"first"},{"count":-1,"name":"b"}])"));
    records.save(value);
    EXPECT_EQ(contents(QStringLiteral("sudoku/records.json")), once);
    // No temporary file may remain beside the saved one.
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")), QStringList { QStringLiteral("records.json") });
}

TEST_F(JsonStoreTest, StrictLoadMovesUndecodableFilesAsideWithACounter)
{
    const auto profile = store<Entry>(QStringLiteral("tavo"), QStringLiteral("profile"));
    put(QStringLiteral("tavo/profile.json"), "{not json}");
    EXPECT_FALSE(profile.load().has_value());
    // This text is valid JSON but lacks the count, so it fails in the codec and not in the parser.
    // The clock has not moved, so its dated name is already taken and gets the suffix -2.
    put(QStringLiteral("tavo/profile.json"), R"({"name":"no count"})");
    EXPECT_FALSE(profile.load().has_value());
    // The numbered name is listed first because '-' sorts before '.'.
    EXPECT_EQ(filesIn(QStringLiteral("tavo")),
        (QStringList { QStringLiteral("profile.unreadable-2026-03-01T08-15-30Z-2.json"),
            QStringLiteral("profile.unreadable-2026-03-01T08-15-30Z.json") }));
    EXPECT_EQ(contents(QStringLiteral("tavo/profile.unreadable-2026-03-01T08-15-30Z.json")),
        QByteArray("{not json}"));
}

TEST_F(JsonStoreTest, LossyListKeepsTheEntriesThatDecodeAndCopiesTheFile)
{
    // The second entry lacks its count and is dropped; the third has an unknown key, which does no
    // harm.
    const QByteArray damaged
        = R"([{"name":"one","count":1},{"name":"two"},{"name":"three","count":3,"extra":true}])";
    put(QStringLiteral("sudoku/records.json"), damaged);
    const auto records
        = store<Entries>(QStringLiteral("sudoku"), QStringLiteral("records")).loadLossy();
    EXPECT_EQ(records,
        (Entries { { QStringLiteral("one"), 1, {} }, { QStringLiteral("three"), 3, {} } }));
    // Unlike a strict load, a lossy one leaves the file where it is, since part of it is still
    // usable; the copy preserves what the next save would drop.
    EXPECT_EQ(contents(QStringLiteral("sudoku/records.json")), damaged);
    EXPECT_EQ(
        contents(QStringLiteral("sudoku/records.unreadable-2026-03-01T08-15-30Z.json")), damaged);
}

TEST_F(JsonStoreTest, LossyMapKeepsTheOtherKeys)
{
    // Only b is wrong, its name being a number; the damage must not spread to its neighbours.
    put(QStringLiteral("sudoku/games.json"),
        R"({"a":{"name":"a","count":1},"b":{"name":7,"count":2},"c":{"name":"c","count":3}})");
    const auto games
        = store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games")).loadLossy();
    ASSERT_TRUE(games.has_value());
    EXPECT_EQ(games->keys(), (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")).size(), 2);
}

TEST_F(JsonStoreTest, LossyLoadOfTheWrongShapeGivesNothingButKeepsACopy)
{
    // One file is an object where a list is expected, the other is cut off inside a string.
    // Nothing can be saved entry by entry, so both loads give no value.
    put(QStringLiteral("sudoku/records.json"), R"({"name":"one","count":1})");
    EXPECT_FALSE(store<Entries>(QStringLiteral("sudoku"), QStringLiteral("records"))
                     .loadLossy()
                     .has_value());
    put(QStringLiteral("sudoku/games.json"), R"([{"name":"cut)");
    EXPECT_FALSE(
        store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games")).loadLossy().has_value());
    // Two files still in place and a copy of each.
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")).size(), 4);
}

TEST_F(JsonStoreTest, AFileThatStaysDamagedIsSetAsideOnce)
{
    // Three launches, each a minute apart, over the same garbage: one dated copy, not three.
    const QByteArray garbage = QByteArray(4096, '\x7f') + "[{";
    put(QStringLiteral("sudoku/games.json"), garbage);
    int minute = 0;
    for (int launch = 0; launch < 3; ++launch) {
        auto games = store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games"));
        // The clock reads minute by reference when it is called, so the launches happen at 8:00,
        // 8:01 and 8:02. A second copy would get a new name and show up in the listing.
        games.setClock([&] { return QDateTime(QDate(2026, 3, 1), QTime(8, minute, 0), Qt::UTC); });
        EXPECT_FALSE(games.loadLossy().has_value());
        ++minute;
    }
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")),
        (QStringList { QStringLiteral("games.json"),
            QStringLiteral("games.unreadable-2026-03-01T08-00-00Z.json") }));
    EXPECT_EQ(contents(QStringLiteral("sudoku/games.json")), garbage);

    // Other garbage is kept too; the same garbage again under a strict load just goes away.
    put(QStringLiteral("sudoku/games.json"), garbage + "x");
    // This store has the fixture's clock again, so the copy of the changed garbage is stamped
    // 08-15-30.
    EXPECT_FALSE(store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games")).loadLossy());
    put(QStringLiteral("sudoku/meta.json"), "{not json}");
    EXPECT_FALSE(store<Entry>(QStringLiteral("sudoku"), QStringLiteral("meta")).load());
    // The first strict load moved the file away, so the same bytes are put back. They match the
    // copy already kept, so this load removes the file without adding a -2 copy.
    put(QStringLiteral("sudoku/meta.json"), "{not json}");
    EXPECT_FALSE(store<Entry>(QStringLiteral("sudoku"), QStringLiteral("meta")).load());
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")),
        (QStringList { QStringLiteral("games.json"),
            QStringLiteral("games.unreadable-2026-03-01T08-00-00Z.json"),
            QStringLiteral("games.unreadable-2026-03-01T08-15-30Z.json"),
            QStringLiteral("meta.unreadable-2026-03-01T08-15-30Z.json") }));
}

TEST_F(JsonStoreTest, StrictLoadOfAValidFileTouchesNothing)
{
    const auto games = store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games"));
    // The store writes this file itself, so neither kind of load has a reason to set anything
    // aside, and one file remains.
    games.save({ { QStringLiteral("k"), { QStringLiteral("k"), 4, {} } } });
    EXPECT_EQ(games.loadLossy()->value(QStringLiteral("k")).count, 4);
    EXPECT_EQ(games.load()->size(), 1);
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")).size(), 1);
}

// The root lies below a regular file, so no folder can be made there. Saving must then do nothing,
// without an exception and without touching the file in the way.
TEST_F(JsonStoreTest, AnUncreatableRootSkipsSavesSilently)
{
    put(QStringLiteral("blocker"), "a file where a folder should be");
    JSONStore<Entry> profile(
        QStringLiteral("tavo"), QStringLiteral("profile"), path(QStringLiteral("blocker/root")));
    profile.save({ QStringLiteral("a"), 1, {} });
    EXPECT_FALSE(profile.load().has_value());
    EXPECT_EQ(contents(QStringLiteral("blocker")), QByteArray("a file where a folder should be"));
}

TEST_F(JsonStoreTest, AFolderInPlaceOfTheFileIsSetAsideBeforeAnySave)
{
    // A folder where the file should be cannot be read; it must not be lost to the next save.
    QDir().mkpath(path(QStringLiteral("tavo/profile.json")));
    const auto profile = store<Entry>(QStringLiteral("tavo"), QStringLiteral("profile"));
    EXPECT_FALSE(profile.load().has_value());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("tavo/profile.unreadable-2026-03-01T08-15-30Z.json")))
                    .isDir());
    // Moving the folder away freed the path, so an ordinary file can now be written there.
    profile.save({ QStringLiteral("fresh"), 1, {} });
    EXPECT_EQ(profile.load()->name, QStringLiteral("fresh"));
}

TEST_F(JsonStoreTest, AFileWithoutReadPermissionIsMovedAside)
{
    put(QStringLiteral("online/pending-scores.json"), R"([])");
    QFile::setPermissions(
        path(QStringLiteral("online/pending-scores.json")), QFileDevice::WriteOwner);
    // Some users, such as root, can read a file whatever its permissions. The condition cannot be
    // produced for them, so the test is skipped.
    QFile probe(path(QStringLiteral("online/pending-scores.json")));
    if (probe.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    const auto pending = store<Entries>(QStringLiteral("online"), QStringLiteral("pending-scores"));
    EXPECT_FALSE(pending.loadLossy().has_value());
    // Bytes that cannot be read cannot be copied, so even a lossy load moves this file. Renaming
    // needs rights on the folder, not on the file itself.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("online/pending-scores.json"))));
    EXPECT_EQ(filesIn(QStringLiteral("online")).size(), 1);
}

namespace {

struct LinkCase
{
    const char *name;
    bool loadFirst; // the owner loads before it saves, as every store does at start
    bool dangling; // the link points at nothing
};

void PrintTo(const LinkCase &row, std::ostream *out)
{
    *out << row.name;
}

// The parameter comes from WithParamInterface because the fixture already derives from Test;
// TestWithParam would bring in a second Test base.
class JsonStoreLink : public JsonStoreTest, public ::testing::WithParamInterface<LinkCase>
{
};

} // namespace

// A link where the file should be is set aside like an unreadable file; no save writes through it.
TEST_P(JsonStoreLink, IsMovedAsideAndNeverWrittenThrough)
{
    // The decoy is a valid Entry, so a load that followed the link would succeed and be noticed.
    const QByteArray precious = R"({"name":"decoy","count":7})";
    put(QStringLiteral("decoy.json"), precious);
    QDir().mkpath(path(QStringLiteral("sudoku")));
    const QString target = GetParam().dangling ? path(QStringLiteral("missing.json"))
                                               : path(QStringLiteral("decoy.json"));
    ASSERT_TRUE(QFile::link(target, path(QStringLiteral("sudoku/meta.json"))));

    const auto meta = store<Entry>(QStringLiteral("sudoku"), QStringLiteral("meta"));
    // Without the load, save itself has to find the link and move it aside.
    if (GetParam().loadFirst) {
        EXPECT_FALSE(meta.load().has_value()); // not even a link to a valid file is read
    }
    meta.save({ QStringLiteral("mine"), 1, {} });

    EXPECT_EQ(contents(QStringLiteral("decoy.json")), precious);
    // Writing through a dangling link would have created its target.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing.json"))));
    const QFileInfo file(path(QStringLiteral("sudoku/meta.json")));
    // isFile() follows links and is true for a link to a file, so the second condition is needed
    // to prove that a real file took its place.
    EXPECT_TRUE(file.isFile() && !file.isSymLink());
    EXPECT_EQ(meta.load()->name, QStringLiteral("mine"));
    const QFileInfo aside(path(QStringLiteral("sudoku/meta.unreadable-2026-03-01T08-15-30Z.json")));
    EXPECT_TRUE(aside.isSymLink());
    // The link itself was renamed, not replaced by a copy of what it pointed at, so it still names
    // the same target.
    EXPECT_EQ(aside.symLinkTarget(), target);
}

// The four rows are all combinations of the two flags.
INSTANTIATE_TEST_SUITE_P(Links, JsonStoreLink,
    ::testing::Values(LinkCase { "loadThenSave", true, false },
        LinkCase { "saveOnly", false, false }, LinkCase { "danglingLoadThenSave", true, true },
        LinkCase { "danglingSaveOnly", false, true }),
    [](const auto &info) { return std::string(info.param.name); });

// The usual lossy copy would read through the link and put the other file's text into the store's
// folder. The link is moved instead, so games.json is gone from the listing.
TEST_F(JsonStoreTest, LossyLoadNeverCopiesThroughALink)
{
    put(QStringLiteral("secret.txt"), "not for the store");
    QDir().mkpath(path(QStringLiteral("sudoku")));
    ASSERT_TRUE(
        QFile::link(path(QStringLiteral("secret.txt")), path(QStringLiteral("sudoku/games.json"))));
    const auto games = store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games"));
    EXPECT_FALSE(games.loadLossy().has_value());
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")),
        QStringList { QStringLiteral("games.unreadable-2026-03-01T08-15-30Z.json") });
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("sudoku/games.unreadable-2026-03-01T08-15-30Z.json")))
                    .isSymLink());
}

// A save killed before its rename leaves QSaveFile's temporary file; the next start removes it.
TEST_F(JsonStoreTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextLoad)
{
    const auto games = store<EntryMap>(QStringLiteral("sudoku"), QStringLiteral("games"));
    games.save({ { QStringLiteral("a"), { QStringLiteral("kept"), 1, {} } } });

    // QSaveFile names its file as Qt's temporary files of the path are named, and on Linux links
    // it under such a name just before the final rename: a kill at that moment leaves it.
    // (A random part of one case reads as a word and stays; draw again then.)
    QString leftover;
    // Looks at the six characters Qt adds at random. If all are small or all are capital letters,
    // the name has the form of a suffix such as backup, which the store leaves alone.
    const auto readsAsWord = [](const QString &name) {
        const QString random = name.right(6);
        return std::all_of(random.begin(), random.end(), [](QChar c) { return c.isLower(); })
            || std::all_of(random.begin(), random.end(), [](QChar c) { return c.isUpper(); });
    };
    do {
        // Removes the rejected draw, so that just one leftover is in the folder when the load
        // runs.
        if (!leftover.isEmpty())
            QFile::remove(path(QStringLiteral("sudoku/") + leftover));
        // The path holds no placeholder, so Qt appends a dot and six random characters to it,
        // giving a name that starts with games.json.
        QTemporaryFile interrupted(games.url());
        // Otherwise the destructor would delete the file at the end of each round, and nothing
        // would be left to clean up.
        interrupted.setAutoRemove(false);
        ASSERT_TRUE(interrupted.open());
        interrupted.write("{\"a\":");
        leftover = QFileInfo(interrupted.fileName()).fileName();
    } while (readsAsWord(leftover));
    // Confirms the form of the name first; if Qt named its files differently, the cleanup checked
    // below would prove nothing.
    ASSERT_TRUE(leftover.startsWith(QLatin1String("games.json."))) << leftover.toStdString();
    ASSERT_TRUE(filesIn(QStringLiteral("sudoku")).contains(leftover));
    // Names that only look alike stay.
    const QStringList others = { QStringLiteral("games.json.bak"),
        QStringLiteral("games.json.old1234"), QStringLiteral("games.json.backup"),
        QStringLiteral("records.json.Ab12Cd"), QStringLiteral("games.unreadable-x.json") };
    // Each name misses the pattern in one way: three or seven characters after the dot, six small
    // letters, another store's file name, or the form of a file set aside.
    for (const QString &other : others)
        put(QStringLiteral("sudoku/") + other, "x");

    // Loading triggers the cleanup, and the saved value must survive it.
    EXPECT_EQ(games.loadLossy()->value(QStringLiteral("a")).name, QStringLiteral("kept"));
    QStringList expected = others;
    expected << QStringLiteral("games.json");
    expected.sort();
    // Only the leftover is gone; the store's own file and the five similar names remain.
    EXPECT_EQ(filesIn(QStringLiteral("sudoku")), expected);
}

// A pipe where the file should be would block any reader; it is moved aside unread.
TEST_F(JsonStoreTest, APipeInPlaceOfTheFileIsMovedAsideUnread)
{
    QDir().mkpath(path(QStringLiteral("online")));
    // Opening a pipe for reading waits for a writer, and none ever comes here, so a load that
    // opened it in the usual way would hang the test.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(path(QStringLiteral("online/pending-scores.json"))).constData(),
            0600),
        0);
    const auto pending = store<Entries>(QStringLiteral("online"), QStringLiteral("pending-scores"));
    EXPECT_FALSE(pending.loadLossy().has_value());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("online/pending-scores.json"))));
    // With the pipe moved aside the path is free, so the save creates a regular file that can be
    // loaded again.
    pending.save({ { QStringLiteral("fresh"), 1, {} } });
    EXPECT_EQ(pending.load()->size(), 1);
}
