#pragma once
// 衣柜信息: adds a batch of lockers (a prefix and a run of numbers) or edits one locker.
#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class CurrencyEdit;
}

class TzjygForm : public QDialog {
public:
    enum Mode { EditMode = 0, BatchMode = 1 };

    explicit TzjygForm(db::DataModule& dm);

    // 增加衣柜: start and end "0", no prefix, deposit 0; the state is not asked.
    void prepareAdd();
    // 修改衣柜: the boxes filled from the catalogue's current row.
    void prepareEdit(const db::Dataset& row);
    Mode mode() const { return m_mode; }

    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QGroupBox* GroupBox1;
    QLabel* Label1; // caption of Edit1
    QLabel* Label2; // caption of Edit2
    QLabel* Label3; // 编号前缀
    QLabel* Label5; // 状态
    QLineEdit* Edit1; // 起始编号 / 衣柜编号
    QLineEdit* Edit2; // 结束编号 / 衣柜名称
    QLineEdit* Edit3; // 编号前缀
    ui::CurrencyEdit* CurrencyEdit1; // 押金
    QComboBox* ComboBox1;            // 状态
    QPlainTextEdit* Memo1;           // 备注
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void setDigitsOnly(bool on);

    db::DataModule& m_dm;
    Mode m_mode = BatchMode;
    long long m_id = 0;
};
