#include "ui/formlayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui {

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromUtf8(objectName));
    b->setAutoDefault(false);
    return b;
}

void passwordEcho(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span) {
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1, 1, span);
    return label;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QLabel* heading(QWidget* parent, const char* objectName, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromUtf8(objectName));
    l->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("华文中宋"));
    f.setPixelSize(24);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace ui
