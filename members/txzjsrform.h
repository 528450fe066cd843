#pragma once
// 选择会员: a searchable list of all members (every status) that hands the chosen
// member to the window that opened it. The opener sets the mode before showing it.
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class DBGrid;
}

class TxzjsrForm : public QDialog {
public:
    // Who opened the picker; decides what the opener does with the choice.
    enum Mode {
        Introducer = 1,          // member entry, "介 绍 人"
        Payment = 2,             // payment window from the payment statistics
        Leave = 3,               // leave entry from the leave management
        TrainingPurchase = 4,    // training purchase from training management
        TrainingConsumption = 5, // training consumption from training management
        FrontDesk = 6,           // the member panel's "浏览会员"
        LockerRental = 7,        // locker rental
    };

    struct Chosen {
        QString card;
        QString name;
        QString type;
        QString joined; // 加入时间 as stored
        QString remark;
    };

    explicit TxzjsrForm(db::DataModule& dm);

    // Every opener: the mode, the search box cleared, the list opened on all members.
    void prepare(Mode mode);
    Mode mode() const { return m_mode; }
    // The member handed over by the last "选中" (empty card: none).
    const Chosen& chosen() const { return m_chosen; }

    void Edit1Change();   // the filter follows the typed text
    void BitBtn1Click();  // 选中 (also a double click on the list)
    void BitBtn2Click();  // 退出
    void layoutGrid();

    QLineEdit* Edit1;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void done(int r) override; // closing drops the filter and closes the list

private:
    db::DataModule& m_dm;
    Mode m_mode = FrontDesk;
    Chosen m_chosen;
};
