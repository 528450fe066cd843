/*
 * Pushes and pops Qt's override cursor stack, so nested waits unwind correctly.
 */
#include "ui/waitcursor.h"

#include <QApplication>

namespace ui {

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

} // namespace ui
