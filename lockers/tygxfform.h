#pragma once
// 衣柜续费: extends a running rental to a new end date for a renewal fee.
#include "lockers/rental.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
class DateEdit;
}

class TygxfForm : public QDialog {
public:
    enum Mode { LockerView = 1, FrontDesk = 2 };

    explicit TygxfForm(db::DataModule& dm);

    // The rental shown; the new end proposed 90 days after the current one, fee 0.
    void prepare(Mode mode, const lockers::RunningRental& rental);
    Mode mode() const { return m_mode; }
    bool saved() const { return m_saved; }
    const lockers::RunningRental& rental() const { return m_rental; }

    void BitBtn1Click(); // 保存
    void BitBtn2Click(); // 退出

    QGroupBox* GroupBox1;
    QLabel* Label6;  // 衣柜编号
    QLabel* Label7;  // 衣柜名称
    QLabel* Label8;  // 租用会员
    QLabel* Label9;  // 衣柜押金
    QLabel* Label10; // 到期日期
    QGroupBox* GroupBox2;
    ui::DateEdit* DateEdit1;         // 截止日期
    ui::CurrencyEdit* CurrencyEdit1; // 续费金额
    QLineEdit* Edit1;                // 备注信息
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    db::DataModule& m_dm;
    Mode m_mode = FrontDesk;
    lockers::RunningRental m_rental;
    bool m_saved = false;
};
