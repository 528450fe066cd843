#pragma once
// 更改密码: the signed-in operator changes their own password.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class TchangemmForm : public QDialog {
public:
    explicit TchangemmForm(db::DataModule& dm);

    // Opening: the three boxes cleared, the signed-in operator remembered.
    void prepare();
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    QString m_operator;
};
