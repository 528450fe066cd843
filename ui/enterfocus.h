#pragma once
// Entry windows: the Enter key moves the focus to the next control, as Tab does.
// Multi-line boxes keep Enter as a new line; a focused push button is pressed; a
// control marked with keepEnter() (a card box that looks a member up on Enter) gets
// the key itself, and a dialog's default button does not.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

class QWidget;

namespace ui {

// Call once, when the window's controls exist; controls added later are covered too.
void enterMovesFocus(QWidget* window);
// This control handles Enter itself.
void keepEnter(QWidget* control);

} // namespace ui
