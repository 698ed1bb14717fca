// Runs the tests inside a QCoreApplication so that Qt services behave as in the tools.

#include "support/TempHome.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No test may see the real user folders.
    TempHome home;
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
