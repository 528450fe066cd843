#pragma once
// 会员来访统计: the visits of chosen days, the visits per member, the members who have not
// come for a number of days and the visitor flow as a bar chart; printed and exported.
#include "statistics/visitstats.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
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

class ThylfForm : public QDialog {
public:
    explicit ThylfForm(db::DataModule& dm);

    // Opening after the gate: every range from the first of the month to today, the
    // boxes cleared, day count 0, 按日分析; this month's visits listed, the summary and
    // the absent list emptied; the first tab shown.
    void prepare();

    void BitBtn1Click(); // 查询 the visits
    void BitBtn2Click(); // 查询 the visits per member
    void BitBtn3Click(); // 查询 the absent members
    void BitBtn4Click(); // 查询 the flow
    void Edit3KeyPress(); // the day count keeps digits only
    void SpeedButton1Click(); // 打印 the tab shown
    void SpeedButton2Click(); // 导出 the tab shown
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    QTabWidget* PageControl1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3; // the day count
    QLineEdit* Edit4;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    ui::DateEdit* DateEdit3;
    ui::DateEdit* DateEdit4;
    ui::DateEdit* DateEdit5;
    ui::DateEdit* DateEdit6;
    QComboBox* ComboBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    ui::DBGrid* DBGrid1;
    ui::DBGrid* DBGrid2;
    ui::DBGrid* DBGrid3;
    ui::BarChart* DBChart1;

private:
    void layoutGrids();
    void showFlow();

    db::DataModule& m_dm;
    // What the lists hold, for their printouts: the ranges and the day count queried.
    QString m_detailFrom, m_detailTo, m_summaryFrom, m_summaryTo;
    QString m_flowFrom, m_flowTo; // the period the chart shows
    int m_absentDays = 0;
};
