#include "ui/modal.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {
namespace {
ModalHandler g_handler;

// Room for the window frame (title bar and borders) around a window's contents.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 32;

// A window bigger than the screen it opens on is made to fit it and put in its middle:
// a small desk screen never shows a window whose buttons lie beyond its edge.
void fitOnScreen(QDialog& dialog) {
    if (dialog.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect room = screen->availableGeometry().adjusted(0, 0, -kFrameWidth, -kFrameHeight);
    const QSize size = dialog.size();
    if (size.width() <= room.width() && size.height() <= room.height()) return;
    dialog.resize(size.boundedTo(room.size()).expandedTo(dialog.minimumSize()));
    dialog.move(room.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
}
} // namespace

void setModalHandler(ModalHandler handler) { g_handler = std::move(handler); }

int showModal(QDialog& dialog) {
    if (g_handler) {
        dialog.setResult(QDialog::Rejected);
        return g_handler(dialog);
    }
    fitOnScreen(dialog);
    return dialog.exec();
}

} // namespace ui
