#pragma once
// Showing a window modally goes through one function, so a test can act inside the
// window (fill controls, press buttons) and decide what it returns.
#include <QDialog>
#include <functional>

namespace ui {

// Shows the dialog modally (QDialog::exec) and returns its result.
int showModal(QDialog& dialog);

// Test hook: called instead of exec() with the dialog, already prepared and "shown";
// returns the dialog's result. Empty: back to exec().
using ModalHandler = std::function<int(QDialog&)>;
void setModalHandler(ModalHandler handler);

} // namespace ui
