// Draws the screens in every look into a folder, for a person to look at:
//
//   render_tool [folder] [GoogleTest flags, e.g. --gtest_filter=ArchiveRender.*]
//
// The folder defaults to "renders" under the working folder. The pictures are the very scenes
// the render tests probe: the tool runs those tests, built to keep each picture they grab.
// Settings and data go to a temporary home, so nothing of the user's own is read or touched.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

QString folder;

} // namespace

namespace tavo_test {

QString renderFolder()
{
    return folder;
}

} // namespace tavo_test

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv); // takes its own flags out of argv
    folder = QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("renders"))
                 .absolutePath();
    // Without a filter of the caller's: the scenes that draw whole screens.
    if (GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, "*Render*:*Looks*:TodayViewTest.Renders*:SettingsTest.Renders*");

    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME" }) {
        const QString path = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(path);
        qputenv(name, path.toLocal8Bit());
    }

    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    std::printf("Pictures in %s\n", qPrintable(QDir::toNativeSeparators(folder)));
    return result;
}
