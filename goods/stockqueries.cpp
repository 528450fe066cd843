#include "goods/stockqueries.h"

#include "core/datetext.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "goods/goodsitems.h"

namespace goods {
namespace {

// The newest row of an item is the one with the latest date and, among rows of the same
// date, the one stored last (the detail lists order ties by 编号, newest first). The
// grouped select keeps each item's latest date; the newest row is then the largest 编号
// among the item's rows of that date that pass the same conditions (one short index seek
// per item), and the outer select reads its name and unit back by 编号.
//
// Purchases and returns are a few rows among the sales movements: the (状态说明, 日期)
// index reads only them. The sales summary reads the (商品编号, 消费日期, 数量) index in
// item order: no table row and no sort for the grouping. Its range is tested on
// coalesce([消费日期],'') (the same text for every sale that has a date, but not a column
// any index holds), which keeps the planner from taking the date index for the range
// instead: that reads every row of the range from the table and sorts them (a year: 2.8 s
// against 0.1 s). Every engine takes the condition as it is.
const char* const kPurchaseSummary =
    "insert into [采购汇总] ([商品编号],[商品名称],[单位],[数量]) "
    "select m.[商品编号],m.[商品名称],m.[单位],g.[数量] from "
    "(select [商品编号],sum([数量]) as [数量],max([日期]) as [最新] "
    "from [商品进退单] where [日期]>=:rq1 and [日期]<=:rq2 and ([状态说明]='采购进货' or [状态说明]='采购退货')"
    " group by [商品编号]) g "
    "join [商品进退单] m on m.[编号]=(select max([编号]) from [商品进退单] where [商品编号]=g.[商品编号] "
    "and [日期]=g.[最新] and ([状态说明]='采购进货' or [状态说明]='采购退货'))";
const char* const kSalesSummary =
    "insert into [商品销售汇总] ([商品编号],[商品名称],[单位],[销售数量]) "
    "select m.[商品编号],m.[商品名称],m.[单位],g.[销售数量] from "
    "(select [商品编号],sum([数量]) as [销售数量],max([消费日期]) as [最新] "
    "from [会员消费] where coalesce([消费日期],'')>=:rq1 and coalesce([消费日期],'')<=:rq2 group by [商品编号]) g "
    "join [会员消费] m on m.[编号]=(select max([编号]) from [会员消费] where [商品编号]=g.[商品编号] "
    "and [消费日期]=g.[最新])";
const QString kClearPurchases = QStringLiteral("delete from [采购汇总]");
const QString kClearSales = QStringLiteral("delete from [商品销售汇总]");

// The row-by-row walk's statements.
const QString kPurchaseUpdate = QStringLiteral("update [采购汇总] set [数量]=:sl where [商品编号]=:spbh");
const QString kPurchaseInsert = QStringLiteral(
    "insert into [采购汇总] ([商品编号],[商品名称],[单位],[数量]) values(:spbh,:spmc,:dw,:sl)");
const QString kSalesUpdate = QStringLiteral("update [商品销售汇总] set [销售数量]=:xssl where [商品编号]=:spbh");
const QString kSalesInsert = QStringLiteral(
    "insert into [商品销售汇总] ([商品编号],[商品名称],[单位],[销售数量]) values(:spbh,:spmc,:dw,:xssl)");

QVariantMap rangeParams(Journal j, const QDate& from, const QDate& to) {
    if (j == Journal::Purchases) return {{QStringLiteral("rq1"), from}, {QStringLiteral("rq2"), to}};
    // Consumption carries the time of day.
    const core::DayRange r = core::dayRange(from, to);
    return {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}};
}

// The summary of the detail list as it stands, filtered: each item's net quantity with
// the name and unit of its newest listed row (the list is newest first), as the walk sums
// it, in memory.
void summariseList(db::DataModule& dm, Journal j, const db::Dataset& detail) {
    struct Item {
        QVariant name, unit;
        double quantity = 0;
    };
    QStringList codes;
    QHash<QString, Item> items;
    for (int i = 0; i < detail.recordCount(); ++i) {
        const QString code = detail.valueAt(i, QStringLiteral("商品编号")).toString();
        auto it = items.find(code);
        if (it == items.end()) {
            it = items.insert(code, {detail.valueAt(i, QStringLiteral("商品名称")), detail.valueAt(i, QStringLiteral("单位"))});
            codes << code;
        }
        it->quantity += detail.valueAt(i, QStringLiteral("数量")).toDouble();
    }
    const bool purchases = j == Journal::Purchases;
    for (const QString& code : codes) {
        const Item& item = items[code];
        dm.run(purchases ? kPurchaseInsert : kSalesInsert,
               {{QStringLiteral("spbh"), code},
                {QStringLiteral("spmc"), item.name},
                {QStringLiteral("dw"), item.unit},
                {purchases ? QStringLiteral("sl") : QStringLiteral("xssl"), item.quantity}});
    }
}

} // namespace

db::Filter stockFilter(const QString& category, const QString& name) {
    db::Filter f;
    if (!category.trimmed().isEmpty()) f = db::Filter::contains(QStringLiteral("商品类别"), category.trimmed());
    if (!name.trimmed().isEmpty()) f = f && db::Filter::contains(QStringLiteral("商品名称"), name.trimmed());
    return f;
}

db::Dataset& openMovements(db::DataModule& dm, const QString& code, const QDate& from, const QDate& to) {
    return dm.reopen(dm.ADOQ_kcmx,
                     {{QStringLiteral("spbh"), code}, {QStringLiteral("rq1"), from}, {QStringLiteral("rq2"), to}});
}

db::Dataset& detailOf(db::DataModule& dm, Journal j) {
    return j == Journal::Purchases ? dm.ADOQ_jhcx : dm.ADOQ_spxsmx;
}

db::Dataset& summaryOf(db::DataModule& dm, Journal j) {
    return j == Journal::Purchases ? dm.ADODS_cghz : dm.ADODS_spxshz;
}

void clearSummary(db::DataModule& dm, Journal j) {
    summaryOf(dm, j).close();
    dm.run(j == Journal::Purchases ? kClearPurchases : kClearSales); // one statement
}

db::Dataset& openDetail(db::DataModule& dm, Journal j, const QDate& from, const QDate& to) {
    db::Dataset& ds = detailOf(dm, j);
    ds.clearFilter();
    return dm.reopen(ds, rangeParams(j, from, to));
}

void runQuery(db::DataModule& dm, Journal j, const QDate& from, const QDate& to, const QString& text) {
    db::Dataset& summary = summaryOf(dm, j);
    summary.close();
    db::Dataset& detail = openDetail(dm, j, from, to);
    detail.setFilter(codeOrNameFilter(text));

    db::Transaction tx(dm.mainADOC);
    dm.run(j == Journal::Purchases ? kClearPurchases : kClearSales);
    // Without a text the summary is one statement over the range; with one it is summed
    // from the filtered list, so both match letters by the same rule.
    if (text.trimmed().isEmpty())
        dm.run(QString::fromUtf8(j == Journal::Purchases ? kPurchaseSummary : kSalesSummary), rangeParams(j, from, to));
    else
        summariseList(dm, j, detail);
    tx.commit();
    detail.first();
    summary.open();
}

void walkSummary(db::DataModule& dm, const db::Transaction&, Journal j) {
    const bool purchases = j == Journal::Purchases;
    db::Dataset& summary = summaryOf(dm, j);
    summary.close();
    db::Dataset& detail = detailOf(dm, j);
    db::Dataset& lookup = purchases ? dm.ADOQ_cghzxx : dm.ADOQ_spxshzxx;
    const QString quantity = purchases ? QStringLiteral("数量") : QStringLiteral("销售数量");
    const QString qParam = purchases ? QStringLiteral("sl") : QStringLiteral("xssl");
    dm.run(purchases ? kClearPurchases : kClearSales);
    for (int i = 0; i < detail.recordCount(); ++i) {
        const QString code = detail.valueAt(i, QStringLiteral("商品编号")).toString();
        const double moved = detail.valueAt(i, QStringLiteral("数量")).toDouble();
        dm.reopen(lookup, {{QStringLiteral("spbh"), code}});
        if (!lookup.isEmpty()) {
            dm.run(purchases ? kPurchaseUpdate : kSalesUpdate,
                   {{qParam, lookup.number(quantity) + moved}, {QStringLiteral("spbh"), code}});
        } else {
            dm.run(purchases ? kPurchaseInsert : kSalesInsert,
                   {{QStringLiteral("spbh"), code},
                    {QStringLiteral("spmc"), detail.valueAt(i, QStringLiteral("商品名称"))},
                    {QStringLiteral("dw"), detail.valueAt(i, QStringLiteral("单位"))},
                    {qParam, moved}});
        }
    }
    lookup.close();
}

} // namespace goods
