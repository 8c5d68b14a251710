/*
 * Checks what core::readPlainFile returns at and past a byte cap, for a missing path and for
 * entries that are no plain file. The fixture gives each test a temporary folder of its own, in
 * which the test builds its entries before reading them. A refusal is std::nullopt, which the
 * checks keep apart from an empty file's value of no bytes.
 */
#include "core/plain_file.h"

#include "blocking_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PlainFileTest : public testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // A failed ASSERT_TRUE returns from this helper only; the test that called it goes on.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(PlainFileTest, IsReadUpToItsCap)
{
    write(QStringLiteral("ten"), QByteArray(10, 'x'));
    write(QStringLiteral("empty"), {});
    // The cap is inclusive: ten bytes pass a cap of 10, while a cap of 9 refuses the file whole
    // instead of returning its first nine bytes.
    EXPECT_EQ(core::readPlainFile(path(QStringLiteral("ten")), 10, false), QByteArray(10, 'x'));
    EXPECT_EQ(core::readPlainFile(path(QStringLiteral("ten")), 9, false), std::nullopt);
    EXPECT_EQ(core::readPlainFile(path(QStringLiteral("empty")), 9, false), QByteArray());
    EXPECT_EQ(core::readPlainFile(path(QStringLiteral("missing")), 9, false), std::nullopt);
}

// Anything but a plain file gives nothing at once: a named pipe is not waited on (nothing ever
// writes to this one), a folder or a device is not read, a link is followed only when asked.
TEST_F(PlainFileTest, AnythingElseGivesNothingWithoutWaiting)
{
    const blocking::NamedPipe pipe(path(QStringLiteral("pipe")));
    ASSERT_TRUE(pipe.isMade());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder"))));
    write(QStringLiteral("plain"), "photo");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("plain")), path(QStringLiteral("link"))));
    for (const bool followLinks : { false, true }) {
        SCOPED_TRACE(followLinks);
        EXPECT_EQ(core::readPlainFile(pipe.path(), 100, followLinks), std::nullopt);
        EXPECT_EQ(
            core::readPlainFile(path(QStringLiteral("folder")), 100, followLinks), std::nullopt);
        // Reading /dev/zero meets no end of file, so waiting for one would not finish.
        EXPECT_EQ(core::readPlainFile(QStringLiteral("/dev/zero"), 100, followLinks), std::nullopt);
        EXPECT_EQ(core::readPlainFile(path(QStringLiteral("link")), 100, followLinks),
            followLinks ? std::optional(QByteArray("photo")) : std::nullopt);
    }
    EXPECT_FALSE(pipe.wasOpened());
}

} // namespace
