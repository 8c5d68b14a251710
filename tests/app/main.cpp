#include "headless.h"
#include "screen_grab.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv)
{
    // "--grab-screen <file>": run by the X server test to photograph its display.
    if (argc == 3 && std::strcmp(argv[1], "--grab-screen") == 0)
        return testing_app::grabScreen(argc, argv);
    tavo_test::useOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
