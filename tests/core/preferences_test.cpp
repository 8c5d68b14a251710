#include "core/preferences.h"

#include "core/json_store.h"

#include <QDir>
#include <QFileInfo>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

struct DamageCase
{
    const char *name;
    QByteArray bytes; // written as the file
    qint64 size = 0; // else: a file of this many zero bytes
};

void PrintTo(const DamageCase &row, std::ostream *out)
{
    *out << row.name;
}

class DamagedPreferences : public ::testing::TestWithParam<DamageCase>
{
};

QStringList setAside(const QTemporaryDir &dir)
{
    return QDir(dir.path())
        .entryList({ QStringLiteral("preferences.unreadable-*.json") }, QDir::Files | QDir::System);
}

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
    file.close();

    auto settings = openPreferences(path);
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("tavo.style")));
    settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("pixel"));
    settings->sync();
    EXPECT_EQ(settings->status(), QSettings::NoError);
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("pixel"));

    const QStringList aside = setAside(dir);
    ASSERT_EQ(aside.size(), 1);
    const QFileInfo copy(dir.filePath(aside[0]));
    if (GetParam().size > 0)
        EXPECT_EQ(copy.size(), GetParam().size);
    else
        EXPECT_EQ(bytesOf(copy.filePath()), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPreferences,
    ::testing::Values(DamageCase { "truncated", R"({"tavo.style":"bo)" },
        DamageCase { "garbage", QByteArray("\x00\xff\xfe{ not json", 13) },
        DamageCase { "notAnObject", R"(["tavo.style","book"])" },
        DamageCase { "beyondTheLimit", {}, maxFileBytes + 1 }),
    [](const auto &info) { return std::string(info.param.name); });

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
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("tavo.style")));
    settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("pixel"));
    settings->sync();

    EXPECT_EQ(bytesOf(decoy), precious);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("pixel"));
    const QStringList aside = setAside(dir);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(aside[0])).isSymLink());
}

TEST(Preferences, WholeNumbersOnly)
{
    QTemporaryDir dir;
    auto settings = openPreferences(dir.filePath(QStringLiteral("p.json")));
    settings->setValue(QStringLiteral("half"), 2.5);
    settings->setValue(QStringLiteral("whole"), 4.0);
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
        ASSERT_EQ(
            preferenceString(*settings, QStringLiteral("tavo.style")), QStringLiteral("book"));

        const QString decoy = dir.filePath(QStringLiteral("decoy.txt"));
        const QByteArray precious = "the player's own file, which is no JSON at all\n";
        if (link) {
            writeFile(decoy, precious);
            ASSERT_TRUE(QFile::remove(path));
            ASSERT_TRUE(QFile::link(decoy, path));
        } else {
            writeFile(path, precious);
        }
        settings->setValue(QStringLiteral("tavo.tint"), QStringLiteral("rose"));
        settings->sync();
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
        EXPECT_EQ(setAside(dir).size(), 1);
    }
}
