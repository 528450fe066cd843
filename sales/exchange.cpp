/*
 * Trades a member's points for goods and membership days, and undoes such a trade. Lines collect
 * in a basket table, numbered from 1, until a save turns them into stored exchange rows. A save
 * spends the points first, then walks the lines in order, moving stock, extending the expiry and
 * carrying a running balance from line to line. Deleting a stored row runs the same moves
 * backwards from what that row recorded. Both work inside one transaction whose commit comes last,
 * after the log row, so an error thrown on the way leaves nothing committed.
 */
#include "sales/exchange.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

#include <cmath>

namespace sales {
namespace {

const QString kRatio = QStringLiteral("select [使用积分],[兑换会籍] from [其它设置]");

const QString kClear = QStringLiteral("delete from [临时兑换商品]");
// coalesce turns the null maximum of an empty basket into 0, so the first line gets number 1.
const QString kLastNumber = QStringLiteral("select coalesce(max([序号]),0) from [临时兑换商品]");
const QString kAppend = QStringLiteral(
    "insert into [临时兑换商品] ([序号],[商品编号],[商品名称],[数量],[兑换积分],[备注]) "
    "values(:xh,:spbh,:spmc,:sl,:dhjf,:bz)");
const QString kDelete = QStringLiteral("delete from [临时兑换商品] where [序号]=:xh");
const QString kRenumber = QStringLiteral(
    "update [临时兑换商品] set [序号]=(select count(*) from [临时兑换商品] b where b.[序号]<=[临时兑换商品].[序号])");
const QString kLines = QStringLiteral(
    "select [序号],[商品编号],[商品名称],[数量],[兑换积分],[备注] from [临时兑换商品] order by [序号]");

const QString kMember =
    QStringLiteral("select [会员姓名],[会员积分],[到期日期] from [会员信息] where [会员卡号]=:hykh");
// Stock moves for stock-counted goods only; the rows changed say whether it moved.
const QString kMoveStock = QStringLiteral(
    "update [商品信息] set [数量]=coalesce([数量],0)+:sl where [商品编号]=:spbh and [是否计库存]<>0");
const QString kUnit = QStringLiteral("select [单位] from [商品信息] where [商品编号]=:spbh");
// Price and total are fixed at 0 and the discount rate at 1, since goods paid for with points
// bring in no money; only the quantity carries information.
const QString kMovement = QStringLiteral(
    "insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
    "[操作员]) values(:rq,:ztsm,:spbh,:spmc,:dw,0,:sl,1,0,:czy)");
const QString kInsert = QStringLiteral(
    "insert into [兑换商品] ([会员卡号],[会员姓名],[会员积分],[商品编号],[商品名称],[兑换日期],[数量],[兑换积分],"
    "[备注],[会籍天数]) values(:hykh,:hyxm,:hyjf,:spbh,:spmc,:dhrq,:sl,:dhjf,:bz,:hjts)");
const QString kSetExpiry = QStringLiteral("update [会员信息] set [到期日期]=:dqrq where [会员卡号]=:hykh");
// Points move by what an exchange spends or gives back, on the row as it stands; they
// are spent only while the member has them.
const QString kSpendPoints = QStringLiteral(
    "update [会员信息] set [会员积分]=coalesce([会员积分],0)-:jf "
    "where [会员卡号]=:hykh and coalesce([会员积分],0)>=:jf");
// No balance condition here, unlike spending: zero rows changed can only mean that the card is not
// in the table.
const QString kGiveBackPoints =
    QStringLiteral("update [会员信息] set [会员积分]=coalesce([会员积分],0)+:jf where [会员卡号]=:hykh");
const QString kSaved = QStringLiteral(
    "select [会员卡号],[商品编号],[商品名称],[数量],[兑换积分],[会籍天数] from [兑换商品] where [编号]=:bh");
const QString kDeleteSaved = QStringLiteral("delete from [兑换商品] where [编号]=:bh");

struct MemberPoints {
    QString name;
    long long points = 0;
    // May be invalid; callers test isValid() before adding or subtracting days.
    QDate expiry;
};

MemberPoints readMember(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kMember);
    st.bind(QStringLiteral("hykh"), card);
    if (!st.next()) throw core::Error(QStringLiteral("会员卡号不存在！"));
    return {st.value(0).toString(), std::llround(st.value(1).toDouble()), core::parseDate(st.value(2).toString())};
}

// Moves a stock-counted item's stock by `moved` with its movement row; other goods, and
// goods no longer in the catalogue, move nothing.
void moveStock(db::DataModule& dm, const QString& code, const QString& name, double moved, const QString& kind,
               const QString& operatorName, const QDate& today) {
    // The sign gives the direction: an exchange of 2 passes -2, deleting it passes +2. The
    // movement row below stores the same signed number.
    if (dm.run(kMoveStock, {{QStringLiteral("sl"), moved}, {QStringLiteral("spbh"), code}}) == 0) return;
    const QString unit = db::scalar(dm.mainADOC, kUnit, {{QStringLiteral("spbh"), code}}).toString();
    dm.run(kMovement, {{QStringLiteral("rq"), today},
                       {QStringLiteral("ztsm"), kind},
                       {QStringLiteral("spbh"), code},
                       {QStringLiteral("spmc"), name},
                       {QStringLiteral("dw"), unit},
                       {QStringLiteral("sl"), moved},
                       {QStringLiteral("czy"), operatorName}});
}

// Up to 15 significant digits without trailing zeros, so 2.0 is logged as "2" and 2.5 as "2.5".
QString quantityText(double q) { return QString::number(q, 'g', 15); }

} // namespace

// The name alone decides; the goods code is not looked at. deleteExchange applies this test to the
// stored name too, so after a change of the constant, rows saved under the old name would no
// longer give up their days.
bool isMembershipLine(const QString& name) { return name == QString::fromUtf8(kMembershipItem); }

ExchangeRatio readRatio(db::DataModule& dm) {
    db::Statement st(dm.mainADOC, kRatio);
    // Stays at 0 and 0 when the settings table has no row, which daysFor answers with 0 days.
    ExchangeRatio r;
    if (st.next()) {
        r.points = st.value(0).toLongLong();
        r.days = st.value(1).toLongLong();
    }
    return r;
}

long long daysFor(long long points, const ExchangeRatio& r) {
    if (r.points <= 0) return 0;
    // Multiplying before dividing keeps part steps: 2500 points at 1000 for 30 days give 75000 /
    // 1000 = 75, while dividing first would give 2 x 30 = 60. The remainder is dropped.
    return points * r.days / r.points;
}

QString ratioText(const ExchangeRatio& r) {
    return QStringLiteral("使用%1积分可换%2天会籍").arg(r.points).arg(r.days);
}

QString membershipResultText(long long days, const QDate& expiry) {
    return QStringLiteral("会籍增加%1天，截止日期到%2").arg(days).arg(core::dateText(expiry));
}

long long linePoints(double quantity, long long unitPoints) {
    // The quantity is rounded before the multiplication, so the result is a whole multiple of the
    // unit points: 3 at 200 is 600.
    return std::llround(quantity) * unitPoints; // the quantity box takes digits only
}

// saveExchange leaves the basket rows in place, so emptying the basket is a separate call.
void emptyExchangeBasket(db::DataModule& dm) { dm.run(kClear); }

ExchangeLine addExchangeLine(db::DataModule& dm, const ExchangeLine& line) {
    ExchangeLine l = line;
    // A number set by the caller is overwritten. The returned copy holds the number and the
    // trimmed remark as stored.
    l.number = static_cast<int>(db::scalar(dm.mainADOC, kLastNumber).toLongLong()) + 1;
    l.remark = l.remark.trimmed();
    dm.run(kAppend, {{QStringLiteral("xh"), l.number},
                     {QStringLiteral("spbh"), l.code},
                     {QStringLiteral("spmc"), l.name},
                     {QStringLiteral("sl"), l.quantity},
                     {QStringLiteral("dhjf"), l.points},
                     {QStringLiteral("bz"), l.remark}});
    return l;
}

void deleteExchangeLine(db::DataModule& dm, int number) {
    // Deletion and renumbering commit together, so the basket is never left with a gap. A number
    // that matches no line deletes nothing and the numbering stays as it was.
    db::Transaction tx(dm.mainADOC);
    dm.run(kDelete, {{QStringLiteral("xh"), number}});
    dm.run(kRenumber);
    tx.commit();
}

std::vector<ExchangeLine> exchangeLines(db::DataModule& dm) {
    std::vector<ExchangeLine> out;
    db::Statement st(dm.mainADOC, kLines);
    while (st.next()) {
        ExchangeLine l;
        l.number = static_cast<int>(st.value(0).toLongLong());
        l.code = st.value(1).toString();
        l.name = st.value(2).toString();
        l.quantity = st.value(3).toDouble();
        l.points = std::llround(st.value(4).toDouble());
        l.remark = st.value(5).toString();
        out.push_back(l);
    }
    return out;
}

long long exchangeTotal(const std::vector<ExchangeLine>& lines) {
    long long t = 0;
    for (const ExchangeLine& l : lines) t += l.points;
    return t;
}

ExchangeSaved saveExchange(db::DataModule& dm, const QString& card, const QString& operatorName,
                           const QDate& today) {
    // The basket is read inside the transaction too, so the total spent and the rows written come
    // from the same lines.
    db::Transaction tx(dm.mainADOC);
    const std::vector<ExchangeLine> lines = exchangeLines(dm);
    if (lines.empty()) throw core::Error(QStringLiteral("请选择要兑换的商品！"));
    const long long total = exchangeTotal(lines);
    // Needed before spending: kSpendPoints changes zero rows both for an unknown card and for too
    // few points, and this read tells the two apart.
    readMember(dm, card); // a card nobody has: "会员卡号不存在！"
    // The points are spent first, and only while the member has them; each line then
    // records the balance before it, counted back from the row as this transaction left it.
    if (dm.run(kSpendPoints, {{QStringLiteral("jf"), total}, {QStringLiteral("hykh"), card}}) == 0)
        throw core::Error(QStringLiteral("兑换商品所需积分大于余额积分，不能兑换！"));
    // The row now holds the balance after spending, so adding the total restores the one before.
    // With 1000 points and lines of 100 and 200, the row says 700, `before` becomes 1000, the
    // lines record 1000 and 900, and `running` ends at 700 again.
    MemberPoints before = readMember(dm, card);
    before.points += total;
    const ExchangeRatio ratio = readRatio(dm);
    long long running = before.points;
    QDate expiry = before.expiry;
    QStringList items;
    for (const ExchangeLine& l : lines) {
        moveStock(dm, l.code, l.name, -l.quantity, QStringLiteral("兑换商品"), operatorName, today);
        long long days = 0;
        QString remark = l.remark;
        const bool membership = isMembershipLine(l.name);
        if (membership && expiry.isValid() && ratio.points > 0) {
            days = daysFor(l.points, ratio);
            // `expiry` carries over to the next line, so a second membership line extends the date
            // the first one reached, and its remark shows the combined result.
            expiry = expiry.addDays(days);
            remark = membershipResultText(days, expiry);
        } else if (membership) {
            // Without a valid expiry or a usable ratio no days are added; the row stores 0 days,
            // and deleting it later leaves the expiry alone.
            remark = membershipResultText(0, expiry);
        }
        dm.run(kInsert, {{QStringLiteral("hykh"), card},
                         {QStringLiteral("hyxm"), before.name},
                         {QStringLiteral("hyjf"), running},
                         {QStringLiteral("spbh"), l.code},
                         {QStringLiteral("spmc"), l.name},
                         {QStringLiteral("dhrq"), today},
                         {QStringLiteral("sl"), l.quantity},
                         {QStringLiteral("dhjf"), l.points},
                         {QStringLiteral("bz"), remark},
                         {QStringLiteral("hjts"), days}});
        if (days != 0) dm.run(kSetExpiry, {{QStringLiteral("dqrq"), expiry}, {QStringLiteral("hykh"), card}});
        running -= l.points;
        items << (membership ? l.name + QStringLiteral(" %1天").arg(days) : l.name + QLatin1Char('x') + quantityText(l.quantity));
    }
    QStringList summary{QStringLiteral("兑换 ") + items.join(QStringLiteral("，")),
                        ops::changed(QStringLiteral("会员积分"), QString::number(before.points), QString::number(running))};
    if (expiry != before.expiry)
        summary << ops::changed(QStringLiteral("到期日期"), core::dateText(before.expiry), core::dateText(expiry));
    ops::logAction(dm, {QStringLiteral("增加兑换商品"), card, summary.join(QStringLiteral("；")), {}, {}, operatorName, {}});
    tx.commit();
    return {running, expiry, static_cast<int>(lines.size())};
}

ExchangeDeleted deleteExchange(db::DataModule& dm, long long id, const QString& operatorName, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    QString card, code, name;
    double quantity = 0;
    long long points = 0, days = 0;
    {
        // The values are copied out and the inner scope ends the query before the updates and the
        // deletion of this row begin.
        db::Statement st(dm.mainADOC, kSaved);
        st.bind(QStringLiteral("bh"), id);
        if (!st.next()) throw core::Error(QStringLiteral("该兑换记录已不存在！"));
        card = st.value(0).toString();
        code = st.value(1).toString();
        name = st.value(2).toString();
        quantity = st.value(3).toDouble();
        points = std::llround(st.value(4).toDouble());
        days = st.value(5).toLongLong();
    }
    // The points go back first, so the member is read afterwards with the final balance. From 700
    // with an exchange of 300, the row reads 1000, which goes into `done`; subtracting 300 then
    // gives `before` its 700 for the log.
    if (dm.run(kGiveBackPoints, {{QStringLiteral("jf"), points}, {QStringLiteral("hykh"), card}}) == 0)
        throw core::Error(QStringLiteral("会员卡号不存在！"));
    MemberPoints before = readMember(dm, card);
    ExchangeDeleted done{before.points, before.expiry};
    before.points -= points;
    moveStock(dm, code, name, quantity, QStringLiteral("兑换商品删除"), operatorName, today);
    if (isMembershipLine(name) && before.expiry.isValid() && days != 0) {
        // Subtracts the stored days from the expiry as it is now, so other changes made since the
        // exchange are kept: 2024-08-14 less 75 days is 2024-05-31.
        done.expiry = before.expiry.addDays(-days);
        dm.run(kSetExpiry, {{QStringLiteral("dqrq"), done.expiry}, {QStringLiteral("hykh"), card}});
    }
    dm.run(kDeleteSaved, {{QStringLiteral("bh"), id}});
    QStringList summary{QStringLiteral("删除兑换 ") + name + QLatin1Char('x') + quantityText(quantity),
                        ops::changed(QStringLiteral("会员积分"), QString::number(before.points), QString::number(done.points))};
    if (done.expiry != before.expiry)
        summary << ops::changed(QStringLiteral("到期日期"), core::dateText(before.expiry), core::dateText(done.expiry));
    ops::logAction(dm, {QStringLiteral("删除兑换商品"), card, summary.join(QStringLiteral("；")), {}, {}, operatorName, {}});
    tx.commit();
    return done;
}

} // namespace sales
