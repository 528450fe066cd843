// The test main of the rules test programs: a QCoreApplication, or a QGuiApplication on
// the offscreen platform for a folder whose rules paint (fonts and QPdfWriter need one).
#ifdef TOLVA_TEST_GUI_APPLICATION
#include <QGuiApplication>
using Application = QGuiApplication;
#else
#include <QCoreApplication>
using Application = QCoreApplication;
#endif
#include "tests/support/engines.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
#ifdef TOLVA_TEST_GUI_APPLICATION
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!testsupport::chooseEngine(&argc, argv)) return 2;
    return RUN_ALL_TESTS();
}
