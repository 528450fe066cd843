#pragma once
// 会员消费: goods sold to the panel's member. Goods are picked into the basket
// (临时会员消费), lines changed or removed, and 收费确定 takes the payment by the chosen
// mode and writes the sale in one transaction; then the receipt (结帐单) is previewed.
// The returns window (ThythForm) is the same window working the other way.
#include "core/money.h"
#include "sales/checkout.h"

#include <QDialog>
#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TlhjzForm;
class TsrmmForm;
class TxgxfForm;
class TxjjzForm;

namespace db {
class DataModule;
}
namespace members {
struct Member;
}
namespace ui {
class CurrencyEdit;
class DBGrid;
}

class ThyxfForm : public QDialog {
public:
    explicit ThyxfForm(db::DataModule& dm) : ThyxfForm(dm, sales::Direction::Sale) {}

    void setDialogs(TsrmmForm* password, TxgxfForm* line, TxjjzForm* cash, TlhjzForm* mixed);

    // The panel's button after its gate: refused without a member ("请首先选择会员！"), the
    // member's password asked when there is one, then the window shown. True when the
    // basket was checked out (the caller reloads the panel).
    bool openFor(const std::optional<members::Member>& member);
    // Fills the window for the member, the basket emptied (no password asked).
    void prepare(const sales::SaleMember& member);

    sales::Direction direction() const { return m_direction; }
    bool saved() const { return m_saved; }
    core::Money total() const { return m_total; }
    // The payment mode the radio buttons select.
    sales::PayMode payMode() const;

    void BitBtn1Click(); // 查询: the goods picker
    void BitBtn2Click(); // 修改 (also a double click on the basket)
    void BitBtn3Click(); // 删除
    void BitBtn4Click(); // 收费确定 / 退费确定
    void BitBtn5Click(); // 关闭返回
    void BitBtn6Click(); // picker 确定 (also a double click on the goods)
    void BitBtn7Click(); // picker 取消 (Escape)
    void CurrencyEdit1Change(); // the total changed: the points line
    void done(int r) override;  // closing closes the basket and the goods list

    QLabel* Label9;  // 会员卡号
    QLabel* Label10; // 会员姓名
    QLabel* Label11; // 会员类型
    QLabel* Label12; // 会员折扣
    QLabel* Label13; // 卡内余额
    QLabel* Label14; // 累计消费
    QLineEdit* Edit1; // 输入商品编号或名称
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    ui::DBGrid* DBGrid1; // the basket
    ui::CurrencyEdit* CurrencyEdit1; // 金额合计
    ui::CurrencyEdit* CurrencyEdit2; // 消费 … 元积一分
    QLabel* Label8;                  // 本次消费共积 n 分
    QRadioButton* RadioButton1;      // 储值卡结帐
    QRadioButton* RadioButton2;      // 现金结帐
    QRadioButton* RadioButton3;      // 信用卡结帐
    QRadioButton* RadioButton4;      // 联合结帐
    QLineEdit* Edit2;                // 备注
    QPushButton* BitBtn4;
    QPushButton* BitBtn5;
    QGroupBox* Panel1;   // the goods picker
    ui::DBGrid* DBGrid2; // the goods
    QLineEdit* Edit3;    // 消费数量
    QPushButton* BitBtn6;
    QPushButton* BitBtn7;

protected:
    ThyxfForm(db::DataModule& dm, sales::Direction d);
    void keyPressEvent(QKeyEvent* e) override;

private:
    void layoutGrids();
    void reloadBasket(int keepRow = -1);
    void showTotal();
    bool pay(sales::Payment* p);
    void showReceipt(const sales::CheckoutDone& done);

    db::DataModule& m_dm;
    sales::Direction m_direction;
    sales::SaleMember m_member;
    core::Money m_total;
    bool m_saved = false;
    TsrmmForm* m_password = nullptr;
    TxgxfForm* m_line = nullptr;
    TxjjzForm* m_cash = nullptr;
    TlhjzForm* m_mixed = nullptr;
};
