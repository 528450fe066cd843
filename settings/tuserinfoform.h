#pragma once
// 用户信息设置: the club's name and contacts. A saved name titles the main window at once.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class TuserinfoForm : public QDialog {
public:
    explicit TuserinfoForm(db::DataModule& dm);

    // Runs after a save with the new club name (caption and status bar of the main window).
    void setClubRenamed(std::function<void(const QString&)> f) { m_renamed = std::move(f); }

    void prepare(); // the tool button 用户信息: the stored row in the boxes
    void BitBtn1Click(); // 保存
    void BitBtn2Click(); // 取消

    QLineEdit* Edit1; // 用户名称
    QLineEdit* Edit2; // 联系电话
    QLineEdit* Edit3; // 电子邮箱
    QLineEdit* Edit4; // 公司网址
    QLineEdit* Edit5; // 联系地址
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    std::function<void(const QString&)> m_renamed;
};
