#pragma once
// 出租衣柜: the management view rents the selected free locker to a member found with the
// member picker.
#include "core/money.h"
#include "lockers/catalogue.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TxzjsrForm;

namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
class DateEdit;
}

class TczygForm : public QDialog {
public:
    explicit TczygForm(db::DataModule& dm);
    void setMemberPicker(TxzjsrForm* picker) { m_picker = picker; }

    // For a free locker: no member, today .. today + 30, rent 0, the locker's deposit.
    void prepare(const lockers::Locker& locker);
    bool saved() const { return m_saved; }

    void SpeedButton1Click();   // 查找会员
    void CurrencyEdit1Change(); // 金额合计 follows the rent
    void BitBtn1Click();        // 保存
    void BitBtn2Click();        // 退出

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // 会员卡号
    QToolButton* SpeedButton1;
    QLabel* Label3;   // 会员姓名
    QLabel* Label4;   // 会员类型
    QGroupBox* GroupBox2;
    QLabel* Label7;   // 衣柜编号
    QLabel* Label8;   // 衣柜名称
    QLabel* Label9;   // 押金
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    ui::CurrencyEdit* CurrencyEdit1; // 租金
    QLabel* Label10;  // 金额合计
    QLineEdit* Edit2; // 备注
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    TxzjsrForm* m_picker = nullptr;
    lockers::Locker m_locker;
    bool m_saved = false;
};
