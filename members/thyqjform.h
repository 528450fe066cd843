#pragma once
// 会员请假管理: the leaves recorded in a range of days, narrowed by card number or name;
// add (with the member picker), end early, delete and export.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;
class ThyqjlrForm;
class ThyxjForm;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class ThyqjForm : public QDialog {
public:
    explicit ThyqjForm(db::DataModule& dm);
    void setWindows(ThyqjlrForm* entry, ThyxjForm* earlyEnd) {
        m_entry = entry;
        m_earlyEnd = earlyEnd;
    }

    // Opening after the gate: today − 30 days … today, no text, the list run.
    void prepare();
    // The list for the two dates and the text; false (the error shown) when a date box
    // holds no date.
    bool loadList();
    void layoutGrid();

    // Deletes the leave of the list's current row, as the front desk and this window
    // do it: nothing for a closed or empty list; a started leave refused; the question.
    // The list is reopened afterwards. True when a leave was deleted.
    static bool deleteSelected(db::DataModule& dm, db::Dataset& list);

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 增加
    void SpeedButton2Click(); // 销假 (also a double click on a row)
    void SpeedButton3Click(); // 删除
    void SpeedButton4Click(); // 退出
    void SpeedButton5Click(); // 导出

    QLineEdit* Edit1; // 会员卡号或姓名
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;

    void done(int r) override; // closing drops the filter and closes the list

private:
    db::DataModule& m_dm;
    ThyqjlrForm* m_entry = nullptr;
    ThyxjForm* m_earlyEnd = nullptr;
};
