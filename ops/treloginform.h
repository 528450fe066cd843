#pragma once
// 换班登录: another operator takes over without leaving the program.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class TreloginForm : public QDialog {
public:
    explicit TreloginForm(db::DataModule& dm);

    // Opening: the list filled afresh, the first operator picked, the password cleared.
    void prepare();
    void BitBtn1Click(); // 登录
    void BitBtn2Click(); // 取消

    // Runs after a successful change with the new operator's name.
    void setShiftChanged(std::function<void(const QString&)> f) { m_changed = std::move(f); }

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    std::function<void(const QString&)> m_changed;
};
