/*
 * Checks on real files in a temporary folder that the store drops its oldest answer once their
 * total size passes the bound, and deletes one larger than a reader's cap.
 */
#include "screens/me/avatar_disk_store.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QUrl address(int version)
{
    return QUrl(QStringLiteral("http://127.0.0.1:1/v1/users/ann/avatar?v=%1").arg(version));
}

// Backdates the file's modification time, so the order of age doesn't hang on writes made moments
// apart.
void age(const QString &path, int hours)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTime().addSecs(-3600 * hours), QFileDevice::FileModificationTime));
}

// Kept answers stay within the store's bound: once it is passed, the oldest go.
TEST(AvatarDiskStore, TheOldestAnswersGoPastTheBound)
{
    QTemporaryDir dir;
    me::AvatarDiskStore store(dir.filePath(QStringLiteral("avatars")), 100);
    store.write(address(1), QByteArray(40, 'a'));
    store.write(address(2), QByteArray(40, 'b'));
    age(store.pathOf(address(1)), 2);
    age(store.pathOf(address(2)), 1);
    store.write(address(3), QByteArray(20, 'c')); // exactly at the bound
    // 40 + 40 + 20 is 100, so nothing has gone yet; this read must not save answer 1 from going
    // next.
    EXPECT_EQ(store.read(address(1), 100), QByteArray(40, 'a'));
    // One byte more makes 101; dropping answer 1 alone leaves 61.
    store.write(address(4), QByteArray(1, 'd'));
    EXPECT_EQ(store.read(address(1), 100), std::nullopt);
    EXPECT_EQ(store.read(address(2), 100), QByteArray(40, 'b'));
    EXPECT_EQ(store.read(address(3), 100), QByteArray(20, 'c'));
    EXPECT_EQ(store.read(address(4), 100), QByteArray(1, 'd'));

    // An answer over the reader's cap is dropped.
    EXPECT_EQ(store.read(address(2), 39), std::nullopt);
    EXPECT_FALSE(QFile::exists(store.pathOf(address(2))));
}

} // namespace
