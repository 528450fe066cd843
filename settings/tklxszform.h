#pragma once
// 会员卡类型设置: adds a card type or edits one. Code and name are fixed once stored.
#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class CurrencyEdit;
class TimeEdit;
}

class TklxszForm : public QDialog {
public:
    explicit TklxszForm(db::DataModule& dm);

    // "增加类型": empty boxes, discount "1.00", price 0, no time restriction.
    void prepareAdd();
    // "修改类型": the boxes filled from the current row of the card-type list and the
    // row's time restriction read again by its code.
    void prepareEdit(const db::Dataset& row);
    bool adding() const { return m_adding; }

    void CheckBox1Click();    // 使用时段
    void RadioButton1Click(); // 按每天
    void RadioButton2Click(); // 按每星期
    void BitBtn1Click();      // 确定
    void BitBtn2Click();      // 取消

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // 类型编号
    QLineEdit* Edit2; // 类型名称
    QLineEdit* Edit3; // 有效次数
    QLineEdit* Edit4; // 有效天数
    ui::CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit5; // 会员折扣
    QCheckBox* CheckBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QLabel* Label8;  // 每天从
    ui::TimeEdit* MaskEdit1;
    QLabel* Label9;  // 至
    ui::TimeEdit* MaskEdit2;
    QLabel* Label10; // the daily note
    QCheckBox* CheckBox2; // 星期一 … CheckBox8 星期日
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QLabel* Label11; // the weekly note
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void showDaily();
    void showWeekly();
    void setCurrentTime();
    QCheckBox* weekday(int i) const; // 0 = Monday

    db::DataModule& m_dm;
    bool m_adding = true;
    long long m_id = 0;
};
