/*
 * Turns a goods entry into a row of 商品信息 and reads such rows back. Saving runs in one transaction:
 * when editing, the stored row is looked at first, then the checks run, the number boxes are
 * converted, and only then are the item, any opening movement and a log entry written, with the
 * commit last. Reading fills the same GoodsEntry and also supplies the old values that the log
 * compares against. Failed checks come back as a GoodsProblem, while a vanished row, the system
 * item or text that is no number raises core::Error; both leave before the commit.
 */
#include "goods/goodsitems.h"

#include "core/errors.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "ops/actionlog.h"

namespace goods {
namespace {

const QString kCodeExists = QStringLiteral("select * from [商品信息] where [商品编号]=:spbh");
// 销售总数 starts at a literal 0, while :sl takes the opening stock, a parameter saveGoods adds only
// when inserting.
const QString kInsert = QStringLiteral(
    "insert into [商品信息] ([父结点],[商品类别],[商品编号],[商品名称],[单位],[是否计库存],[预设进价],[预售单价],"
    "[数量],[销售总数],[是否兑换],[兑换积分],[备注]) values(:fjd,:splb,:spbh,:spmc,:dw,:sfjkc,:ysjj,:ysdj,:sl,0,"
    ":sfdh,:dhjf,:bz)");
// There is no :sl here and neither 数量 nor 销售总数 is set, so whatever the stock box holds during an
// edit has no effect.
const QString kUpdate = QStringLiteral(
    "update [商品信息] set [父结点]=:fjd,[商品类别]=:splb,[商品编号]=:spbh,[商品名称]=:spmc,[单位]=:dw,"
    "[是否计库存]=:sfjkc,[预设进价]=:ysjj,[预售单价]=:ysdj,[是否兑换]=:sfdh,[兑换积分]=:dhjf,[备注]=:bz "
    "where [编号]=:bh");
// saveGoods reads these columns by position: 0 is the code, 1 is the name.
const QString kStoredCode = QStringLiteral("select [商品编号],[商品名称] from [商品信息] where [编号]=:bh");
const QString kOpeningStock = QStringLiteral(
    "insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],[总金额],"
    "[操作员]) values(:rq,:ztsm,:spbh,:spmc,:dw,:dj,:sl,:zkl,:zje,:czy)");
const QString kRead = QStringLiteral("select * from [商品信息] where [编号]=:bh");
const QString kName = QStringLiteral("select [商品名称] from [商品信息] where [编号]=:bh");
const QString kDelete = QStringLiteral("delete from [商品信息] where [编号]=:bh");

// The trimmed text must parse as a whole: " 2.5 " gives 2.5 and a blank gives 0, but "2.5kg"
// throws with the text quoted in the message.
double number(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) throw core::Error(QStringLiteral("“%1”不是有效的数字！").arg(t));
    return v;
}

} // namespace

bool isSystemItem(const QString& name) { return name == QString::fromUtf8(kSystemItemName); }

QString systemItemText(bool deleting) {
    return deleting ? QStringLiteral("该商品为系统默认，不能删除！") : QStringLiteral("该商品为系统默认，不能修改！");
}

db::Filter codeOrNameFilter(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    return db::Filter::contains(QStringLiteral("商品编号"), t) || db::Filter::contains(QStringLiteral("商品名称"), t);
}

QString problemText(GoodsProblem p) {
    switch (p) {
    case GoodsProblem::EmptyCategory: return QStringLiteral("商品类别不能为空！");
    case GoodsProblem::EmptyCode: return QStringLiteral("商品编号不能为空！");
    case GoodsProblem::EmptyName: return QStringLiteral("商品名称不能为空！");
    case GoodsProblem::ReservedName: return QStringLiteral("“积分换会籍”是系统默认商品的名称，请输入其它商品名称！");
    case GoodsProblem::CodeExists: return QStringLiteral("该商品编号已存在！");
    case GoodsProblem::None: break;
    }
    return {};
}

// Returns the first failure, so the code lookup runs only when the three texts are filled and the
// name is not reserved. The lookup is left out when editing because the item's own row would be
// found under its code.
GoodsProblem checkGoods(db::DataModule& dm, const GoodsEntry& e, bool adding) {
    if (e.category.trimmed().isEmpty()) return GoodsProblem::EmptyCategory;
    if (e.code.trimmed().isEmpty()) return GoodsProblem::EmptyCode;
    if (e.name.trimmed().isEmpty()) return GoodsProblem::EmptyName;
    // Compared after trimming because the trimmed name is what gets stored; spaces around the
    // reserved name do not get it through.
    if (isSystemItem(e.name.trimmed())) return GoodsProblem::ReservedName;
    if (adding) {
        db::Statement st(dm.mainADOC, kCodeExists);
        st.bind(QStringLiteral("spbh"), e.code.trimmed());
        if (st.next()) return GoodsProblem::CodeExists;
    }
    return GoodsProblem::None;
}

double stockValue(const GoodsEntry& e) { return number(e.stock); }

long long pointsValue(const GoodsEntry& e) {
    const QString t = e.points.trimmed();
    if (t.isEmpty()) return 0;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    if (!ok) throw core::Error(QStringLiteral("“%1”不是有效的整数！").arg(t));
    return v;
}

GoodsProblem saveGoods(db::DataModule& dm, const GoodsEntry& e, bool adding, long long id,
                       const QString& operatorName, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    // The code is locked in edit mode: the row keeps the code it was stored with, and
    // the system item stays as it is.
    QString storedCode;
    // The test is on the stored name, not the entered one: checkGoods sees only the new name, so
    // renaming the system item would otherwise pass.
    if (!adding) {
        db::Statement st(dm.mainADOC, kStoredCode);
        st.bind(QStringLiteral("bh"), id);
        if (!st.next()) throw core::Error(QStringLiteral("该商品已不存在！"));
        if (isSystemItem(st.value(1).toString())) throw core::Error(systemItemText(false));
        storedCode = st.value(0).toString();
    }
    // Nothing has been written yet, so returning here without a commit leaves the tables
    // unchanged.
    const GoodsProblem p = checkGoods(dm, e, adding);
    if (p != GoodsProblem::None) return p;
    // The stock text is parsed only when adding; in edit mode it is not even looked at, so it
    // cannot raise an error there. Together with pointsValue below, all number parsing happens
    // before the first write.
    const double stock = adding ? stockValue(e) : 0;
    QVariantMap params{{QStringLiteral("fjd"), e.parentId},
                       {QStringLiteral("splb"), e.category.trimmed()},
                       {QStringLiteral("spbh"), e.code.trimmed()},
                       {QStringLiteral("spmc"), e.name.trimmed()},
                       {QStringLiteral("dw"), e.unit.trimmed()},
                       {QStringLiteral("sfjkc"), e.stocked},
                       {QStringLiteral("ysjj"), e.cost.yuan()},
                       {QStringLiteral("ysdj"), e.price.yuan()},
                       {QStringLiteral("sfdh"), e.exchangeable},
                       {QStringLiteral("dhjf"), pointsValue(e)},
                       {QStringLiteral("bz"), e.remark.trimmed()}};
    if (adding) {
        params.insert(QStringLiteral("sl"), stock);
        dm.run(kInsert, params);
        // A stock of 0 writes no movement. With a cost of 2.50 and a stock of 10, the movement
        // carries quantity 10 and amount 25.00, so the item's history accounts for the stock it
        // starts with.
        if (stock != 0) {
            dm.run(kOpeningStock, {{QStringLiteral("rq"), today},
                                   {QStringLiteral("ztsm"), QString::fromUtf8(kPurchase)},
                                   {QStringLiteral("spbh"), e.code.trimmed()},
                                   {QStringLiteral("spmc"), e.name.trimmed()},
                                   {QStringLiteral("dw"), e.unit.trimmed()},
                                   {QStringLiteral("dj"), e.cost.yuan()},
                                   {QStringLiteral("sl"), stock},
                                   {QStringLiteral("zkl"), 1.0},
                                   {QStringLiteral("zje"), core::Money::lineAmount(e.cost, stock, 1.0).yuan()},
                                   {QStringLiteral("czy"), operatorName}});
        }
    } else {
        // Replaces the code taken from the entry, as insert on a map overwrites an existing key; a
        // changed code in the entry never reaches the row.
        params.insert(QStringLiteral("spbh"), storedCode);
        params.insert(QStringLiteral("bh"), id);
        GoodsEntry before;
        // Must run before the update, or the old values would equal the new ones and the log would
        // list no changes. The result needs no test because the row was found above in the same
        // transaction.
        readGoods(dm, id, &before);
        dm.run(kUpdate, params);
        QStringList changes;
        // Only name, cost, price and category are compared. A save that alters just the unit,
        // points or remark still updates the row, but its log entry names the code alone.
        if (before.name != e.name.trimmed()) changes << ops::changed(QStringLiteral("商品名称"), before.name, e.name.trimmed());
        if (before.cost != e.cost) changes << ops::changed(QStringLiteral("预设进价"), before.cost.text(), e.cost.text());
        if (before.price != e.price) changes << ops::changed(QStringLiteral("预售单价"), before.price.text(), e.price.text());
        if (before.category != e.category.trimmed())
            changes << ops::changed(QStringLiteral("商品类别"), before.category, e.category.trimmed());
        ops::logAction(dm, {QStringLiteral("商品基本信息"), {},
                            QStringLiteral("修改商品 ") + storedCode +
                                (changes.isEmpty() ? QString() : QStringLiteral("：") + changes.join(QStringLiteral("；"))),
                            {}, {}, operatorName, {}});
        // Committed after the log call, so an exception while logging leaves the update
        // uncommitted.
        tx.commit();
        return GoodsProblem::None;
    }
    // The texts go through one multi-argument arg call, which substitutes in a single pass; a
    // goods name that itself contains "%3" is therefore kept literally.
    ops::logAction(dm, {QStringLiteral("商品基本信息"), {},
                        QStringLiteral("增加商品 %1 %2，进价 %3，售价 %4，库存 %5")
                            .arg(e.code.trimmed(), e.name.trimmed(), e.cost.text(), e.price.text(), QString::number(stock)),
                        {}, {}, operatorName, {}});
    tx.commit();
    return GoodsProblem::None;
}

// Returns before touching *out when no row has this number, so the caller's entry keeps its former
// contents.
bool readGoods(db::DataModule& dm, long long id, GoodsEntry* out) {
    db::Statement st(dm.mainADOC, kRead);
    st.bind(QStringLiteral("bh"), id);
    if (!st.next()) return false;
    // Looks columns up by name because the query is select *, which makes their order in the table
    // irrelevant. A name that is not found gives an empty QVariant, read below as 0 or an empty
    // text.
    auto col = [&](const char* name) {
        for (int i = 0; i < st.columnCount(); ++i)
            if (st.columnName(i) == QString::fromUtf8(name)) return st.value(i);
        return QVariant();
    };
    out->parentId = col("父结点").toLongLong();
    out->category = col("商品类别").toString();
    out->code = col("商品编号").toString();
    out->name = col("商品名称").toString();
    out->unit = col("单位").toString();
    out->stocked = col("是否计库存").toLongLong() != 0;
    out->cost = core::Money::fromYuan(col("预设进价").toDouble());
    out->price = core::Money::fromYuan(col("预售单价").toDouble());
    // Fifteen significant digits hide binary rounding, so a sum such as 0.1 + 0.2 shows as 0.3,
    // while 1234567 stays in full instead of turning into exponent form.
    out->stock = QString::number(col("数量").toDouble(), 'g', 15);
    out->exchangeable = col("是否兑换").toLongLong() != 0;
    out->points = QString::number(col("兑换积分").toLongLong());
    out->remark = col("备注").toString();
    return true;
}

bool deleteGoods(db::DataModule& dm, long long id) {
    db::Transaction tx(dm.mainADOC);
    // Read before the delete, since both the system item test and the log text need the name.
    const QString name = db::scalar(dm.mainADOC, kName, {{QStringLiteral("bh"), id}}).toString();
    if (isSystemItem(name)) return false;
    dm.run(kDelete, {{QStringLiteral("bh"), id}});
    ops::logAction(dm, {QStringLiteral("商品基本信息"), {}, QStringLiteral("删除商品 ") + name, {}, {}, {}, {}});
    tx.commit();
    return true;
}

} // namespace goods
