#pragma once
// 会员登记: the check-in confirmation with the member's photo and the reminders.
#include <QDialog>
#include <QImage>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;

class ThydjForm : public QDialog {
public:
    ThydjForm();

    void FormCreate();
    // The memo text (lines ended by CR LF) and the member's photo (null: the placeholder).
    void prepare(const QString& memo, const QImage& photo);

    void BitBtn1Click(); // 确定: Result 1
    void BitBtn2Click(); // 退出: Result 0

    // 1 after 确定; 0 after 退出 or closing.
    int Result = 0;

    QGroupBox* GroupBox1; // 会员照片
    QLabel* Image1;       // the built-in placeholder
    QLabel* Image2;       // the member's photo
    QGroupBox* GroupBox2; // 会员提醒内容
    QTextEdit* Memo1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void reject() override; // closing and Escape count as 退出
};
