#pragma once
// The pictures of the tool bar and the side bar, drawn by the program itself.
#include <QPixmap>
#include <QString>

namespace app {

// A picture of `size` for a command: a coloured plate with a simple symbol.
QPixmap commandPicture(const QString& caption, const QSize& size);

} // namespace app
