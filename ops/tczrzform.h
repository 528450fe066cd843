#pragma once
// 操作日志: who did what, for a range of days, narrowed by operator, function and card;
// printed and exported. Open to the super user only.
#include <QDate>
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TczrzForm : public QDialog {
public:
    explicit TczrzForm(db::DataModule& dm);

    // Opening: both dates today, the filters cleared, today's log.
    void prepare();
    // The log for the dates and filters; false (the error shown) when a date box holds no date.
    bool loadList();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 打印
    void SpeedButton2Click(); // 导出
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1; // 操作员
    QLineEdit* Edit2; // 功能
    QLineEdit* Edit3; // 会员卡号
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    ui::DBGrid* DBGrid1;

private:
    void layoutGrid();

    db::DataModule& m_dm;
    // The query the list (and so a printout) shows.
    QDate m_from, m_to;
};
