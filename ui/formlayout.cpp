/*
 * Builds the small pieces that windows are put together from: named buttons and labels, caption
 * and control pairs, and rows of controls. The functions keep no state, and the caller places what
 * they return.
 */
#include "ui/formlayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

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

// Takes 1 + `span` grid columns: at column 0 with a span of 3 the control fills columns 1 to 3,
// and the next caption can start at 4.
QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span) {
    auto* label = new QLabel(caption, grid->parentWidget());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1, 1, span);
    return label;
}

// The layout has no parent yet; the caller must add it to a window or another layout, which then
// owns it.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    for (QWidget* b : buttons) row->addWidget(b);
    return row;
}

QLabel* valueLabel(QWidget* parent, const char* objectName, int minimumWidth) {
    QLabel* l = make<QLabel>(parent, objectName);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,255); font-weight: bold;"));
    l->setMinimumWidth(minimumWidth);
    return l;
}

// The box is disabled, so a card gets in through code and not the keyboard. Adding both controls
// to the layout makes them children of the new row.
QWidget* cardPickerRow(QWidget* parent, QLineEdit* box, QToolButton* picker) {
    box->setEnabled(false);
    picker->setText(QStringLiteral("…"));
    picker->setToolTip(QStringLiteral("请点击按钮查询会员"));
    auto* row = new QWidget(parent);
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(box, 1);
    l->addWidget(picker);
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
