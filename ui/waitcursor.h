#pragma once
// The hourglass while a query runs: set on construction, put back on destruction.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

namespace ui {

struct WaitCursor {
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
