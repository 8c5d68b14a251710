/*
 * Exercises the settings that openPreferences returns against real files in temporary folders. The
 * tests that harm the file put bad bytes, a link, a pipe or a folder at its path, before opening
 * or while the settings are in use, then change a key so that there is something to write.
 * Afterwards they check the path itself, the values found on reopening, and the entries named
 * preferences.unreadable-*.json, where the old entry is expected exactly once. Small helpers
 * write, read and list these files, and two parameterized suites run one body over a table of
 * cases.
 */
#include "core/preferences.h"

#include "core/json_store.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace core;

TEST(Preferences, ValuesKeepTheirTypesAcrossReopening)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        auto settings = openPreferences(path);
        settings->setValue(QStringLiteral("sudoku.showTimer"), false);
        settings->setValue(QStringLiteral("sudoku.keyCount"), 3);
        settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("book"));
        settings->setValue(QStringLiteral("odd.text"), QStringLiteral("true"));
        settings->sync();
        EXPECT_EQ(settings->status(), QSettings::NoError);
    }
    auto settings = openPreferences(path);
    // Compared with false, not merely tested: an empty result does not equal false, so a lost key
    // fails here.
    EXPECT_EQ(preferenceBool(*settings, QStringLiteral("sudoku.showTimer")), false);
    EXPECT_EQ(preferenceInt(*settings, QStringLiteral("sudoku.keyCount")), 3);
    EXPECT_EQ(preferenceString(*settings, QStringLiteral("tavo.style")), QStringLiteral("book"));
    // A string where a boolean or number is expected does not pass for one.
    EXPECT_FALSE(preferenceBool(*settings, QStringLiteral("odd.text")));
    EXPECT_FALSE(preferenceInt(*settings, QStringLiteral("tavo.style")));
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("sudoku.keyCount")));
    EXPECT_FALSE(preferenceBool(*settings, QStringLiteral("missing")));
}

namespace {

// One unusable file. A size above 0 takes precedence and bytes is then ignored.
struct DamageCase
{
    const char *name;
    QByteArray bytes; // written as the file
    qint64 size = 0; // else: a file of this many zero bytes
};

// GoogleTest finds this through the argument's namespace and shows the row's name instead of the
// raw bytes of the struct.
void PrintTo(const DamageCase &row, std::ostream *out)
{
    *out << row.name;
}

class DamagedPreferences : public ::testing::TestWithParam<DamageCase>
{
};

// QDir::System adds what QDir::Files alone leaves out, such as pipes and broken links. Folders are
// still left out, so the test that puts a folder in place makes its own listing.
QStringList setAside(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList({ QStringLiteral("preferences.unreadable-*.json") }, QDir::Files | QDir::System);
}

// Follows a link to its target, and gives the same empty array for a file that cannot be opened as
// for an empty one.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A file that cannot be used is kept under a dated name before the defaults replace it.
TEST_P(DamagedPreferences, AreSetAsideWithADateAndStartEmpty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (GetParam().size > 0)
        ASSERT_TRUE(file.resize(GetParam().size));
    else
        file.write(GetParam().bytes);
    // Closing flushes what QFile has buffered, so openPreferences meets the complete content.
    file.close();

    auto settings = openPreferences(path);
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("tavo.style")));
    settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("pixel"));
    settings->sync();
    EXPECT_EQ(settings->status(), QSettings::NoError);
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("pixel"));

    const QStringList aside = setAside(dir);
    // Stops the test unless there is exactly one entry, which also guards the aside[0] below.
    ASSERT_EQ(aside.size(), 1);
    const QFileInfo copy(dir.filePath(aside[0]));
    if (GetParam().size > 0)
        EXPECT_EQ(copy.size(), GetParam().size);
    else
        EXPECT_EQ(bytesOf(copy.filePath()), GetParam().bytes);
}

// The garbage row passes its length, 13, because its first byte is zero and a length taken from
// the string would end there. The last row leaves bytes empty and gives a size one past
// maxFileBytes, so resize makes the smallest file over the limit. The lambda turns each row's name
// into the test's suffix, which must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Files, DamagedPreferences,
    ::testing::Values(DamageCase { "truncated", R"({"tavo.style":"bo)" },
        DamageCase { "garbage", QByteArray("\x00\xff\xfe{ not json", 13) },
        DamageCase { "notAnObject", R"(["tavo.style","book"])" },
        DamageCase { "beyondTheLimit", {}, maxFileBytes + 1 }),
    [](const auto &info) { return std::string(info.param.name); });

// The counterpart of the damage cases: a valid file must be read without leaving any entry aside.
TEST(Preferences, AGoodFileIsNotSetAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"tavo.style":"book"})");
    file.close();
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("book"));
    EXPECT_TRUE(setAside(dir).isEmpty());
}

// The preferences file as a link to some other file: the link goes aside, the other file stays.
TEST(Preferences, ALinkIsSetAsideAndItsTargetNeverWritten)
{
    QTemporaryDir dir;
    const QString decoy = dir.filePath(QStringLiteral("decoy.json"));
    const QByteArray precious = R"({"tavo.style":"book"})";
    QFile file(decoy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(precious);
    file.close();
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    ASSERT_TRUE(QFile::link(decoy, path));

    auto settings = openPreferences(path);
    // The decoy is valid JSON with "book" under this very key, so an empty result shows that its
    // content was not taken through the link.
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("tavo.style")));
    settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("pixel"));
    settings->sync();

    EXPECT_EQ(bytesOf(decoy), precious);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("pixel"));
    const QStringList aside = setAside(dir);
    ASSERT_EQ(aside.size(), 1);
    // The entry aside must be the link itself, not a copy of what it points to.
    EXPECT_TRUE(QFileInfo(dir.filePath(aside[0])).isSymLink());
}

TEST(Preferences, WholeNumbersOnly)
{
    QTemporaryDir dir;
    auto settings = openPreferences(dir.filePath(QStringLiteral("p.json")));
    settings->setValue(QStringLiteral("half"), 2.5);
    settings->setValue(QStringLiteral("whole"), 4.0);
    // 2.5 gives nothing rather than being rounded to 2 or 3, while 4.0 has no fraction and comes
    // back as 4.
    EXPECT_FALSE(preferenceInt(*settings, QStringLiteral("half")));
    EXPECT_EQ(preferenceInt(*settings, QStringLiteral("whole")), 4);
}

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// What another program does to the file while Tavo runs: the next write notices it.
TEST(Preferences, ALinkOrDamageWhileRunningIsSetAsideAndNoKeyIsLost)
{
    for (const bool link : { true, false }) {
        SCOPED_TRACE(link ? "link" : "damage");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        writeFile(path, R"({"tavo.style":"book","sudoku.keyCount":3})");
        auto settings = openPreferences(path);
        // Confirms that the original keys were loaded before the file is replaced. Once it is, the
        // content at the path no longer holds them, so the "book" and 3 expected at the end must
        // come from these settings.
        ASSERT_EQ(
            preferenceString(*settings, QStringLiteral("tavo.style")), QStringLiteral("book"));

        // The name does not match the pattern in setAside, so the decoy is not counted there.
        const QString decoy = dir.filePath(QStringLiteral("decoy.txt"));
        const QByteArray precious = "the player's own file, which is no JSON at all\n";
        if (link) {
            writeFile(decoy, precious);
            // QFile::link does not overwrite an existing entry, so the file has to go first.
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::link(decoy, path));
        } else {
            writeFile(path, precious);
        }
        settings->setValue(QStringLiteral("tavo.tint"), QStringLiteral("rose"));
        settings->sync();
        // Destroying the settings here brings any last write of theirs ahead of the checks.
        settings.reset();

        EXPECT_FALSE(QFileInfo(path).isSymLink());
        if (link) {
            EXPECT_EQ(bytesOf(decoy), precious);
        }
        const QStringList aside = setAside(dir);
        ASSERT_EQ(aside.size(), 1);
        if (link)
            EXPECT_TRUE(QFileInfo(dir.filePath(aside[0])).isSymLink());
        else
            EXPECT_EQ(bytesOf(dir.filePath(aside[0])), precious);
        const auto reopened = openPreferences(path);
        EXPECT_EQ(
            preferenceString(*reopened, QStringLiteral("tavo.style")), QStringLiteral("book"));
        EXPECT_EQ(preferenceInt(*reopened, QStringLiteral("sudoku.keyCount")), 3);
        EXPECT_EQ(preferenceString(*reopened, QStringLiteral("tavo.tint")), QStringLiteral("rose"));
        // Still one: neither the end of the first settings nor the reopening set a second entry
        // aside.
        EXPECT_EQ(setAside(dir).size(), 1);
    }
}

namespace {

// What takes the file's place while the program runs, and what makes the settings write.
struct NoFileCase
{
    const char *name;
    bool pipe; // a named pipe, else a folder
    // The moment of writing: now calls syncPreferences, afterTheChange lets the thread's event
    // loop do it, and atQuit leaves it to the destruction of the settings.
    enum class Write { now, afterTheChange, atQuit } write;
};

void PrintTo(const NoFileCase &row, std::ostream *out)
{
    *out << row.name;
}

class NoPlainFileInPlace : public ::testing::TestWithParam<NoFileCase>
{
};

} // namespace

// Opening a named pipe to read waits for a writer that never comes: a settings change or quitting
// would hang there. Whatever is no plain file goes aside unopened, the settings keep every key,
// and no lock file is left behind. The settings work on a thread of their own, so a hang fails
// the test instead of stopping it; a writer then opens the pipe to let the thread end.
TEST_P(NoPlainFileInPlace, IsSetAsideUnopenedAndNothingHangs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    writeFile(path, R"({"tavo.style":"book"})");
    const NoFileCase row = GetParam();
    // Both flags are set on the worker and read on the test's thread, hence atomic. They are
    // captured by reference, so they are declared before the worker and outlive it.
    std::atomic<bool> kept = false;
    std::atomic<bool> writtenBeforeQuit = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        // The settings are created, used and destroyed on the worker, so a hang in any of these
        // steps holds up that thread alone.
        auto settings = openPreferences(path);
        QFile::remove(path);
        if (row.pipe)
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
        else
            QDir().mkdir(path);
        settings->setValue(QStringLiteral("tavo.tint"), QStringLiteral("rose"));
        switch (row.write) {
        case NoFileCase::Write::now:
            syncPreferences(*settings);
            break;
        case NoFileCase::Write::afterTheChange:
            // This handles the events of the calling thread, here the worker, which has no running
            // loop of its own.
            QCoreApplication::processEvents(); // QSettings writes a change from its thread's loop
            break;
        case NoFileCase::Write::atQuit:
            break;
        }
        // The order matters: isFile is false for a pipe or folder still in place, so bytesOf is
        // not reached and cannot itself block on opening the pipe.
        writtenBeforeQuit = QFileInfo(path).isFile() && bytesOf(path).contains("rose");
        kept = preferenceString(*settings, QStringLiteral("tavo.style")) == QStringLiteral("book")
            && preferenceString(*settings, QStringLiteral("tavo.tint")) == QStringLiteral("rose");
        // In the atQuit rows this is the step that has to write the change.
        settings.reset();
    }));
    worker->start();
    // The outcome is recorded before the loop below frees a stuck worker, so a hang that ends only
    // with that help still fails the test.
    const bool ended
        = QTest::qWaitFor([&] { return worker->isFinished(); }, tavo_test::waitTimeoutMs);
    for (int attempt = 0; attempt < 100 && !worker->isFinished(); ++attempt) {
        // With O_NONBLOCK, opening a pipe for writing fails at once when no reader is there. When
        // the worker is waiting to read, the open succeeds and releases it, and the close gives it
        // end of file. The loop repeats this because the worker may open the pipe again; 100 tries
        // of up to 100 ms each bound it to about ten seconds.
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
        worker->wait(QDeadlineTimer(100));
    }
    ASSERT_TRUE(ended) << "the settings hung on what took the file's place";
    ASSERT_TRUE(worker->isFinished());
    EXPECT_TRUE(kept);
    // In the atQuit rows the file must not hold "rose" before the reset; in the others it must
    // already be there.
    EXPECT_EQ(writtenBeforeQuit, row.write != NoFileCase::Write::atQuit);

    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".lock")));
    // QDir::Dirs brings in the folder rows and QDir::System the pipe rows, so both kinds are
    // counted by one listing.
    const QFileInfoList aside = QDir(dir.path()).entryInfoList(
        { QStringLiteral("preferences.unreadable-*.json") },
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    ASSERT_EQ(aside.size(), 1);
    // The kind of the entry shows that the very thing put in place was moved: a folder row expects
    // a folder, a pipe row none.
    EXPECT_EQ(aside[0].isDir(), !row.pipe);
    EXPECT_TRUE(QFileInfo(path).isFile());
    const auto reopened = openPreferences(path);
    EXPECT_EQ(preferenceString(*reopened, QStringLiteral("tavo.style")), QStringLiteral("book"));
    EXPECT_EQ(preferenceString(*reopened, QStringLiteral("tavo.tint")), QStringLiteral("rose"));
}

INSTANTIATE_TEST_SUITE_P(Entries, NoPlainFileInPlace,
    ::testing::Values(NoFileCase { "PipeAtAWriteNow", true, NoFileCase::Write::now },
        NoFileCase { "PipeAfterAChange", true, NoFileCase::Write::afterTheChange },
        NoFileCase { "PipeAtQuit", true, NoFileCase::Write::atQuit },
        NoFileCase { "FolderAtAWriteNow", false, NoFileCase::Write::now },
        NoFileCase { "FolderAtQuit", false, NoFileCase::Write::atQuit }),
    [](const auto &info) { return std::string(info.param.name); });
