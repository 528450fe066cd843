#pragma once
// 私教管理: lessons left per member and coach, the purchase journal and the uses, with
// their filters, the deletion of a purchase, the purchase and consumption windows for
// any member, and four printouts.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TgmsjForm;
class TsjxfForm;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TsjglForm : public QDialog {
public:
    explicit TsjglForm(db::DataModule& dm);
    void setWindows(TgmsjForm* purchase, TsjxfForm* consumption) {
        m_purchase = purchase;
        m_consumption = consumption;
    }

    // Opening after the gate (and the refresh after a purchase): coach lists, boxes and
    // dates reset, the summary rebuilt, the views opened, the summary page shown.
    void prepare();
    // The summary, its heading and the detail grid of its current member.
    void openSummary();
    void followSummary();

    void RadioButton1Click();  // 汇总记录
    void RadioButton2Click();  // 明细记录
    void BitBtn1Click();       // summary 查询
    void BitBtn2Click();       // detail 查询
    void BitBtn3Click();       // consumption 查询
    void SpeedButton1Click();  // 购买私教
    void SpeedButton2Click();  // 删除记录
    void SpeedButton3Click();  // 打印 (私教购买)
    void SpeedButton4Click();  // 退出
    void SpeedButton5Click();  // 增加消费
    void SpeedButton6Click();  // 打印 (私教消费)

    QTabWidget* PageControl1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QStackedWidget* PageControl2; // summary page, detail page (tabs hidden)
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QLabel* Label1; // the detail heading
    ui::DBGrid* DBGrid1;
    ui::DBGrid* DBGrid2;
    QLineEdit* Edit2;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox2;
    QPushButton* BitBtn2;
    ui::DBGrid* DBGrid3;
    ui::DateEdit* DateEdit3;
    ui::DateEdit* DateEdit4;
    QLineEdit* Edit3;
    QComboBox* ComboBox3;
    QPushButton* BitBtn3;
    ui::DBGrid* DBGrid4;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton7; // 退出 (私教消费)

    void done(int r) override; // closing drops the filters and closes the views

private:
    void layoutGrids();
    bool filterPurchases();
    bool filterConsumptions();
    db::DataModule& m_dm;
    TgmsjForm* m_purchase = nullptr;
    TsjxfForm* m_consumption = nullptr;
};
