#pragma once
// 选择衣柜: the free lockers (all of them on request) and the rental's period, rent and
// remark. From member entry the choice goes into the scratch row 临时衣柜出租; from the
// member panel it rents the locker to the panel's member at once.
#include "core/money.h"
#include "lockers/rental.h"

#include <QDialog>
#include <vector>

class QCheckBox;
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
class DBGrid;
}

class TxzygForm : public QDialog {
public:
    enum Mode { MemberEntry = 1, FrontDesk = 2 };

    explicit TxzygForm(db::DataModule& dm);

    // Every opening: the free lockers, the first one chosen, today .. today + 30, rent 0.
    void prepare(Mode mode, const lockers::Renter& who);
    Mode mode() const { return m_mode; }
    // Member entry: the chosen locker (empty when none was saved).
    QString openForNewMember(const lockers::Renter& who);
    // The panel's member: true when a locker was rented.
    bool openFromFrontDesk(const lockers::Renter& who);
    // After a showing: whether it saved, and which locker.
    bool saved() const { return m_saved; }
    const QString& chosenLocker() const { return m_chosen; }

    void CheckBox1Click();       // 显示所有衣柜
    void Edit1Change();          // search
    void DBGrid1CellClick();     // the clicked locker into the rental (the labels follow the list)
    void CurrencyEdit1Change();  // 金额合计 follows the rent
    void BitBtn1Click();         // 保存
    void BitBtn2Click();         // 退出

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // 衣柜编号 search
    QCheckBox* CheckBox1;
    ui::DBGrid* DBGrid1;
    QGroupBox* GroupBox2;
    QLabel* Label7;  // 衣柜编号
    QLabel* Label8;  // 衣柜名称
    QLabel* Label9;  // 押金
    ui::DateEdit* DateEdit1; // 起始日期
    ui::DateEdit* DateEdit2; // 结束日期
    ui::CurrencyEdit* CurrencyEdit1; // 租金
    QLabel* Label10; // 金额合计
    QLineEdit* Edit2; // 备注
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void done(int r) override; // closing drops the filter and closes the list

private:
    // The list's current row into the labels and the rental; empty labels when none.
    void followList();
    void showLocker(long long id, const QString& code, const QString& name, core::Money deposit);
    void showTotal();

    db::DataModule& m_dm;
    Mode m_mode = FrontDesk;
    lockers::Renter m_who;
    long long m_lockerId = 0;
    QString m_locker; // the code shown in the rental
    core::Money m_deposit;
    bool m_saved = false;
    QString m_chosen;
    std::vector<QMetaObject::Connection> m_follow; // to the list, while the window is open
};
