#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Headless runs (CI, the test script) have no display: draw offscreen there.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
