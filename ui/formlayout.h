#pragma once
// Small helpers for hand-written windows: controls made with their objectName set to
// their member name, caption/control pairs on a grid, a right-aligned button row.
#include <QtWidgets/qtwidgetsglobal.h> // a GUI-library header: rules code may not include it

#include <QString>
#include <initializer_list>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace ui {

// `Edit1 = ui::make<QLineEdit>(this, "Edit1");`
template <class W, class Parent>
W* make(Parent* parent, const char* objectName) {
    W* w = new W(parent);
    w->setObjectName(QString::fromUtf8(objectName));
    return w;
}

// A push button named `objectName`. It never becomes the window's default button: Enter
// moves the focus in entry windows and must not press a button by the way.
QPushButton* button(QWidget* parent, const char* objectName, const QString& caption);

// A password box: one "*" per typed character.
void passwordEcho(QLineEdit* box);

// A caption label at (row, column) and the control beside it, spanning `span` columns;
// returns the label.
QLabel* addField(QGridLayout* grid, int row, int column, const QString& caption, QWidget* control, int span = 1);

// The buttons side by side, pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

// A value label of a member or locker window: blue bold text at least `minimumWidth` wide.
QLabel* valueLabel(QWidget* parent, const char* objectName, int minimumWidth = 0);

// The read-only card box with the member picker's "…" button beside it, as one row.
QWidget* cardPickerRow(QWidget* parent, QLineEdit* box, QToolButton* picker);

// A window's heading: one large centred line (the maintenance windows).
QLabel* heading(QWidget* parent, const char* objectName, const QString& text);

} // namespace ui
