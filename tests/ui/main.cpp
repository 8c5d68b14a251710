/*
 * Runs all tests offscreen; the platform must be chosen before QApplication is constructed.
 */
#include "headless.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    tavo_test::useOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
