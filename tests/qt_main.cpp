// Test entry for the suites that need a QApplication (offscreen, set by ctest).
#include "vcl/StdCtrls.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SubstituteMissingFonts();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
