/*
 * Runs the GoogleTest cases under one QGuiApplication, which picks its platform when constructed.
 */
#include "headless.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    tavo_test::useOffscreenPlatform();
    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
