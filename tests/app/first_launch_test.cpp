#include "app/first_launch.h"

#include "core/preferences.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct FrameCase
{
    const char *name;
    QRect screen;
    QRect frame;
};

void PrintTo(const FrameCase &row, std::ostream *out)
{
    *out << row.name;
}

class FirstLaunchFrame : public testing::TestWithParam<FrameCase>
{
};

TEST_P(FirstLaunchFrame, FitsAndCentres)
{
    EXPECT_EQ(app::firstLaunchFrame(GetParam().screen), GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Window, FirstLaunchFrame,
    testing::Values(FrameCase { "Laptop", { 0, 0, 1440, 900 }, { 130, 60, 1180, 780 } },
        FrameCase { "LargeScreenCapsBoth", { 0, 0, 2560, 1440 }, { 690, 300, 1180, 840 } },
        // Below the window's minimum; sent as computed.
        FrameCase { "SmallScreen", { 0, 0, 900, 700 }, { 40, 60, 820, 580 } },
        FrameCase { "SecondScreenOffset", { 1440, -200, 1920, 1080 }, { 1810, -80, 1180, 840 } }),
    [](const testing::TestParamInfo<FrameCase> &info) { return info.param.name; });

TEST(FirstLaunchSizing, SizesOnlyTheFirstTime)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        auto preferences = core::openPreferences(path);
        QWidget window;
        ASSERT_TRUE(app::sizeWindowOnFirstLaunch(window, *preferences));
        EXPECT_EQ(window.geometry(), app::firstLaunchFrame(window.screen()->geometry()));
        EXPECT_EQ(core::preferenceBool(*preferences, QStringLiteral("tavo.mac.windowSized")), true);
    }
    // A later launch reads the flag from the file and leaves the window alone.
    auto preferences = core::openPreferences(path);
    QWidget window;
    window.resize(900, 650);
    EXPECT_FALSE(app::sizeWindowOnFirstLaunch(window, *preferences));
    EXPECT_EQ(window.size(), QSize(900, 650));
}

TEST(WindowFrame, ALaterLaunchOpensAtTheSizeLeft)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    {
        auto preferences = core::openPreferences(path);
        QWidget nothingKept;
        EXPECT_FALSE(app::restoreWindowFrame(nothingKept, *preferences));
        QWidget window;
        window.setGeometry(40, 60, 1010, 700);
        app::keepWindowFrame(window, *preferences);
    }
    auto preferences = core::openPreferences(path);
    QWidget window;
    ASSERT_TRUE(app::restoreWindowFrame(window, *preferences));
    EXPECT_EQ(window.size(), QSize(1010, 700));

    preferences->setValue(QStringLiteral("tavo.window.frame"), QStringLiteral("not a frame"));
    QWidget spoiled;
    spoiled.resize(900, 650);
    EXPECT_FALSE(app::restoreWindowFrame(spoiled, *preferences));
    EXPECT_EQ(spoiled.size(), QSize(900, 650));
}

} // namespace
