/*
 * Puts one switch in front of the Qt file dialogs and the desktop's document opener. Each call
 * goes to g_handler when one is set; otherwise the dialog opens over the active window.
 */
#include "ui/choosers.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace ui {
namespace {
// Empty at start, which selects the real dialogs; passing an empty handler to setChooserHandler
// brings them back.
ChooserHandler g_handler;
}

void setChooserHandler(ChooserHandler handler) { g_handler = std::move(handler); }

QString chooseOpenFile(const QString& caption, const QString& filter, const QString& folder) {
    if (g_handler) return g_handler(ChooserKind::OpenFile, caption);
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, folder, filter);
}

QString chooseSaveFile(const QString& caption, const QString& filter, const QString& suggested) {
    if (g_handler) return g_handler(ChooserKind::SaveFile, caption);
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), caption, suggested, filter);
}

QString chooseFolder(const QString& caption, const QString& folder) {
    if (g_handler) return g_handler(ChooserKind::Folder, caption);
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption, folder);
}

bool openDocument(const QString& path) {
    if (g_handler) return !g_handler(ChooserKind::OpenDocument, path).isEmpty();
    // fromLocalFile keeps a path whole: parsed as a plain URL, "C:/a#1.pdf" would lose its drive
    // to the scheme and "#1.pdf" to the fragment.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace ui
