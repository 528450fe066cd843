/*
 * Keeps the lines of a purchase or return in 选择商品 and books them into the stock. Lines are added,
 * changed and removed by their 序号, which has to stay free of gaps because the next number is
 * derived from the row count. Confirming reads the lines in that order and, in one transaction,
 * writes a movement and a stock change for each, then one log entry for the lot. Price times
 * quantity is checked both for the dialog, as a returned text, and before a line is written, as a
 * thrown core::Error.
 */
#include "goods/purchasing.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"
#include "goods/goodsitems.h"

namespace goods {
namespace {

// goodsFacts reads these by position: cost, stock, remark.
const QString kFacts = QStringLiteral("select [预设进价],[数量],[备注] from [商品信息] where [商品编号]=:spbh");
const QString kClear = QStringLiteral("delete from [选择商品]");
const QString kCount = QStringLiteral("select count(*) from [选择商品]");
const QString kAppend = QStringLiteral(
    "insert into [选择商品] ([序号],[商品编号],[商品名称],[单位],[单价],[数量],[总金额]) "
    "values(:xh,:spbh,:spmc,:dw,:dj,:sl,:zje)");
const QString kChange =
    QStringLiteral("update [选择商品] set [单价]=:dj,[数量]=:sl,[总金额]=:zje where [序号]=:xh");
const QString kDelete = QStringLiteral("delete from [选择商品] where [序号]=:xh");
// Lines are numbered 1…n in the order they were entered (a new line takes n+1, a removal
// renumbers), so 序号 is that order.
const QString kRenumber = QStringLiteral(
    "update [选择商品] set [序号]=(select count(*) from [选择商品] s where s.[序号]<=[选择商品].[序号])");
// The column order matches the fields of Line, which confirmLines fills by position.
const QString kLines = QStringLiteral(
    "select [商品编号],[商品名称],[单位],[单价],[数量],[总金额] from [选择商品] order by [序号]");
const QString kMovement = QStringLiteral(
    "insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
    "[操作员]) values(:rq,:ztsm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy)");
// The current stock plus the moved quantity; an item without a row moves nothing.
const QString kMoveStock =
    QStringLiteral("update [商品信息] set [数量]=coalesce([数量],0)+:sl where [商品编号]=:spbh");

// Shared by lineProblem and requireFits, so the dialog and the write refuse with the same words.
const QString kTooLarge = QStringLiteral("商品金额过大，请检查价格和数量！");

void requireFits(core::Money price, double quantity) {
    if (!core::Money::lineFits(price, quantity, 1.0)) throw core::Error(kTooLarge);
}

} // namespace

QString movementKind(Direction d) {
    return QString::fromUtf8(d == Direction::Purchase ? kPurchase : kPurchaseReturn);
}

// The last argument is the discount rate, fixed at 1: 2.50 x 3 gives 7.50.
core::Money lineTotal(core::Money price, double quantity) { return core::Money::lineAmount(price, quantity, 1.0); }

// Keeps "nothing typed yet" apart from "not a number": a blank gives 0.0, "abc" gives nullopt.
std::optional<double> quantityOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString quantityProblem(const QString& text, Direction d) {
    const QString what = d == Direction::Purchase ? QStringLiteral("进货") : QStringLiteral("退货");
    // Tested before parsing because quantityOf turns a blank into 0, which would then be reported
    // as a zero quantity instead of a missing one.
    if (text.trimmed().isEmpty()) return what + QStringLiteral("数量不能为空！");
    const std::optional<double> q = quantityOf(text);
    if (!q) return QStringLiteral("“%1”不是有效的数字！").arg(text.trimmed());
    if (*q == 0) return what + QStringLiteral("数量不能为零！");
    return {};
}

QString lineProblem(const QString& quantityText, core::Money price, Direction d) {
    const QString problem = quantityProblem(quantityText, d);
    if (!problem.isEmpty()) return problem;
    // Dereferencing is valid here: an empty problem means quantityOf has already parsed this same
    // text to a number.
    return core::Money::lineFits(price, *quantityOf(quantityText), 1.0) ? QString() : kTooLarge;
}

std::optional<GoodsFacts> goodsFacts(db::DataModule& dm, const QString& code) {
    db::Statement st(dm.mainADOC, kFacts);
    st.bind(QStringLiteral("spbh"), code);
    if (!st.next()) return std::nullopt;
    return GoodsFacts{core::Money::fromYuan(st.value(0).toDouble()), st.value(1).toDouble(), st.value(2).toString()};
}

// The lines are this desk's own scratch list (a TEMP table of the connection); clearing,
// adding and changing a line is one statement each, written whole or not at all.
void clearLines(db::DataModule& dm) { dm.run(kClear); }

// The size check comes before the insert, so a refused line leaves the list as it was. The total
// is stored as the caller passed it, whereas changeLine works it out again.
int addLine(db::DataModule& dm, const Line& line) {
    requireFits(line.price, line.quantity);
    // Count plus one is free only while the lines run 1..n: with three lines the new one becomes
    // 4.
    const int number = static_cast<int>(db::scalar(dm.mainADOC, kCount).toLongLong()) + 1;
    dm.run(kAppend, {{QStringLiteral("xh"), number},
                     {QStringLiteral("spbh"), line.code},
                     {QStringLiteral("spmc"), line.name},
                     {QStringLiteral("dw"), line.unit},
                     {QStringLiteral("dj"), line.price.yuan()},
                     {QStringLiteral("sl"), line.quantity},
                     {QStringLiteral("zje"), line.total.yuan()}});
    return number;
}

void changeLine(db::DataModule& dm, int number, core::Money price, double quantity) {
    requireFits(price, quantity);
    dm.run(kChange, {{QStringLiteral("xh"), number},
                     {QStringLiteral("dj"), price.yuan()},
                     {QStringLiteral("sl"), quantity},
                     {QStringLiteral("zje"), lineTotal(price, quantity).yuan()}});
}

void deleteLine(db::DataModule& dm, int number) {
    db::Transaction tx(dm.mainADOC);
    dm.run(kDelete, {{QStringLiteral("xh"), number}});
    dm.run(kRenumber);
    tx.commit();
}

// The lines stay in 选择商品 after booking; unless clearLines runs in between, a second call books
// them again.
int confirmLines(db::DataModule& dm, Direction d, const QString& operatorName, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    std::vector<Line> lines;
    {
        // All lines are collected first and the statement ends with this block, so no read of the
        // list is still open while the writes below run.
        db::Statement st(dm.mainADOC, kLines);
        while (st.next())
            lines.push_back({st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                             core::Money::fromYuan(st.value(3).toDouble()), st.value(4).toDouble(),
                             core::Money::fromYuan(st.value(5).toDouble())});
    }
    // A return of 3 is written as -3 in the movement and takes a stock of 10 down to 7. The line's
    // amount is not multiplied by this sign.
    const double sign = d == Direction::Purchase ? 1.0 : -1.0;
    for (const Line& l : lines) {
        dm.run(kMovement, {{QStringLiteral("rq"), today},
                           {QStringLiteral("ztsm"), movementKind(d)},
                           {QStringLiteral("spbh"), l.code},
                           {QStringLiteral("spmc"), l.name},
                           {QStringLiteral("dw"), l.unit},
                           {QStringLiteral("dj"), l.price.yuan()},
                           {QStringLiteral("sl"), sign * l.quantity},
                           {QStringLiteral("zkl"), 1.0},
                           {QStringLiteral("zje"), l.total.yuan()},
                           {QStringLiteral("czy"), operatorName}});
        // Applied once per line, so two lines with the same code add up in the stock.
        dm.run(kMoveStock, {{QStringLiteral("sl"), sign * l.quantity}, {QStringLiteral("spbh"), l.code}});
    }
    core::Money total;
    QStringList names;
    for (const Line& l : lines) {
        // Summed without the sign, so the logged total of a return is that of its lines: 7.50 and
        // 12.00 give 19.50.
        total += l.total;
        names << l.name + QLatin1Char('x') + QString::number(l.quantity, 'g', 15);
    }
    // An empty list writes no log entry; the transaction then commits without changes and the
    // result is 0.
    if (!lines.empty())
        ops::logAction(dm, {d == Direction::Purchase ? QStringLiteral("商品进货") : QStringLiteral("商品退货"), {},
                            movementKind(d) + QStringLiteral(" %1 种：").arg(lines.size()) + names.join(QStringLiteral("，")),
                            total, {}, operatorName, {}});
    tx.commit();
    return static_cast<int>(lines.size());
}

// The direction picks the dataset and the code is its only parameter; reopening replaces the
// history of the item shown before.
db::Dataset& openHistory(db::DataModule& dm, Direction d, const QString& code) {
    db::Dataset& ds = d == Direction::Purchase ? dm.ADOQ_jhls : dm.ADOQ_thls;
    return dm.reopen(ds, {{QStringLiteral("spbh"), code}});
}

} // namespace goods
