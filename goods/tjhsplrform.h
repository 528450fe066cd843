#pragma once
// 进货商品录入 (and, as TthsplrForm, 采购退货商品录入): one line of a purchase or purchase
// return: price and quantity, the total, and the item's price history. "确定" writes the
// line into 选择商品; the caller shows the lines anew.
#include "core/money.h"
#include "goods/purchasing.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
class DBGrid;
}

class TjhsplrForm : public QDialog {
public:
    explicit TjhsplrForm(db::DataModule& dm) : TjhsplrForm(dm, goods::Direction::Purchase) {}

    // A new line for the goods row: price = the reference price, quantity 1.
    void prepareAdd(const QString& code, const QString& name, const QString& unit, double stock,
                    const QString& remark, core::Money cost);
    // Line `number` of 选择商品 as it stands, with the item's facts read by its code.
    void prepareChange(int number, const goods::Line& line);
    bool adding() const { return m_adding; }
    goods::Direction direction() const { return m_direction; }
    // The total as the label shows it, recomputed on every change.
    core::Money total() const;

    void EditChange();   // price or quantity changed
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 返回
    void done(int r) override; // closing closes the history

    QLabel* Label1; // 商品编号
    QLabel* Label2; // 商品名称
    QLabel* Label3; // 单位
    QLabel* Label4; // 当前库存
    QLabel* Label5; // 备注
    QLabel* Label6; // 参考进价
    ui::CurrencyEdit* CurrencyEdit1;
    QLineEdit* Edit1; // 数量
    QLabel* Label7;   // 总金额
    QGroupBox* GroupBox1;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    TjhsplrForm(db::DataModule& dm, goods::Direction d);

private:
    void showFacts(double stock, const QString& remark, core::Money cost);
    void openHistory(const QString& code);

    db::DataModule& m_dm;
    goods::Direction m_direction;
    bool m_adding = true;
    int m_number = 0;
};
