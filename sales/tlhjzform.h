#pragma once
// 付款 by a mix of stored value, cash and credit card: each ticked part gets an amount,
// an unticked one is 0; the parts must add up to the amount due, and the stored-value
// part stay within the member's balance.
#include "core/money.h"
#include "sales/checkout.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
namespace ui {
class CurrencyEdit;
}

class TlhjzForm : public QDialog {
public:
    TlhjzForm();

    // Every box unticked and 0; the result starts at 0.
    void prepare(core::Money due, core::Money balance);

    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 退出

    // The three parts as the boxes hold them (mode 联合结帐).
    sales::Payment payment() const;

    ui::CurrencyEdit* CurrencyEdit1; // 应付金额
    QGroupBox* GroupBox1;            // 请选择结帐方式并输入金额
    QCheckBox* CheckBox1;            // 储值卡结帐
    QCheckBox* CheckBox2;            // 现金结帐
    QCheckBox* CheckBox3;            // 信用卡结帐
    ui::CurrencyEdit* CurrencyEdit2;
    ui::CurrencyEdit* CurrencyEdit3;
    ui::CurrencyEdit* CurrencyEdit4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void tick(QCheckBox* box, ui::CurrencyEdit* amount);
    core::Money m_due, m_balance;
};
