/*
 * Keeps the basket of a sale or return in a table, and settles it against a member's card in one
 * transaction. Lines are added, changed and deleted through the basket functions, which store each
 * amount as it is computed; checkout reads them back, checks the payment, and writes balance,
 * journal, totals, stock, consumption and log before it commits. A return runs through the same
 * steps with the signs turned. The receipt is built from the result, and its text goes into the
 * action log, from which reprintReceipt rebuilds it later.
 */
#include "sales/checkout.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/payment.h"
#include "ops/actionlog.h"
#include "reports/rowsource.h"

#include <cmath>

namespace sales {
namespace {

// The left join keeps a member whose card type is not in the type table; the rate is then null and
// readSaleMember takes 1.0. Columns are read by position there, so their order must not change
// alone.
const QString kMember = QStringLiteral(
    "select m.[会员卡号],m.[会员姓名],m.[会员类型],m.[会员密码],m.[卡内余额],m.[消费总额],m.[会员积分],t.[折扣率] "
    "from [会员信息] m left join [会员卡类型] t on t.[类型名称]=m.[会员类型] where m.[会员卡号]=:hykh");
const QString kRate = QStringLiteral("select [消费积分] from [其它设置]");

const QString kClear = QStringLiteral("delete from [临时会员消费]");
// An empty basket has no maximum; coalesce makes it 0, so the first line gets number 1.
const QString kLastNumber = QStringLiteral("select coalesce(max([序号]),0) from [临时会员消费]");
const QString kAppend = QStringLiteral(
    "insert into [临时会员消费] ([序号],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额]) "
    "values(:xh,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje)");
const QString kChange = QStringLiteral(
    "update [临时会员消费] set [单价]=:dj,[数量]=:sl,[折扣率]=:zkl,[总金额]=:zje where [序号]=:xh");
const QString kDelete = QStringLiteral("delete from [临时会员消费] where [序号]=:xh");
const QString kRenumber = QStringLiteral(
    "update [临时会员消费] set [序号]=(select count(*) from [临时会员消费] b where b.[序号]<=[临时会员消费].[序号])");
// basketLines reads these columns by position.
const QString kLines = QStringLiteral(
    "select [序号],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额] from [临时会员消费] order by [序号]");

const QString kTotals = QStringLiteral("select [会员姓名],[卡内余额],[消费总额],[会员积分] from [会员信息] where [会员卡号]=:hykh");
// The counters move by what this checkout adds or takes, on the row as it stands when
// the statement runs, so a payment another desk saved meanwhile is never written over.
// A sale's stored-value part is taken only while the balance covers it.
const QString kTakeBalance = QStringLiteral(
    "update [会员信息] set [卡内余额]=round(coalesce([卡内余额],0)-:je,2) "
    "where [会员卡号]=:hykh and coalesce([卡内余额],0)>=:je");
// There is no condition on the balance here, so no changed row means that the card itself was not
// found.
const QString kRefundBalance = QStringLiteral(
    "update [会员信息] set [卡内余额]=round(coalesce([卡内余额],0)+:je,2) where [会员卡号]=:hykh");
const QString kJournal = QStringLiteral(
    "insert into [金额记录] ([会员卡号],[会员姓名],[储值卡],[现金],[信用卡],[日期],[操作员]) "
    "values(:hykh,:hyxm,:czk,:xj,:xyk,:rq,:czy)");
const QString kAddTotals = QStringLiteral(
    "update [会员信息] set [消费总额]=round(coalesce([消费总额],0)+:xfze,2),[会员积分]=coalesce([会员积分],0)+:hyjf "
    "where [会员卡号]=:hykh");
// Stock moves for stock-counted goods only; the rows changed say whether it moved (goods
// no longer in the catalogue move nothing).
const QString kMoveStock = QStringLiteral(
    "update [商品信息] set [数量]=coalesce([数量],0)+:sl,[销售总数]=coalesce([销售总数],0)-:sl "
    "where [商品编号]=:spbh and [是否计库存]<>0");
const QString kMovement = QStringLiteral(
    "insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
    "[操作员]) values(:rq,:ztsm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy)");
const QString kConsumption = QStringLiteral(
    "insert into [会员消费] ([消费日期],[会员卡号],[会员姓名],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],"
    "[总金额],[操作员],[付款方式],[备注]) values(:xfrq,:hykh,:hyxm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy,:fkfs,:bz)");

QVariant money(core::Money m) { return QVariant::fromValue(m); }
// Points are rounded to the nearest whole number; a null value counts as 0.
long long wholePoints(const QVariant& v) { return std::llround(v.toDouble()); }

// A member's figures at one moment. checkout takes them before and after its updates and logs the
// difference.
struct Totals {
    QString name;
    core::Money balance, spending;
    long long points = 0;
};

// A missing card throws here, which stops checkout before its first write.
Totals readTotals(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kTotals);
    st.bind(QStringLiteral("hykh"), card);
    if (!st.next()) throw core::Error(QStringLiteral("会员卡号不存在！"));
    return {st.value(0).toString(), core::Money::fromYuan(st.value(1).toDouble()),
            core::Money::fromYuan(st.value(2).toDouble()), wholePoints(st.value(3))};
}

QString overdraftText(PayMode m) {
    return m == PayMode::Mixed ? QStringLiteral("储值卡内余额不足，请重新输入！")
                               : QStringLiteral("卡内余额不足，请选用其它方式结帐！");
}

// The payment as it may be taken: parts that add up to the total, none below zero, the
// stored-value part within the balance; a return pays back to the card or in cash only.
void checkPayment(Direction d, const Payment& p, core::Money total, core::Money balance) {
    // Only the mode matters for a return: the amounts in p are not looked at, because checkout
    // builds the refund from the basket total.
    if (d == Direction::Return) {
        if (p.mode != PayMode::StoredValue && p.mode != PayMode::Cash)
            throw core::Error(QStringLiteral("退货只能退回储值卡或现金！"));
        return;
    }
    // Without this test, a total of 100 could be met by 150 from the card and -50 in cash, which
    // add up correctly.
    if (p.storedValue < core::Money() || p.cash < core::Money() || p.credit < core::Money())
        throw core::Error(QStringLiteral("付款金额不能为负数，请重新输入！"));
    if (p.storedValue + p.cash + p.credit != total)
        throw core::Error(QStringLiteral("付款金额不等于应付金额，请重新输入！"));
    // This compares with the balance read at the start of the checkout; kTakeBalance repeats the
    // test in the statement that takes the money.
    if (p.storedValue > balance) throw core::Error(overdraftText(p.mode));
}

// The stored-value part off the balance (a sale, refused when the balance no longer
// covers it) or back onto it (a return).
void moveBalance(db::DataModule& dm, Direction d, const QString& card, const Payment& p) {
    // A return arrives with a negative stored-value part, so it is negated into the amount to add.
    // A refund of 30 comes in as -30, is bound as 30, and lifts a balance of 50 to 80.
    const QVariantMap params{{QStringLiteral("je"), money(d == Direction::Sale ? p.storedValue : -p.storedValue)},
                             {QStringLiteral("hykh"), card}};
    if (d == Direction::Sale) {
        // No changed row means the balance in the table does not cover the amount now, even if
        // checkPayment found it sufficient.
        if (dm.run(kTakeBalance, params) == 0) throw core::Error(overdraftText(p.mode));
    } else if (dm.run(kRefundBalance, params) == 0) {
        throw core::Error(QStringLiteral("会员卡号不存在！"));
    }
}

// Fifteen significant digits hide float noise: 0.1 + 0.2 prints as 0.3, and 2.0 as 2.
QString quantityText(double q) { return QString::number(q, 'g', 15); }

// A line's amount, refused when it is beyond any amount the desk takes.
core::Money checkedLineAmount(core::Money price, double quantity, double rate) {
    // The range is tested before the amount is computed, so the callers, which both compute first
    // and write second, store nothing for a refused line.
    if (!core::Money::lineFits(price, quantity, rate))
        throw core::Error(QStringLiteral("商品金额过大，请检查单价、数量和折扣率！"));
    return core::Money::lineAmount(price, quantity, rate);
}

} // namespace

QString payModeText(PayMode m) {
    switch (m) {
    case PayMode::StoredValue: return QStringLiteral("储值卡结帐");
    case PayMode::Cash: return QStringLiteral("现金结帐");
    case PayMode::CreditCard: return QStringLiteral("信用卡结帐");
    case PayMode::Mixed: return QStringLiteral("联合结帐");
    }
    return {};
}

std::optional<SaleMember> readSaleMember(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kMember);
    st.bind(QStringLiteral("hykh"), card);
    // An unknown card is an ordinary answer here, unlike in readTotals, where it throws.
    if (!st.next()) return std::nullopt;
    SaleMember m;
    m.card = st.value(0).toString();
    m.name = st.value(1).toString();
    m.type = st.value(2).toString();
    m.passwordHash = st.value(3).toString();
    m.balance = core::Money::fromYuan(st.value(4).toDouble());
    m.spending = core::Money::fromYuan(st.value(5).toDouble());
    m.points = wholePoints(st.value(6));
    // With no rate for the card type, the member pays the full price.
    m.discount = st.value(7).isNull() ? 1.0 : st.value(7).toDouble();
    return m;
}

double shownDiscount(double rate) { return core::roundHalfEven(rate, 2); }
// Two decimals are printed even when they are zeros: a rate of 0.8 reads "0.80".
QString discountText(double rate) { return QString::number(shownDiscount(rate), 'f', 2); }

core::Money pointsRate(db::DataModule& dm) {
    return core::Money::fromYuan(db::scalar(dm.mainADOC, kRate).toDouble());
}

// The rate is the amount of money that earns one point, and a part of a point is dropped: 99.99 at
// a rate of 10.00 is 9999 / 1000 = 9 points. A rate of zero or less gives no points, which also
// keeps the division from a zero divisor.
long long pointsFor(core::Money amount, core::Money rate) {
    if (rate.cents() <= 0) return 0;
    return amount.cents() / rate.cents(); // C++ division cuts towards zero
}

std::optional<double> typedNumber(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// checkout leaves the basket rows in place; clearing them takes this separate call.
void emptyBasket(db::DataModule& dm) { dm.run(kClear); }

BasketLine addBasketLine(db::DataModule& dm, const GoodsChoice& goods, double quantity, double rate) {
    BasketLine l;
    l.number = static_cast<int>(db::scalar(dm.mainADOC, kLastNumber).toLongLong()) + 1;
    l.code = goods.code;
    l.name = goods.name;
    l.unit = goods.unit;
    l.price = goods.price;
    l.quantity = quantity;
    l.rate = rate;
    l.amount = checkedLineAmount(goods.price, quantity, rate);
    dm.run(kAppend, {{QStringLiteral("xh"), l.number},
                     {QStringLiteral("spbh"), l.code},
                     {QStringLiteral("spmc"), l.name},
                     {QStringLiteral("dw"), l.unit},
                     {QStringLiteral("dj"), money(l.price)},
                     {QStringLiteral("sl"), l.quantity},
                     {QStringLiteral("zkl"), l.rate},
                     {QStringLiteral("zje"), money(l.amount)}});
    return l;
}

// The amount is worked out again from the new price, quantity and rate, stored with them, and
// returned to the caller. The line keeps its number, code, name and unit.
core::Money changeBasketLine(db::DataModule& dm, int number, core::Money price, double quantity, double rate) {
    const core::Money amount = checkedLineAmount(price, quantity, rate);
    dm.run(kChange, {{QStringLiteral("xh"), number},
                     {QStringLiteral("dj"), money(price)},
                     {QStringLiteral("sl"), quantity},
                     {QStringLiteral("zkl"), rate},
                     {QStringLiteral("zje"), money(amount)}});
    return amount;
}

// The deletion and the renumbering are committed together, so no gap in the numbers is committed
// between them. Line numbers a caller read earlier may no longer fit afterwards.
void deleteBasketLine(db::DataModule& dm, int number) {
    db::Transaction tx(dm.mainADOC);
    dm.run(kDelete, {{QStringLiteral("xh"), number}});
    dm.run(kRenumber);
    tx.commit();
}

std::vector<BasketLine> basketLines(db::DataModule& dm) {
    std::vector<BasketLine> out;
    db::Statement st(dm.mainADOC, kLines);
    while (st.next()) {
        BasketLine l;
        l.number = static_cast<int>(st.value(0).toLongLong());
        l.code = st.value(1).toString();
        l.name = st.value(2).toString();
        l.unit = st.value(3).toString();
        l.price = core::Money::fromYuan(st.value(4).toDouble());
        l.quantity = st.value(5).toDouble();
        // A line stored without a rate counts as undiscounted. Its amount is read as stored and
        // not computed from this value.
        l.rate = st.value(6).isNull() ? 1.0 : st.value(6).toDouble();
        l.amount = core::Money::fromYuan(st.value(7).toDouble());
        out.push_back(l);
    }
    return out;
}

// Adds the stored line amounts, so the total agrees with the lines as shown; an empty list gives
// zero.
core::Money basketTotal(const std::vector<BasketLine>& lines) {
    core::Money t;
    for (const BasketLine& l : lines) t += l.amount;
    return t;
}

// An empty text means the total is acceptable, zero included. Only the sum is judged: lines of 50
// and -20 pass with 30.
QString totalProblem(Direction d, core::Money total) {
    if (total >= core::Money()) return {};
    return d == Direction::Sale ? QStringLiteral("消费金额合计不能为负数，请检查消费商品！")
                                : QStringLiteral("退货金额合计不能为负数，请检查退货商品！");
}

// Puts the whole total into the one part that the mode names. Mixed names none, so all three parts
// stay zero and the caller has to fill them in.
Payment wholePayment(PayMode mode, core::Money total) {
    Payment p;
    p.mode = mode;
    if (mode == PayMode::StoredValue) p.storedValue = total;
    if (mode == PayMode::Cash) p.cash = total;
    if (mode == PayMode::CreditCard) p.credit = total;
    return p;
}

// Settles the stored basket and returns the figures for the receipt. Bad input and uncovered
// balances are thrown as core::Error, and the single commit comes after the last write, so a throw
// on the way leaves before anything has been committed.
CheckoutDone checkout(db::DataModule& dm, Direction d, const QString& card, const Payment& payment,
                      const QString& remark, const QString& operatorName, const QDateTime& now) {
    const bool sale = d == Direction::Sale;
    // Opened before the basket and the member are read, so that the checks and the writes belong
    // to the same transaction.
    db::Transaction tx(dm.mainADOC);
    CheckoutDone done;
    done.direction = d;
    done.lines = basketLines(dm);
    if (done.lines.empty()) throw core::Error(QStringLiteral("请选择要消费的商品！"));
    done.total = basketTotal(done.lines);
    if (const QString problem = totalProblem(d, done.total); !problem.isEmpty()) throw core::Error(problem);
    done.card = card;
    const Totals before = readTotals(dm, card);
    done.name = before.name;
    checkPayment(d, payment, done.total, before.balance);

    // The payment: a sale takes the parts, a return pays the whole back into one.
    Payment journalled = payment;
    // The refund replaces the parts the caller passed: a cash return of 80 is journalled as cash
    // -80 with the other parts zero.
    if (!sale) journalled = wholePayment(payment.mode, -done.total);
    done.payment = journalled;
    // A mixed payment without a stored-value part leaves the balance alone. Cash and credit card
    // payments do not touch it either.
    const bool touchesBalance = payment.mode == PayMode::StoredValue || journalled.storedValue != core::Money();
    // The balance moves at one of two places: before the journal row for a pure stored-value
    // payment, after it for a mixed one. The two conditions exclude each other, so the amount is
    // taken once.
    if (touchesBalance && payment.mode != PayMode::Mixed) moveBalance(dm, d, card, journalled);
    dm.run(kJournal, {{QStringLiteral("hykh"), card},
                      {QStringLiteral("hyxm"), before.name},
                      {QStringLiteral("czk"), money(journalled.storedValue)},
                      {QStringLiteral("xj"), money(journalled.cash)},
                      {QStringLiteral("xyk"), money(journalled.credit)},
                      {QStringLiteral("rq"), now},
                      {QStringLiteral("czy"), operatorName}});
    if (touchesBalance && payment.mode == PayMode::Mixed) moveBalance(dm, d, card, journalled);

    // Spending and points; then the figures of the receipt and the panel, from the row
    // as this transaction has left it.
    const core::Money signedTotal = sale ? done.total : -done.total;
    // Points are worked out from the positive total and given their sign afterwards. A sale of 95
    // at a rate of 10 adds 9 points, and a return of 95 at the same rate takes 9 away.
    done.points = pointsFor(done.total, pointsRate(dm));
    dm.run(kAddTotals, {{QStringLiteral("xfze"), money(signedTotal)},
                        {QStringLiteral("hyjf"), sale ? done.points : -done.points},
                        {QStringLiteral("hykh"), card}});
    // Read after the balance and the totals have been updated; reading earlier would put old
    // figures on the receipt and in the log.
    const Totals after = readTotals(dm, card);
    done.balance = after.balance;
    done.spending = after.spending;
    done.memberPoints = after.points;

    // Each line: stock and movement for stock-counted goods, then the consumption row.
    const QString kind = sale ? QStringLiteral("商品销售") : QStringLiteral("商品退货");
    const QString mode = payModeText(payment.mode);
    for (const BasketLine& l : done.lines) {
        // The sign is that of the stock: selling 3 binds -3, which turns a stock of 10 into 7 and,
        // as the statement subtracts it from the sold count, 20 sold into 23. A return does the
        // reverse.
        const double moved = sale ? -l.quantity : l.quantity;
        // No changed row means that the goods are not stock-counted or not in the catalogue. The
        // movement row is then left out, but the consumption row below is still written.
        if (dm.run(kMoveStock, {{QStringLiteral("sl"), moved}, {QStringLiteral("spbh"), l.code}}) != 0) {
            dm.run(kMovement, {{QStringLiteral("rq"), now.date()},
                               {QStringLiteral("ztsm"), kind},
                               {QStringLiteral("spbh"), l.code},
                               {QStringLiteral("spmc"), l.name},
                               {QStringLiteral("dw"), l.unit},
                               {QStringLiteral("dj"), money(l.price)},
                               {QStringLiteral("sl"), moved},
                               {QStringLiteral("zkl"), l.rate},
                               {QStringLiteral("zje"), money(sale ? -l.amount : l.amount)},
                               {QStringLiteral("czy"), operatorName}});
        }
        // Here the sign is that of the member's spending, opposite to the movement row. A sale of
        // 2 for 30.00 is written as 2 and 30.00 here, and as -2 and -30.00 there.
        dm.run(kConsumption, {{QStringLiteral("xfrq"), now},
                              {QStringLiteral("hykh"), card},
                              {QStringLiteral("hyxm"), before.name},
                              {QStringLiteral("spbh"), l.code},
                              {QStringLiteral("spmc"), l.name},
                              {QStringLiteral("dw"), l.unit},
                              {QStringLiteral("dj"), money(l.price)},
                              {QStringLiteral("sl"), sale ? l.quantity : -l.quantity},
                              {QStringLiteral("zkl"), l.rate},
                              {QStringLiteral("zje"), money(sale ? l.amount : -l.amount)},
                              {QStringLiteral("czy"), operatorName},
                              {QStringLiteral("fkfs"), mode},
                              {QStringLiteral("bz"), remark.trimmed()}});
    }

    QStringList items;
    for (const BasketLine& l : done.lines) items << l.name + QLatin1Char('x') + quantityText(l.quantity);
    QStringList summary{(sale ? QStringLiteral("消费 ") : QStringLiteral("退货 ")) + items.join(QStringLiteral("，")),
                        mode};
    // The balance and the points are mentioned only when they changed, whereas the spending is
    // logged for every checkout.
    if (done.balance != before.balance)
        summary << ops::changed(QStringLiteral("卡内余额"), before.balance.text(), done.balance.text());
    summary << ops::changed(QStringLiteral("消费总额"), before.spending.text(), done.spending.text());
    if (done.memberPoints != before.points)
        summary << ops::changed(QStringLiteral("会员积分"), QString::number(before.points),
                                QString::number(done.memberPoints));
    // Built after the new balance has been put into done, because the receipt prints it.
    const Receipt r = receiptFor(dm, done, operatorName, now);
    QStringList receiptLines;
    // Name, quantity and amount joined by tabs are the form reprintReceipt takes apart again: it
    // knows an item by its three cells. A change here must be matched there, and texts already in
    // the log keep the old form.
    for (const BasketLine& l : done.lines)
        receiptLines << QStringList{l.name, QString::number(l.quantity, 'g', 15), l.amount.text()}.join(QLatin1Char('\t'));
    ops::logAction(dm, {sale ? QStringLiteral("增加消费") : QStringLiteral("会员退货"), card,
                        summary.join(QStringLiteral("；")), signedTotal,
                        members::receiptLogText(r.labels) + QLatin1Char('\n') + ops::receiptText(receiptLines),
                        operatorName, now});
    // The log row with the receipt text is part of the same commit, so a completed checkout has
    // its text for a reprint.
    tx.commit();
    return done;
}

// Rebuilds a receipt from the text logged at the checkout, not from the current tables, so it
// shows the balance and the club's details as they were then.
std::optional<Receipt> reprintReceipt(db::DataModule& dm, const QString& card, const QDateTime& when,
                                      const QString& operatorName, const QDateTime& now) {
    const QString kept = ops::storedReceipt(dm, {QStringLiteral("增加消费"), QStringLiteral("会员退货")}, card, when);
    // With no text kept for this card and time there is nothing to print, and no reprint is
    // logged.
    if (kept.isEmpty()) return std::nullopt;
    // The kept text: the labels ("QRLabelN=…"), then one line per item (name, quantity,
    // amount, tab-separated).
    QStringList labelLines;
    // The field names are the same as in receiptFor, so one receipt layout can serve both kinds of
    // row.
    auto rows = std::make_shared<reports::TableRows>(
        QStringList{QStringLiteral("商品名称"), QStringLiteral("数量"), QStringLiteral("总金额")});
    Receipt r;
    for (const QString& line : ops::receiptLines(kept)) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        // A line with exactly three tab-separated cells is an item; any other line goes to the
        // labels. Quantity and amount are turned back into numbers, as receiptFor supplies them.
        if (cells.size() == 3) {
            core::Money amount;
            core::Money::parse(cells[2], &amount);
            rows->add({cells[0], cells[1].toDouble(), amount.yuan()});
            ++r.lineCount;
        } else {
            labelLines << line;
        }
    }
    r.labels = members::receiptFromLog(ops::receiptText(labelLines));
    // The mark is added to the end of the first label, which receiptFor fills with the club's
    // name. Without such a label, value gives an empty text and the mark stands alone.
    r.labels.insert(QStringLiteral("QRLabel1"), r.labels.value(QStringLiteral("QRLabel1")) + ops::kReprintMark);
    r.rows = rows;
    // The reprint's one write, its log row: a single statement, written whole or not at all.
    ops::logAction(dm, {QStringLiteral("补打小票"), card, QStringLiteral("补打结帐单 ") + core::dateTimeText(when), {},
                        {}, operatorName, now});
    return r;
}

// Used by checkout for the text it logs. The balance is taken from done, while the club's details
// are read at the time of the call; a sale and a return differ in the words after the operator's
// name.
Receipt receiptFor(db::DataModule& dm, const CheckoutDone& done, const QString& operatorName, const QDateTime& now) {
    const members::ClubInfo club = members::readClubInfo(dm);
    Receipt r;
    r.labels = {{QStringLiteral("QRLabel1"), club.name},
                {QStringLiteral("QRLabel4"), now.toString(QStringLiteral("yyyy-MM-dd hh:mm"))},
                {QStringLiteral("QRLabel5"), operatorName + (done.direction == Direction::Sale
                                                                 ? QStringLiteral("（收费单）")
                                                                 : QStringLiteral("（退费单）"))},
                {QStringLiteral("QRLabel7"), done.name + QLatin1Char('/') + done.card},
                {QStringLiteral("QRLabel12"), done.balance.labelText()},
                {QStringLiteral("QRLabel13"), club.phone},
                {QStringLiteral("QRLabel17"), club.address}};
    // The rows are held by a shared pointer, so they stay alive for as long as a copy of the
    // receipt still refers to them.
    auto rows = std::make_shared<reports::TableRows>(QStringList{QStringLiteral("商品名称"), QStringLiteral("数量"),
                                                                 QStringLiteral("总金额")});
    // The values follow the order of the field names above, since TableRows matches them by
    // position. The amount goes in as a plain number in yuan, not as a Money object.
    for (const BasketLine& l : done.lines) rows->add({l.name, l.quantity, l.amount.yuan()});
    r.rows = rows;
    r.lineCount = static_cast<int>(done.lines.size());
    return r;
}

} // namespace sales
