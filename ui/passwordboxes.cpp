/*
 * Builds a fixed-size grid of three captioned line edits above two buttons, and empties it for
 * another showing.
 */
#include "ui/passwordboxes.h"

#include "ui/enterfocus.h"
#include "ui/formlayout.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

PasswordBoxes::PasswordBoxes(const QString& className, const QString& caption, const QString (&captions)[3],
                             bool firstMasked) {
    setObjectName(className);
    setWindowTitle(caption);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(20, 16, 20, 16);
    // Addresses of the members, so the loop below fills Edit1 to Edit3 themselves.
    QLineEdit** boxes[3] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QLineEdit(this);
        (*boxes[i])->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // With firstMasked false, i = 0 stays readable while 1 and 2 are masked.
        if (i > 0 || firstMasked) passwordEcho(*boxes[i]);
        g->addWidget(new QLabel(captions[i], this), i, 0);
        g->addWidget(*boxes[i], i, 1, 1, 2);
    }
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    // Row 3 follows box rows 0 to 2; each button takes one of the two columns a box spans.
    g->addWidget(BitBtn1, 3, 1);
    g->addWidget(BitBtn2, 3, 2);
    setFixedSize(300, 170);
    enterMovesFocus(this);
}

void PasswordBoxes::clearBoxes() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    Edit1->setFocus();
}

} // namespace ui
