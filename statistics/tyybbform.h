#pragma once
// 营业报表: the takings of today, of this month or of chosen days: the payments, the
// member consumption and the personal-training purchases of the period, and the summary
// sheet 综合情况; each printed, the lists exported.
#include "statistics/businessreport.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TyybbForm : public QDialog {
public:
    explicit TyybbForm(db::DataModule& dm);

    // Opening after the gate: 当天营业, both dates today (disabled), the placeholders, the
    // three lists open and empty, the sheet shown.
    void prepare();

    void RadioButtonClick();  // a period choice: the date fields only for 自定义查询
    void BitBtn1Click();      // 统计
    void SpeedButton1Click(); // 打印 the tab shown
    void SpeedButton2Click(); // 导出 the tab shown
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    statistics::BusinessPeriod choice() const;
    QLabel* sheetLabel(const QString& name) const { return m_sheet.value(name); }

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QRadioButton* RadioButton1; // 当天营业
    QRadioButton* RadioButton2; // 当月营业
    QRadioButton* RadioButton3; // 自定义查询
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1; // 会员充值情况
    ui::DBGrid* DBGrid2; // 会员消费情况
    ui::DBGrid* DBGrid3; // 购买私教情况
    QWidget* TabSheet4;  // 综合情况

private:
    void layoutGrids();
    void showSheet(const QHash<QString, QString>& texts);
    QHash<QString, QString> sheetTexts() const;

    db::DataModule& m_dm;
    QHash<QString, QLabel*> m_sheet;
    // The period of the last 统计, printed with its figures; empty before any.
    QString m_queriedPeriod;
    std::optional<statistics::BusinessFigures> m_figures; // what the sheet shows, once counted
};
