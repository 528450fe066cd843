/*
 * Creates a captioned icon button owned by its parent widget, leaving placement to the caller.
 */
#include "ui/toolbutton.h"

#include <QToolButton>

namespace ui {

QToolButton* toolButton(QWidget* parent, const char* objectName, const QString& caption, QStyle::StandardPixmap icon) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromUtf8(objectName));
    b->setText(caption);
    // The parent supplies the style, so it must not be null.
    b->setIcon(parent->style()->standardIcon(icon));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setMinimumWidth(64);
    return b;
}

} // namespace ui
