/*
 * Checks buying goods in and returning them. Lines are first collected in the table 选择商品, where
 * they can be changed or deleted, and confirmLines then turns them into stock changes and
 * movements in one transaction. Tests that confirm several batches call clearLines between them,
 * so that earlier lines are not booked again. The rest covers the quantity check, the limit on
 * amounts, and the purchase and return history.
 */
#include "core/errors.h"
#include "goods/purchasing.h"
#include "tests/goods/shop.h"

namespace {

using goods::Direction;

class Purchasing : public goodstest::Shop {
protected:
    // The total comes from goods::lineTotal, so the stored amount follows the same rounding as the
    // code under test. The unit is 瓶 whatever the goods are.
    void line(const char* code, const char* name, double price, double qty) {
        const core::Money p = core::Money::fromYuan(price);
        goods::addLine(dm(), {QString::fromUtf8(code), QString::fromUtf8(name), QStringLiteral("瓶"), p, qty,
                              goods::lineTotal(p, qty)});
    }
    QStringList lines() {
        return rows(QStringLiteral("select [序号],[商品编号],[单价],[数量],[总金额] from [选择商品] order by [序号]"));
    }
    // Operator and date are fixed because both end up in the movements that the tests compare.
    int confirm(Direction d) { return goods::confirmLines(dm(), d, QStringLiteral("甲"), QDate(2024, 5, 10)); }
};

} // namespace

TEST_F(Purchasing, LinesAreNumberedInEntryOrderAndRenumberedAfterADelete) {
    line("A01", "可乐", 2.5, 10);
    line("B01", "橙汁", 3.33, 1.5);
    line("A01", "可乐", 2, 1); // the same goods again: its own line
    EXPECT_EQ(lines(), (QStringList{"1|A01|2.5|10|25", "2|B01|3.33|1.5|5", "3|A01|2|1|2"}));
    // Lines are addressed by their current number, and the total is worked out anew: 2.2 x 3 =
    // 6.6.
    goods::changeLine(dm(), 3, core::Money::fromYuan(2.2), 3);
    EXPECT_EQ(lines().back(), QStringLiteral("3|A01|2.2|3|6.6"));
    goods::deleteLine(dm(), 2);
    EXPECT_EQ(lines(), (QStringList{"1|A01|2.5|10|25", "2|A01|2.2|3|6.6"}));
    goods::deleteLine(dm(), 1);
    // One line is left and has become number 1, so the new one gets 2.
    line("C01", "毛巾'大", 10, 1);
    EXPECT_EQ(lines(), (QStringList{"1|A01|2.2|3|6.6", "2|C01|10|1|10"}));
    goods::clearLines(dm());
    EXPECT_TRUE(lines().isEmpty());
}

TEST_F(Purchasing, QuantityChecksOfTheLineDialog) {
    struct Case {
        const char* text;
        Direction d;
        const char* problem;
    } cases[] = {
        {"", Direction::Purchase, "进货数量不能为空！"}, {"  ", Direction::Return, "退货数量不能为空！"},
        {"0", Direction::Purchase, "进货数量不能为零！"}, {"0.00", Direction::Return, "退货数量不能为零！"},
        {".", Direction::Purchase, "“.”不是有效的数字！"}, {"1.5", Direction::Return, ""},
    };
    // An empty result means the quantity is accepted. Zero is judged by value, so "0.00" is
    // refused like "0", and the direction picks the wording.
    for (const Case& c : cases) EXPECT_EQ(goods::quantityProblem(QString::fromUtf8(c.text), c.d), QString::fromUtf8(c.problem));
    EXPECT_EQ(goods::lineTotal(core::Money::fromYuan(3.33), 1.5), core::Money::fromCents(500));
    // In binary floating point 0.1 x 3 comes out slightly above 0.3; the total must still be
    // exactly 30 cents.
    EXPECT_EQ(goods::lineTotal(core::Money::fromYuan(0.1), 3), core::Money::fromCents(30));
}

// The largest price and quantity the line dialog takes multiply to more than whole cents
// hold: such a line is refused in words, as a sales line is, and the lines stay as they were.
TEST_F(Purchasing, ALineBeyondAnyAmountIsRefusedAndTheLinesKept) {
    line("A01", "可乐", 2.5, 10);
    const QStringList before = lines();
    const core::Money most = core::Money::fromCents(999999999999); // 9999999999.99, the box's most
    // The negative quantity shows that the limit applies to the size of the amount, whatever its
    // sign. 150 gives 1499999999998.50 and is refused, while 99 below gives 989999999999.01 and
    // passes, so the bound lies between them.
    for (const double quantity : {999999.999, -999999.999, 150.0}) {
        SCOPED_TRACE(quantity);
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                // The first attempt changes the existing line and the second adds a new one; both
                // must end in the same message.
                if (attempt == 0)
                    goods::changeLine(dm(), 1, most, quantity);
                else
                    goods::addLine(dm(), {QStringLiteral("B01"), QStringLiteral("橙汁"), QStringLiteral("盒"), most,
                                          quantity, goods::lineTotal(most, quantity)});
                ADD_FAILURE() << "accepted";
            } catch (const core::Error& e) {
                EXPECT_EQ(e.message(), QStringLiteral("商品金额过大，请检查价格和数量！"));
            }
            EXPECT_EQ(lines(), before);
        }
    }
    // Just below the bound is still an amount, exact to the cent.
    goods::changeLine(dm(), 1, most, 99);
    EXPECT_EQ(lines(), QStringList{"1|A01|9999999999.99|99|989999999999.01"});
}

TEST_F(Purchasing, BuyingTenAndReturningThreeMovesStockAndWritesSignedMovements) {
    line("A01", "可乐", 2.5, 10);
    EXPECT_EQ(confirm(Direction::Purchase), 1);
    // Stock starts at 5: 5 + 10 = 15, and the return of 3 below brings it to 12.
    EXPECT_DOUBLE_EQ(stockOf("A01"), 15);
    goods::clearLines(dm());
    line("A01", "可乐", 2.4, 3);
    line("A02", "雪碧", 2.5, 2); // more than its stock of 0: the stock goes below zero
    EXPECT_EQ(confirm(Direction::Return), 2);
    EXPECT_DOUBLE_EQ(stockOf("A01"), 12);
    EXPECT_DOUBLE_EQ(stockOf("A02"), -2);
    // A return stores its quantity as negative but its amount as positive: 2.4 x 3 = 7.2.
    EXPECT_EQ(movements(), (QStringList{"采购进货|A01|可乐|瓶|2.5|10|1|25|甲", "采购退货|A01|可乐|瓶|2.4|-3|1|7.2|甲",
                                        "采购退货|A02|雪碧|瓶|2.5|-2|1|5|甲"}));
    EXPECT_EQ(rows(QStringLiteral("select distinct [日期] from [商品进退单]")), QStringList{"2024-05-10 00:00:00"});

    // A line for goods deleted meanwhile writes its movement and moves no stock.
    goods::clearLines(dm());
    line("GONE", "已删除", 1, 1);
    EXPECT_EQ(confirm(Direction::Purchase), 1);
    // One movement from the first purchase, two from the return and one for GONE.
    EXPECT_EQ(count(QStringLiteral("商品进退单")), 4);
    goods::clearLines(dm());
    EXPECT_EQ(confirm(Direction::Purchase), 0);
}

// Each statement of a two-line confirmation fails in turn: stock, movements and the lines
// stay exactly as they were.
TEST_F(Purchasing, AFailureAtAnyStatementOfAConfirmationLeavesEverythingAsBefore) {
    line("A01", "可乐", 2.5, 10);
    line("B01", "橙汁", 3.3, 4);
    // An earlier movement, so that undoing too much would show as well as undoing too little.
    movement(QDate(2024, 5, 1), "采购进货", QStringLiteral("C01"), QStringLiteral("毛巾'大"), 2);
    const QString snapshot = QStringLiteral("select * from [商品信息] order by [编号]");
    const QStringList goodsBefore = rows(snapshot);
    const QStringList movementsBefore = movements();
    const QStringList linesBefore = lines();
    // The B01 triggers let A01's statements through, so a failure there also has to take back what
    // was already written for A01.
    const char* triggers[] = {
        "before insert on [商品进退单] when new.[商品编号]='A01'",
        "before update on [商品信息] when new.[商品编号]='A01'",
        "before insert on [商品进退单] when new.[商品编号]='B01'",
        "before update on [商品信息] when new.[商品编号]='B01'",
    };
    for (Direction d : {Direction::Purchase, Direction::Return}) {
        for (const char* t : triggers) {
            SCOPED_TRACE(t);
            // In SQLite raise(abort) undoes only the failing statement and leaves the transaction
            // open, so putting back the earlier ones is up to confirmLines.
            conn().exec(QStringLiteral("create temp trigger [停电] %1 begin select raise(abort, '磁盘已满'); end")
                            .arg(QString::fromUtf8(t)));
            try {
                confirm(d);
                ADD_FAILURE() << "the confirmation went through";
            } catch (const core::Error& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘已满")));
            }
            // Must go before the next round, which creates a trigger of the same name, and before
            // the final confirmation, which has to succeed.
            conn().exec(QStringLiteral("drop trigger [停电]"));
            EXPECT_EQ(rows(snapshot), goodsBefore);
            EXPECT_EQ(movements(), movementsBefore);
            EXPECT_EQ(lines(), linesBefore);
            // A transaction left open would swallow later writes, so the depth must be back at 0
            // after each failure.
            EXPECT_EQ(conn().transactionDepth(), 0);
        }
    }
    // The same lines can still be confirmed after all the failures, and exactly once: B01 goes
    // from 8 to 12.
    EXPECT_EQ(confirm(Direction::Purchase), 2);
    EXPECT_DOUBLE_EQ(stockOf("B01"), 12);
}

TEST_F(Purchasing, TheHistoryListsOnlyItsOwnKindNewestFirst) {
    movement(QDate(2024, 4, 1), "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 10, 2.2);
    movement(QDate(2024, 5, 1), "采购进货", QStringLiteral("A01"), QStringLiteral("可乐"), 20, 2.5);
    movement(QDate(2024, 5, 2), "采购退货", QStringLiteral("A01"), QStringLiteral("可乐"), -3, 2.5);
    movement(QDate(2024, 5, 3), "商品销售", QStringLiteral("A01"), QStringLiteral("可乐"), -1, 4);
    db::Dataset& bought = goods::openHistory(dm(), Direction::Purchase, QStringLiteral("A01"));
    EXPECT_EQ(bought.columns(), (QStringList{"进货日期", "上次价格", "数量", "总金额"}));
    // The May price comes before the April one; the return and the sale of the same item do not
    // appear.
    EXPECT_EQ(column(bought, QStringLiteral("上次价格")), (QStringList{"2.5", "2.2"}));
    db::Dataset& returned = goods::openHistory(dm(), Direction::Return, QStringLiteral("A01"));
    EXPECT_EQ(column(returned, QStringLiteral("数量")), QStringList{"-3"});
    const std::optional<goods::GoodsFacts> f = goods::goodsFacts(dm(), QStringLiteral("B01"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cost, core::Money::fromCents(330));
    EXPECT_DOUBLE_EQ(f->stock, 8);
    // An unknown code gives an empty optional, so callers must test it before reading cost or
    // stock.
    EXPECT_FALSE(goods::goodsFacts(dm(), QStringLiteral("没有")));
}
