#pragma once
// 衣柜管理: every locker with its state and member, the rental ledger by day, and the
// back office's rental, renewal and return of the selected locker.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TczygForm;
class ThytgForm;
class TygxfForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TygglForm : public QDialog {
public:
    explicit TygglForm(db::DataModule& dm);
    void setWindows(TczygForm* rent, TygxfForm* renew, ThytgForm* giveBack);

    // Opening after the gate: both lists on "所有", the ledger of today, the first tab.
    void prepare();

    void BitBtn1Click();      // 查询 (lockers)
    void BitBtn2Click();      // 查询 (ledger)
    void DBGrid1CellClick();  // the commands follow the locker's state
    void SpeedButton1Click(); // 衣柜出租
    void SpeedButton2Click(); // 衣柜续费
    void SpeedButton3Click(); // 会员退柜
    void SpeedButton4Click(); // 打印
    void SpeedButton5Click(); // 导出
    void SpeedButton6Click(); // 退出

    QTabWidget* PageControl1;
    QLineEdit* Edit1;     // 衣柜编号 (lockers)
    QComboBox* ComboBox1; // 衣柜状态
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit2;     // 衣柜编号 (ledger)
    QComboBox* ComboBox2; // 出租状态
    QPushButton* BitBtn2;
    ui::DBGrid* DBGrid2;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;

    void done(int r) override; // closing drops both filters and closes both lists

private:
    void layoutLockers();
    void layoutLedger();
    // Both lists read again, each with its filter, the lockers on the same locker.
    void reload();
    bool selectedLocker(long long* id, QString* state) const;

    db::DataModule& m_dm;
    TczygForm* m_rent = nullptr;
    TygxfForm* m_renew = nullptr;
    ThytgForm* m_giveBack = nullptr;
};
