#pragma once
// The tool buttons along the top of the list windows: an icon from the style with the
// caption under it, flat until the mouse is over it.
#include <QStyle>

class QToolButton;
class QWidget;

namespace ui {

// A tool button named `objectName` (at least 64 pixels wide), not yet placed in a layout.
QToolButton* toolButton(QWidget* parent, const char* objectName, const QString& caption, QStyle::StandardPixmap icon);

} // namespace ui
