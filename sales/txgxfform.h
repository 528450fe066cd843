#pragma once
// 修改消费: the price, quantity and discount of one basket line, with its amount shown as
// it is typed. Used by the consumption window (mode 1) and the returns window (mode 2).
#include "core/money.h"
#include "sales/checkout.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class DataModule;
}
namespace ui {
class CurrencyEdit;
}

class TxgxfForm : public QDialog {
public:
    explicit TxgxfForm(db::DataModule& dm);

    // The caller's mode (1 consumption, 2 returns) and the line to change.
    void prepare(int mode, const sales::BasketLine& line);
    int mode() const { return m_mode; }
    // The line as 确定 wrote it into the basket.
    const sales::BasketLine& line() const { return m_line; }

    void recompute();    // 单价, 数量 or 折扣率 changed
    void BitBtn1Click(); // 确定
    void BitBtn2Click(); // 取消

    QLabel* Label5; // 商品编号
    QLabel* Label6; // 商品名称
    QLabel* Label7; // 单位
    QLabel* Label8; // 销售价格
    ui::CurrencyEdit* CurrencyEdit1; // 单价
    QLineEdit* Edit1;                // 数量
    QLineEdit* Edit2;                // 折扣率
    QLabel* Label9;                  // 金额
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    // Empty boxes count as 0; nullopt when a box holds no number.
    bool typed(double* quantity, double* rate) const;

    db::DataModule& m_dm;
    int m_mode = 1;
    sales::BasketLine m_line;
};
