#pragma once
// 操作人员: the entry of a new operator's name and password.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}

class TgzrysingleForm : public QDialog {
public:
    explicit TgzrysingleForm(db::DataModule& dm);

    void prepare(); // the three boxes cleared
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    // Stores the checked entry (trimmed name, trimmed password); runs before the window closes.
    void setConfirmed(std::function<void(const QString&, const QString&)> f) { m_confirmed = std::move(f); }

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    std::function<void(const QString&, const QString&)> m_confirmed;
};
