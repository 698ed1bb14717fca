// Runs the tests inside a QGuiApplication (offscreen unless told otherwise) so that Qt services,
// fonts and painting behave as in the tools.

#include "support/TempHome.h"

#ifdef ZORV_TEST_WIDGETS
// The application's own, so an exception escaping a handler behaves in tests as it does in use.
#include "ZorvKit/Design/ZorvGuardedApplication.h"
using TestApplication = ZorvGuardedApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // No test may see the real user folders.
    TempHome home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
