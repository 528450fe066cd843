#pragma once
// 请输入密码: the member's own password, asked before a sale, a return or a card change
// when the member has one. The typed text is checked against the stored Argon2id hash
// exactly as typed; a wrong one keeps the window open.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TsrmmForm : public QDialog {
public:
    TsrmmForm();

    // Fills the labels, empties the box and keeps the stored hash; the result starts at 0.
    void prepare(const QString& card, const QString& name, const QString& status, const QString& expiry,
                 const QString& storedHash);
    // Shows the prompt for a member with a password; true straight away for a member
    // without one, true after the right password, false when the prompt was cancelled.
    bool check(const QString& card, const QString& name, const QString& status, const QString& expiry,
               const QString& storedHash);

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLabel* Label5; // 会员卡号
    QLabel* Label6; // 会员姓名
    QLabel* Label7; // 会员状态
    QLabel* Label8; // 到期日期
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    QString m_hash;
};
