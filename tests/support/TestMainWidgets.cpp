// The shared main for tests of widgets: the same main, in the application's own QApplication.

#define ZORV_TEST_WIDGETS
#include "TestMain.cpp"
