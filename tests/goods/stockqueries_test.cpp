/*
 * Checks the purchase and sales queries, their summaries per item, and the stock list with its
 * movement history, straight against the database without a window. The fixture adds journal rows
 * around the edges of 2024-05-01 to 05-10, on top of the goods from the shop. A test calls
 * runQuery, which fills the detail list and the summary, and then reads the summary through
 * shown(). walked() builds the same summary row by row from the detail list, so the two ways can
 * be compared.
 */
#include "goods/purchasing.h"
#include "goods/stockqueries.h"
#include "tests/goods/shop.h"
#include "ui/datasetmodel.h"

namespace {

using goods::Journal;

// Both journals have rows on the first and last day of 05-01 to 05-10 and rows just outside it.
// Tests that add their own rows use later days, so these sums stay as they are.
class StockQueries : public goodstest::Shop {
protected:
    // Purchases and returns over two months; A01 renamed on 05-03 (two rows that day, the
    // later one with the new name), a return of C01 on the range's last day, S01 in the
    // wrong kind of movement.
    StockQueries() {
        const QString cola = QStringLiteral("可乐"), newCola = QStringLiteral("可口可乐");
        // One day before the range: if it were let in, the total of A01 would be 117 instead of
        // 17.
        movement({2024, 4, 30}, "采购进货", QStringLiteral("A01"), cola, 100);
        movement({2024, 5, 1}, "采购进货", QStringLiteral("A01"), cola, 10);
        movement({2024, 5, 1}, "采购退货", QStringLiteral("A01"), cola, -3);
        movement({2024, 5, 3}, "采购进货", QStringLiteral("A01"), cola, 6);
        movement({2024, 5, 3}, "采购进货", QStringLiteral("A01"), newCola, 4, 1, "罐");
        movement({2024, 5, 2}, "采购进货", QStringLiteral("C01"), QStringLiteral("毛巾'大"), 5, 10, "条");
        movement({2024, 5, 10}, "采购退货", QStringLiteral("C01"), QStringLiteral("毛巾'大"), -2, 10, "条");
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004, but the summary has to show
        // 0.3.
        movement({2024, 5, 4}, "采购进货", QStringLiteral("C02"), QStringLiteral("100%纯棉"), 0.1, 12, "条");
        movement({2024, 5, 4}, "采购进货", QStringLiteral("C02"), QStringLiteral("100%纯棉"), 0.2, 12, "条");
        // This kind is neither a purchase nor a return, and the purchase of A02 below falls on
        // 05-11. A02 therefore has no place in the purchase summary up to 05-10.
        movement({2024, 5, 5}, "商品销售", QStringLiteral("A02"), QStringLiteral("雪碧"), -1, 4);
        movement({2024, 5, 11}, "采购进货", QStringLiteral("A02"), QStringLiteral("雪碧"), 50);

        sale(QDateTime({2024, 5, 1}, {0, 0}), QStringLiteral("A01"), cola, 2);
        sale(QDateTime({2024, 5, 9}, {18, 0}), QStringLiteral("A01"), newCola, 1, "罐");
        sale(QDateTime({2024, 5, 9}, {18, 0}), QStringLiteral("B01"), QStringLiteral("橙汁"), 3, "盒");
        // The last second of 05-10 still counts and midnight of 05-11 does not, so B01 nets 3 - 1
        // = 2 for the range.
        sale(QDateTime({2024, 5, 10}, {23, 59, 59}), QStringLiteral("B01"), QStringLiteral("橙汁"), -1, "盒");
        sale(QDateTime({2024, 5, 11}, {0, 0}), QStringLiteral("B01"), QStringLiteral("橙汁"), 9, "盒");
    }

    // The summary as its grid shows it.
    QStringList shown(Journal j) {
        // The dataset is reopened because the summary table has been rewritten behind it. Cells go
        // through the grid's own text conversion, so a comparison covers how numbers are displayed
        // too.
        db::Dataset& ds = goods::summaryOf(dm(), j);
        ds.reopen();
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < ds.columns().size(); ++c)
                cells << ui::displayText(ds.valueAt(i, c), ui::DatasetModel::Format::Plain);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QStringList walked(Journal j, const QDate& from, const QDate& to, const QString& text) {
        // The walk reads the detail list, so the query has to run first. That query has already
        // written a summary as well, and the walk must not add to it or the quantities would
        // double.
        goods::runQuery(dm(), j, from, to, text); // the detail list, filtered
        db::Transaction walk(conn());
        goods::walkSummary(dm(), walk, j);
        walk.commit();
        return shown(j);
    }
};

} // namespace

// A01 nets 10 - 3 + 6 + 4 = 17 and C01 nets 5 - 2 = 3. A01 has two rows on 05-03, and the one
// stored later supplies 可口可乐 and 罐.
TEST_F(StockQueries, PurchaseSummaryNetsReturnsAndTakesTheNewestRowsNameAndUnit) {
    goods::runQuery(dm(), Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, QString());
    // Rows of the same day come in reverse order of storing: 0.2 before 0.1 on 05-04, 4 before 6
    // on 05-03.
    EXPECT_EQ(column(dm().ADOQ_jhcx, QStringLiteral("数量")),
              (QStringList{"-2", "0.2", "0.1", "4", "6", "5", "-3", "10"})); // newest first, the last day included
    EXPECT_EQ(shown(Journal::Purchases),
              (QStringList{"A01|可口可乐|罐|17", "C01|毛巾'大|条|3", "C02|100%纯棉|条|0.3"}));
    EXPECT_EQ(dm().ADODS_cghz.recordCount(), 3);
}

TEST_F(StockQueries, TheOneStatementSummaryEqualsTheRowByRowWalk) {
    // Letters beyond ASCII: é, and full-width ＶＣ as a Chinese input method types them.
    movement({2024, 5, 20}, "采购进货", QStringLiteral("D01"), QStringLiteral("Café拿铁"), 3, 8, "杯");
    sale(QDateTime({2024, 5, 20}, {9, 0}), QStringLiteral("E01"), QStringLiteral("ＶＣ泡腾片"), 2, "盒");
    struct Case {
        Journal j;
        QDate from, to;
        const char* text;
    } cases[] = {
        {Journal::Purchases, {2024, 4, 1}, {2024, 5, 31}, ""},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, ""},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 3}, " 可乐 "}, // the renamed rows split by the text
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, "可口"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, "%"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, "'"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, "_"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 10}, "a0"},
        {Journal::Purchases, {2024, 6, 1}, {2024, 6, 30}, ""},
        {Journal::Sales, {2024, 5, 1}, {2024, 5, 10}, ""},
        {Journal::Sales, {2024, 5, 9}, {2024, 5, 9}, ""},
        {Journal::Sales, {2024, 5, 1}, {2024, 5, 31}, "可口"},
        {Journal::Sales, {2024, 5, 10}, {2024, 5, 11}, "b"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 31}, "é"},
        {Journal::Purchases, {2024, 5, 1}, {2024, 5, 31}, "CAFÉ"},
        {Journal::Sales, {2024, 5, 1}, {2024, 5, 31}, "ｖｃ"},
        {Journal::Sales, {2024, 5, 1}, {2024, 5, 31}, "vc"},
    };
    for (const Case& c : cases) {
        // Names the start date and the text of the failing case, as all cases share the same
        // check.
        SCOPED_TRACE((c.from.toString() + QLatin1Char(' ') + QString::fromUtf8(c.text)).toStdString());
        goods::runQuery(dm(), c.j, c.from, c.to, QString::fromUtf8(c.text));
        // Taken before walked() runs, because both ways write to the same summary and the second
        // would replace what is to be compared.
        const QStringList oneStatement = shown(c.j);
        EXPECT_EQ(oneStatement, walked(c.j, c.from, c.to, QString::fromUtf8(c.text)));
    }
    // 可口可乐 contains 可乐 too, so this text lets through the rows from before and after the renaming:
    // 10 - 3 + 6 + 4 = 17. The text 可口 below fits only the renamed row, which leaves 4.
    goods::runQuery(dm(), Journal::Purchases, {2024, 5, 1}, {2024, 5, 3}, QStringLiteral("可乐"));
    EXPECT_EQ(shown(Journal::Purchases), QStringList{"A01|可口可乐|罐|17"});
    goods::runQuery(dm(), Journal::Purchases, {2024, 5, 1}, {2024, 5, 3}, QStringLiteral("可口"));
    EXPECT_EQ(shown(Journal::Purchases), QStringList{"A01|可口可乐|罐|4"});
    goods::runQuery(dm(), Journal::Sales, {2024, 5, 1}, {2024, 5, 10}, QString());
    EXPECT_EQ(shown(Journal::Sales), (QStringList{"A01|可口可乐|罐|3", "B01|橙汁|盒|2"}));
    // The list's rule: letter case does not count, beyond ASCII too.
    goods::runQuery(dm(), Journal::Purchases, {2024, 5, 1}, {2024, 5, 31}, QStringLiteral("É"));
    EXPECT_EQ(column(dm().ADOQ_jhcx, QStringLiteral("商品编号")), QStringList{"D01"});
    EXPECT_EQ(shown(Journal::Purchases), QStringList{"D01|Café拿铁|杯|3"});
    goods::runQuery(dm(), Journal::Sales, {2024, 5, 1}, {2024, 5, 31}, QStringLiteral("ｖｃ"));
    EXPECT_EQ(shown(Journal::Sales), QStringList{"E01|ＶＣ泡腾片|盒|2"});
}

// The newest row that names an item is the newest among the rows the text lets through:
// on 07-01 the row stored last is renamed back to "可乐", so "可口" keeps the earlier row
// of the same day (and moment) with its name and unit.
TEST_F(StockQueries, TheNewestRowIsTakenAmongTheRowsTheTextLetsThrough) {
    movement({2024, 7, 1}, "采购进货", QStringLiteral("A01"), QStringLiteral("可口可乐"), 5, 1, "罐");
    movement({2024, 7, 1}, "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 2);
    sale(QDateTime({2024, 7, 1}, {10, 0}), QStringLiteral("A01"), QStringLiteral("可口可乐"), 1, "罐");
    sale(QDateTime({2024, 7, 1}, {10, 0}), QStringLiteral("A01"), QStringLiteral("可乐"), 2);
    struct Case {
        Journal j;
        const char* text;
        const char* row;
    } cases[] = {
        {Journal::Purchases, "", "A01|可乐|瓶|7"},
        {Journal::Purchases, "可口", "A01|可口可乐|罐|5"},
        {Journal::Sales, "", "A01|可乐|瓶|3"},
        {Journal::Sales, "可口", "A01|可口可乐|罐|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        goods::runQuery(dm(), c.j, {2024, 7, 1}, {2024, 7, 31}, QString::fromUtf8(c.text));
        EXPECT_EQ(shown(c.j), QStringList{QString::fromUtf8(c.row)});
        EXPECT_EQ(walked(c.j, {2024, 7, 1}, {2024, 7, 31}, QString::fromUtf8(c.text)), QStringList{QString::fromUtf8(c.row)});
    }
}

// The return is entered as a positive 3 and the direction turns it into -3 in the journal. A02
// starts with stock 0, so the stock and the summary both end at 10 - 3 = 7.
TEST_F(StockQueries, PurchaseTenReturnThreeThroughTheLinesNetsSeven) {
    const core::Money p = core::Money::fromYuan(2.5);
    goods::addLine(dm(), {QStringLiteral("A02"), QStringLiteral("雪碧"), QStringLiteral("瓶"), p, 10, goods::lineTotal(p, 10)});
    goods::confirmLines(dm(), goods::Direction::Purchase, QStringLiteral("甲"), {2024, 6, 1});
    // The lines are emptied between the two confirmations, so the return books its own line and
    // not the purchase of 10 as well.
    goods::clearLines(dm());
    goods::addLine(dm(), {QStringLiteral("A02"), QStringLiteral("雪碧"), QStringLiteral("瓶"), p, 3, goods::lineTotal(p, 3)});
    goods::confirmLines(dm(), goods::Direction::Return, QStringLiteral("甲"), {2024, 6, 1});
    EXPECT_DOUBLE_EQ(stockOf("A02"), 7);
    goods::runQuery(dm(), Journal::Purchases, {2024, 6, 1}, {2024, 6, 1}, QString());
    EXPECT_EQ(column(dm().ADOQ_jhcx, QStringLiteral("数量")), (QStringList{"-3", "10"}));
    EXPECT_EQ(shown(Journal::Purchases), QStringList{"A02|雪碧|瓶|7"});
    goods::clearSummary(dm(), Journal::Purchases);
    EXPECT_EQ(count(QStringLiteral("采购汇总")), 0);
}

// The category is matched as part of the goods' own category text, not through the tree: 饮料 finds
// 碳酸饮料 but not 果汁, which sits under 饮料. A blank category or name sets no limit, and when both are
// given both must fit.
TEST_F(StockQueries, StockListAndMovementHistory) {
    db::Dataset& ds = dm().ADODS_kccx;
    ds.open();
    EXPECT_EQ(column(ds, QStringLiteral("商品编号")), (QStringList{"A01", "A02", "B01", "C01", "C02"})); // no S01, no 000000
    struct Case {
        const char* category;
        const char* name;
        QStringList codes;
    } cases[] = {
        {"", "", {"A01", "A02", "B01", "C01", "C02"}},
        {"饮料", "", {"A01", "A02"}},
        {"饮料", "雪", {"A02"}},
        {" ", "'", {"C01"}},
        {"", "%", {"C02"}},
        {"毛巾", "可乐", {}},
    };
    for (const Case& c : cases) {
        ds.setFilter(goods::stockFilter(QString::fromUtf8(c.category), QString::fromUtf8(c.name)));
        EXPECT_EQ(column(ds, QStringLiteral("商品编号")), c.codes);
    }
    db::Dataset& m = goods::openMovements(dm(), QStringLiteral("A02"), {2024, 5, 1}, {2024, 5, 11});
    EXPECT_EQ(column(m, QStringLiteral("状态说明")), (QStringList{"商品销售", "采购进货"})); // every kind, the last day in
    // Opens the same dataset again, so m now shows the shorter range: the purchase on 05-11 drops
    // out and the sale on 05-05 remains.
    goods::openMovements(dm(), QStringLiteral("A02"), {2024, 5, 1}, {2024, 5, 10});
    EXPECT_EQ(m.recordCount(), 1);
}
