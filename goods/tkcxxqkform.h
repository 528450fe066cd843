#pragma once
// 库存详细情况: one item's movements of every kind between two dates.
#include <QDialog>

class QLabel;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class DateEdit;
class DBGrid;
}

class TkcxxqkForm : public QDialog {
public:
    explicit TkcxxqkForm(db::DataModule& dm);

    // The item's facts shown; the dates from the first of this month to today; the
    // movements of those days listed.
    void prepare(const QString& code, const QString& name, const QString& unit, double stock);
    // The movements for the two dates; false (the error shown) when a box holds no date.
    bool loadList();

    void BitBtn1Click(); // 查询
    void done(int r) override;

    QLabel* Label1; // 商品编号
    QLabel* Label2; // 商品名称
    QLabel* Label3; // 商品单位
    QLabel* Label4; // 库存数量
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1;

private:
    db::DataModule& m_dm;
    QString m_code;
};
