#pragma once
// Runs the body of a window's handler: a core::Error it throws (a refusal of the rules or
// an engine message, the action already rolled back) is shown in an error box.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include <functional>

namespace ui {

// False when the body threw a core::Error (already shown); true when it ran through.
bool runHandler(const std::function<void()>& body);

// The same, and after a failure `reload` runs before the message is shown: the window
// puts back what the database holds in every grid and label the failed action touched.
// An error of the reload itself is dropped; the first message is the one that matters.
bool runHandler(const std::function<void()>& body, const std::function<void()>& reload);

} // namespace ui
