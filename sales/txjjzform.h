#pragma once
// 付款 in cash: the amount due, what the member hands over (preset to the amount due)
// and the change. Neither the tendered amount nor the change is stored.
#include "core/money.h"

#include <QDialog>

class QPushButton;
namespace ui {
class CurrencyEdit;
}

class TxjjzForm : public QDialog {
public:
    TxjjzForm();

    // due = tendered = amount, change 0; the result starts at 0.
    void prepare(core::Money due);

    void CurrencyEdit2Change(); // the change follows the tendered amount
    void BitBtn1Click();        // 确定
    void BitBtn2Click();        // 退出

    core::Money due() const { return m_due; }

    ui::CurrencyEdit* CurrencyEdit1; // 应付金额
    ui::CurrencyEdit* CurrencyEdit2; // 付款金额
    ui::CurrencyEdit* CurrencyEdit3; // 找零金额
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    core::Money m_due;
};
