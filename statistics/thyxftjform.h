#pragma once
// 会员消费统计 (ThyxftjForm) and 兑换商品统计 (TdhsptjForm): one list of a range of days
// narrowed by a card number or name, printed and exported.
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace db {
class DataModule;
class Dataset;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class ThyxftjForm : public QDialog {
public:
    explicit ThyxftjForm(db::DataModule& dm) : ThyxftjForm(dm, false) {}

    // Opening after the gate: consumption from the first of the month to today,
    // exchanges of today; the name box cleared.
    void prepare();

    void BitBtn1Click();      // 查询
    void SpeedButton1Click(); // 打印
    void SpeedButton2Click(); // 导出
    void SpeedButton3Click(); // 退出
    void done(int r) override;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    ui::DBGrid* DBGrid1;

protected:
    ThyxftjForm(db::DataModule& dm, bool exchanges);

private:
    bool query(const QDate& from, const QDate& to);
    void layoutGrid();
    db::Dataset& list();

    db::DataModule& m_dm;
    bool m_exchanges;
    // The range the list holds, as the date fields showed it: the printout's criteria.
    QString m_from, m_to;
};
