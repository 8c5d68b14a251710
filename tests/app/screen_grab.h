#pragma once

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>

namespace testing_app {

// Saves the whole primary screen of $DISPLAY to argv[2]; 0 on success.
inline int grabScreen(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1;
    return screen->grabWindow(0).save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}

} // namespace testing_app
