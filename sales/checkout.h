#pragma once
// Goods sold to and returned by a member at the desk: the basket (临时会员消费), the
// checkout of a sale and of a return, and the receipt (结帐单). A checkout is one
// transaction: the payment, the member's totals, stock and movements of stock-counted
// goods, one consumption row per line and the log row commit or roll back together.
// Balance, spending and points are computed from the member's row as the transaction
// reads it, never from what a window showed when it opened.
#include "core/money.h"
#include "reports/reportlayout.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace db {
class DataModule;
}
namespace reports {
class RowSource;
}

namespace sales {

enum class PayMode { StoredValue, Cash, CreditCard, Mixed };
// The stored 付款方式: "储值卡结帐", "现金结帐", "信用卡结帐", "联合结帐".
QString payModeText(PayMode m);

// The member as the consumption and returns windows need it, read from 会员信息.
struct SaleMember {
    QString card;
    QString name;
    QString type;
    QString passwordHash; // 会员密码; empty: no password
    core::Money balance;  // 卡内余额
    core::Money spending; // 消费总额
    long long points = 0; // 会员积分
    double discount = 1;  // the card type's 折扣率; 1 when the type is gone
};
std::optional<SaleMember> readSaleMember(db::DataModule& dm, const QString& card);

// The discount as the window shows it and puts on each line: rounded to two decimals.
double shownDiscount(double rate);
QString discountText(double rate); // "0.80"

// 其它设置.消费积分: money per point; 0 means no points.
core::Money pointsRate(db::DataModule& dm);
// Whole points for an amount: the amount divided by the rate, cut towards zero (a return
// of 50 at rate 10 is −5); 0 when the rate is not above 0.
long long pointsFor(core::Money amount, core::Money rate);

// One basket line.
struct BasketLine {
    int number = 0; // 序号 1…n
    QString code, name, unit;
    core::Money price;
    double quantity = 0;
    double rate = 1;
    core::Money amount; // price x quantity x rate, half to even to the cent
};

// The goods an operator can put in the basket (the picker's row).
struct GoodsChoice {
    QString code, name, unit;
    core::Money price; // 预售单价
};

// Quantities and rates as typed: an empty box counts as 0; nullopt when not a number.
std::optional<double> typedNumber(const QString& text);

void emptyBasket(db::DataModule& dm);
// Appends a line numbered after the last; returns it with its amount.
BasketLine addBasketLine(db::DataModule& dm, const GoodsChoice& goods, double quantity, double rate);
// New price, quantity and rate of line `number`; returns the line's new amount.
core::Money changeBasketLine(db::DataModule& dm, int number, core::Money price, double quantity, double rate);
// Deletes line `number`; the rest are numbered 1, 2, … in their order.
void deleteBasketLine(db::DataModule& dm, int number);
std::vector<BasketLine> basketLines(db::DataModule& dm);
// The sum of the lines' amounts, in cents.
core::Money basketTotal(const std::vector<BasketLine>& lines);

enum class Direction { Sale, Return };

// A basket may hold negative lines, but never add up to less than nothing: the refusal
// ("消费金额合计不能为负数，请检查消费商品！", or its words for a return); empty when the
// total is 0 or more.
QString totalProblem(Direction d, core::Money total);

// The three parts of a payment.
struct Payment {
    PayMode mode = PayMode::Cash;
    core::Money storedValue, cash, credit;
};
// The whole amount in the one part of a single mode (Mixed: all zero, the caller fills).
Payment wholePayment(PayMode mode, core::Money total);

struct CheckoutDone {
    Direction direction = Direction::Sale;
    std::vector<BasketLine> lines; // the basket as checked out
    core::Money total;
    Payment payment;
    long long points = 0;     // earned (a sale) or taken back (a return)
    core::Money balance;      // the member's balance after it
    long long memberPoints = 0;
    core::Money spending;
    QString card, name;
};

// Checks out the basket for the member: a sale with its payment (parts adding up to the
// total; the stored-value part within the balance), or a return paid back to the card
// (StoredValue) or in cash (Cash). Throws core::Error, nothing written, for an empty
// basket ("请选择要消费的商品！"), a negative total, a missing member, a payment that does
// not fit or an engine failure.
CheckoutDone checkout(db::DataModule& dm, Direction d, const QString& card, const Payment& payment,
                      const QString& remark, const QString& operatorName, const QDateTime& now);

// The receipt: its labels and its rows (name, quantity and amount of each line).
struct Receipt {
    reports::Labels labels;
    std::shared_ptr<reports::RowSource> rows;
    int lineCount = 0;
};
Receipt receiptFor(db::DataModule& dm, const CheckoutDone& done, const QString& operatorName, const QDateTime& now);

// A sale's or return's receipt printed again from what was kept when it was checked out
// (the 消费日期 of its lines is the moment of the checkout), the club's name marked
// "（补打）". One log row says who printed it again. nullopt, nothing written, when no
// receipt was kept.
std::optional<Receipt> reprintReceipt(db::DataModule& dm, const QString& card, const QDateTime& when,
                                      const QString& operatorName, const QDateTime& now);

} // namespace sales
