#pragma once
// 会籍顾问业绩: the members each membership advisor signed up in a range of days, the
// advisors ranked by takings, and that ranking as a bar chart; printed and exported.
#include <QDialog>

class QComboBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataModule;
}
namespace ui {
class BarChart;
class DateEdit;
class DBGrid;
}

class ThjgwyjForm : public QDialog {
public:
    explicit ThjgwyjForm(db::DataModule& dm);

    // Opening after the gate: "所有人员" and the working advisors, both dates today, both
    // lists open and empty, the first tab shown.
    void prepare();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 打印 the tab shown
    void SpeedButton2Click(); // 导出 the tab shown
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1; // 会籍顾问业绩明细
    ui::DBGrid* DBGrid2; // 会籍顾问业绩排行
    ui::BarChart* DBChart1;

private:
    void layoutGrids();
    void showChart();

    db::DataModule& m_dm;
    QString m_from, m_to; // the range the lists hold, for their printouts
};
