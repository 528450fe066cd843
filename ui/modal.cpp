#include "ui/modal.h"

namespace ui {
namespace {
ModalHandler g_handler;
}

void setModalHandler(ModalHandler handler) { g_handler = std::move(handler); }

int showModal(QDialog& dialog) {
    if (g_handler) {
        dialog.setResult(QDialog::Rejected);
        return g_handler(dialog);
    }
    return dialog.exec();
}

} // namespace ui
