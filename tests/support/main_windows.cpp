// The test main of the window test programs: a QApplication on the offscreen platform.
#include <QApplication>
#include "tests/support/engines.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!testsupport::chooseEngine(&argc, argv)) return 2;
    return RUN_ALL_TESTS();
}
