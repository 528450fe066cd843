#pragma once
// File and folder choosers and opening a document with its default viewer. Tests
// script the next answer instead of a dialog.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include <QString>
#include <functional>

namespace ui {

// An empty result means the operator cancelled.
QString chooseOpenFile(const QString& caption, const QString& filter, const QString& folder = {});
QString chooseSaveFile(const QString& caption, const QString& filter, const QString& suggested = {});
QString chooseFolder(const QString& caption, const QString& folder = {});
// Opens a file with the system's default viewer; false when that failed.
bool openDocument(const QString& path);

enum class ChooserKind { OpenFile, SaveFile, Folder, OpenDocument };
// Test hook: gets the kind and caption (the path for OpenDocument) and returns the answer
// (for OpenDocument, a non-empty answer means it opened).
using ChooserHandler = std::function<QString(ChooserKind, const QString&)>;
void setChooserHandler(ChooserHandler handler);

} // namespace ui
