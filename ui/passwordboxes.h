#pragma once
// The common part of the two small password windows (更改密码, a new 操作人员): three
// captioned boxes over 确定 and 取消, Enter moving to the next control.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ui {

class PasswordBoxes : public QDialog {
public:
    // The window's objectName is its class name; the first box shows what is typed unless
    // `firstMasked`, the other two show "*".
    PasswordBoxes(const QString& className, const QString& caption, const QString (&captions)[3], bool firstMasked);

    // The three boxes cleared and the focus on the first: the window keeps its focus
    // between showings, and Enter on the button used last time would press it.
    void clearBoxes();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消
};

} // namespace ui
