#pragma once
// 会员交费统计: the payments of a range of days, narrowed by a card number or name,
// printed with totals ("会员充值统计"), exported, and the payment window for any member.
// Also the front desk's printout of one member's payments ("会员充值记录").
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class ThyjfForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class ThyczForm : public QDialog {
public:
    explicit ThyczForm(db::DataModule& dm);

    // The payment window "会员交费" opens; after a payment there this list is reloaded.
    void setPaymentWindow(ThyjfForm* payment);

    // Opening after the gate: both dates today, the text cleared, today's payments.
    void prepare();
    // The list for the two dates and the text; false (the error shown) when a date box
    // holds no date.
    bool loadList();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 打印
    void SpeedButton2Click(); // 会员交费
    void SpeedButton3Click(); // 退出
    void SpeedButton4Click(); // 导出
    void done(int r) override; // closing drops the text filter and closes the list

    QLineEdit* Edit1; // 会员卡号或姓名
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    ui::DBGrid* DBGrid1;

private:
    void layoutGrid();

    db::DataModule& m_dm;
    ThyjfForm* m_payment = nullptr;
};

namespace members {

// The front desk's "打印" on its payments tab: "会员充值记录" over the rows the tab's
// dataset (ADOQ_hyczjl) holds as it stands, with the panel's card number and name.
// No member loaded prints an empty list with zero totals.
void printPaymentHistory(db::DataModule& dm, const QString& cardNo, const QString& memberName);

} // namespace members
