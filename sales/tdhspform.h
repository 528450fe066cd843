#pragma once
// 兑换商品: exchangeable goods (and membership days) put into a basket for the panel's
// member and saved at once: the points come off the member, stock-counted goods leave
// the stock, membership days move the expiry. The panel's 删除商品 deletes one saved
// exchange and gives back what it took.
#include "sales/exchange.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class TjfdhhjForm;
class TzjdhspForm;

namespace db {
class DataModule;
class Dataset;
}
namespace members {
struct Member;
}
namespace ui {
class DBGrid;
}

class TdhspForm : public QDialog {
public:
    explicit TdhspForm(db::DataModule& dm);
    void setDialogs(TzjdhspForm* line, TjfdhhjForm* membership);

    // The panel's 增加商品 after its gate: refused without a member, else the window shown.
    // True when an exchange was saved (the caller reloads the panel).
    bool openFor(const std::optional<members::Member>& member);
    void prepare(const members::Member& member);

    // The panel's 删除商品: the selected row of the exchanges tab, after the question.
    // True when it was deleted.
    static bool deleteSelected(db::DataModule& dm, db::Dataset& exchanges);

    bool saved() const { return m_saved; }

    void Edit1Change();  // filter the goods
    void BitBtn1Click(); // 增加 (also a double click on the goods)
    void BitBtn2Click(); // 删除
    void BitBtn3Click(); // 保存
    void BitBtn4Click(); // 退出
    void done(int r) override; // FormClose: the filter removed, both lists closed

    QLabel* Label5; // 会员卡号
    QLabel* Label6; // 会员姓名
    QLabel* Label7; // 会员积分
    QLabel* Label8; // 会员类型
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    ui::DBGrid* DBGrid1; // exchangeable goods
    ui::DBGrid* DBGrid2; // the basket
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;

private:
    void layoutGrids();
    void reloadBasket(int keepRow = -1);

    db::DataModule& m_dm;
    TzjdhspForm* m_line = nullptr;
    TjfdhhjForm* m_membership = nullptr;
    QString m_card;
    long long m_points = 0;
    QDate m_opened, m_expiry;
    bool m_saved = false;
};
