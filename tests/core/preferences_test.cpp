#include "core/preferences.h"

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

TEST(Preferences, UnreadableFileReadsAsEmptyAndIsReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ not json");
    file.close();

    auto settings = openPreferences(path);
    EXPECT_FALSE(preferenceString(*settings, QStringLiteral("tavo.style")));
    settings->setValue(QStringLiteral("tavo.style"), QStringLiteral("pixel"));
    settings->sync();
    EXPECT_EQ(preferenceString(*openPreferences(path), QStringLiteral("tavo.style")),
        QStringLiteral("pixel"));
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
