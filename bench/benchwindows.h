#pragma once
// The main of a benchmark that shows windows: headless unless a platform is named (a
// benchmark needs no screen), then the run for the member count of the command line.
#include "bench/benchsupport.h"

#include <QApplication>

namespace bench {

inline int windowsMain(int argc, char** argv, const std::function<int(int)>& run) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runReporting(run, membersFromArgs(argc, argv));
}

} // namespace bench
