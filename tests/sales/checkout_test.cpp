/*
 * Checks what checking out a basket writes to the database, for sales and for returns. A fixture
 * test fills the basket, pays for it in one direction and compares the rows left behind as text
 * joined with bars; where a checkout must be refused or fail, it compares snapshots taken before
 * and after. The basket itself is kept in the database, so its lines carry over from one step to
 * the next until it is emptied. Two tests at the top need no database and cover line amounts and
 * points. The last one interleaves sales and top-ups over two connections.
 */
#include "core/errors.h"
#include "members/payment.h"
#include "sales/checkout.h"
#include "tests/sales/till.h"

namespace {

using salestest::yuan;
using sales::Direction;
using sales::PayMode;

// The helpers fix the operator and the time (10:30 for a sale, 11:00 for a return), which lets
// tests compare whole rows, timestamps included, as exact text.
class Checkout : public salestest::TillOn<testsupport::RulesTest> {
protected:
    Checkout() { sales::emptyBasket(dm()); }

    // Takes name, unit and price from the goods table, so a test gives only quantity and rate. The
    // code must exist there: with no row found, the split yields blanks and a price of zero.
    sales::BasketLine put(const char* code, double quantity, double rate = 1) {
        const QStringList r = rows(QStringLiteral("select [商品编号],[商品名称],[单位],[预售单价] from [商品信息] where "
                                                  "[商品编号]=:spbh"),
                                   {{"spbh", QString::fromUtf8(code)}});
        const QStringList c = r.value(0).split(QLatin1Char('|'));
        return sales::addBasketLine(dm(), {c.value(0), c.value(1), c.value(2), yuan(c.value(3).toDouble())}, quantity,
                                    rate);
    }
    // Skips the goods table, so a test can choose its own price and use a code that is not listed.
    sales::BasketLine putPriced(const char* code, double price, double quantity, double rate = 1) {
        return sales::addBasketLine(dm(), {QString::fromUtf8(code), QStringLiteral("自选"), QStringLiteral("件"), yuan(price)},
                                    quantity, rate);
    }
    sales::CheckoutDone sell(const char* card, const sales::Payment& p, const QString& remark = {}) {
        return sales::checkout(dm(), Direction::Sale, QString::fromUtf8(card), p, remark, QStringLiteral("甲"),
                               QDateTime(QDate(2024, 5, 10), QTime(10, 30)));
    }
    // The payment carries a zero amount and only its mode matters: the refund comes from the
    // basket, as the returns of 30 below show by journalling -30.
    sales::CheckoutDone giveBack(const char* card, PayMode mode) {
        return sales::checkout(dm(), Direction::Return, QString::fromUtf8(card), sales::wholePayment(mode, {}), {},
                               QStringLiteral("甲"), QDateTime(QDate(2024, 5, 10), QTime(11, 0)));
    }
    // Reads the basket at the moment of the call, so the lines must be in place first; a line
    // added afterwards would make the payment differ from the total.
    sales::Payment whole(PayMode mode) {
        return sales::wholePayment(mode, sales::basketTotal(sales::basketLines(dm())));
    }
};

// The ties are what matter here: 1.10 x 3 x 0.85 is 2.805 and goes down to 2.80, 0.05 x 0.5 is
// 0.025 and goes down to 0.02, while 0.075 goes up to 0.08 and 4.995 up to 5.00. Rounding halves
// upward would give 2.81 and 0.03.
TEST(LineAmounts, PriceTimesQuantityTimesRateHalfToEvenOnTheCent) {
    const struct {
        double price, quantity, rate, expected;
    } cases[] = {
        {12.50, 3, 0.80, 30.00}, {1.10, 3, 0.85, 2.80}, {0.05, 1, 0.5, 0.02}, {0.15, 1, 0.5, 0.08},
        {9.99, 1, 1, 9.99},      {10, -1, 1, -10},      {3.33, 1.5, 1, 5.00}, {19.9, 2, 0.95, 37.81},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 x %2 x %3").arg(c.price).arg(c.quantity).arg(c.rate).toStdString());
        EXPECT_EQ(core::Money::lineAmount(yuan(c.price), c.quantity, c.rate), yuan(c.expected));
    }
}

// The remainder is dropped, so 59.99 at 10 gives 5. A rate of zero gives no points instead of
// dividing, and a negative total gives negative points. The sum of three doubles need not be
// exactly 100, so it has to settle on whole cents before the division to give 10.
TEST(Points, WholeDivisionOfTheTotalByTheRate) {
    const struct {
        double total, rate;
        long long points;
    } cases[] = {{60, 10, 6}, {9.99, 10, 0}, {100, 0, 0}, {14.54 + 49.66 + 35.80, 10, 10}, {-50, 10, -5}, {59.99, 10, 5},
                 {3, 0.5, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_EQ(sales::pointsFor(yuan(c.total), yuan(c.rate)), c.points);
    }
}

TEST_F(Checkout, TwoLinesOfThirtyByStoredValueWriteEveryRowOfTheSale) {
    EXPECT_EQ(put("A01", 3, 0.8).amount, yuan(30));
    // The same goods put in twice stay two lines; they are not merged, and each later writes its
    // own consumption row and movement.
    EXPECT_EQ(put("A01", 3, 0.8).amount, yuan(30));
    const sales::CheckoutDone done = sell("K1", whole(PayMode::StoredValue), QStringLiteral("  会员自取 "));
    EXPECT_EQ(done.total, yuan(60));
    EXPECT_EQ(done.points, 6);
    EXPECT_EQ(done.balance, yuan(40));
    // The text reads balance, spending, points and a date. K1 starts at 100, 500 and 2, so a sale
    // of 60 leaves 40, 560 and 2 + 6 = 8, and the date stays as it was.
    EXPECT_EQ(member("K1"), QStringLiteral("40|560|8|2024-12-31 00:00:00"));
    EXPECT_EQ(journal(), QStringList{QStringLiteral("K1|张三|60|0|0|2024-05-10 10:30:00|甲")});
    // The remark is stored without the blanks around it that were passed in.
    const QString line = QStringLiteral("2024-05-10 10:30:00|K1|张三|A01|蛋白棒|条|12.5|3|0.8|30|甲|储值卡结帐|会员自取");
    EXPECT_EQ(sales(), (QStringList{line, line}));
    // A movement is dated at midnight while the consumption row keeps the time. Quantity and
    // amount are negative because the goods leave the stock.
    const QString move = QStringLiteral("2024-05-10 00:00:00|商品销售|A01|蛋白棒|条|12.5|-3|0.8|-30|甲");
    EXPECT_EQ(movements(), (QStringList{move, move}));
    // The first number falls from 10 to 4 and the second rises from 0 to 6, by two lines of three.
    EXPECT_EQ(stock("A01"), QStringLiteral("4|6"));
    EXPECT_EQ(log(), QStringList{QStringLiteral("增加消费|K1|60")});
}

// The journal always equals the sum of the lines, and points come from that sum.
TEST_F(Checkout, TheTotalIsTheSumOfTheLinesInCents) {
    putPriced("X1", 14.54, 1);
    putPriced("X2", 49.66, 1);
    putPriced("X3", 35.80, 1);
    put("A02", 3, 0.85);
    const sales::CheckoutDone done = sell("K1", whole(PayMode::CreditCard));
    EXPECT_EQ(done.total, yuan(102.80));
    // The lines come to 14.54 + 49.66 + 35.80 + 2.80 = 102.80, which gives 10 points. Counting
    // points line by line would give 1 + 4 + 3 + 0 = 8.
    EXPECT_EQ(done.points, 10);
    EXPECT_EQ(one(QStringLiteral("select [信用卡] from [金额记录]")).toDouble(), 102.80);
    EXPECT_EQ(yuan(one(QStringLiteral("select sum([总金额]) from [会员消费]")).toDouble()), yuan(102.80));
    EXPECT_EQ(member("K1"), QStringLiteral("100|602.8|12|2024-12-31 00:00:00"));
}

TEST_F(Checkout, EachModeJournalsItsPartAndOnlyTheCardLowersTheBalance) {
    const struct {
        // The parts of a payment are given in the order stored value, cash, credit card, the same
        // order as in the journal text beside them.
        sales::Payment pay;
        const char* journalled;
        double balance;
    } cases[] = {
        {sales::wholePayment(PayMode::Cash, yuan(30)), "0|30|0", 100},
        {sales::wholePayment(PayMode::CreditCard, yuan(30)), "0|0|30", 100},
        {sales::wholePayment(PayMode::StoredValue, yuan(30)), "30|0|0", 70},
        {{PayMode::Mixed, yuan(20), yuan(10), {}}, "20|10|0", 80},
        {{PayMode::Mixed, {}, yuan(10), yuan(20)}, "0|10|20", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journalled);
        // Each pass expects a balance counted from 100 and a single journal row, so what the
        // previous pass left is reset first.
        dm().run(QStringLiteral("update [会员信息] set [卡内余额]=100 where [会员卡号]='K1'"));
        dm().run(QStringLiteral("delete from [金额记录]"));
        sales::emptyBasket(dm());
        putPriced("X1", 30, 1);
        sell("K1", c.pay);
        EXPECT_EQ(rows(QStringLiteral("select [储值卡],[现金],[信用卡] from [金额记录]")),
                  QStringList{QString::fromUtf8(c.journalled)});
        EXPECT_EQ(one(QStringLiteral("select [卡内余额] from [会员信息] where [会员卡号]='K1'")).toDouble(), c.balance);
        // Consumption rows of earlier passes are not deleted, so the newest is read by descending
        // number.
        EXPECT_EQ(one(QStringLiteral("select [付款方式] from [会员消费] order by [编号] desc")).toString(),
                  sales::payModeText(c.pay.mode));
    }
}

// What the transaction reads is what counts: a member whose points or balance changed
// since the window opened keeps the change.
TEST_F(Checkout, TotalsAreComputedFromTheRowReadInsideTheTransaction) {
    put("A01", 3, 0.8);
    // Changes the member after the basket is filled and before the checkout: 50 - 30 = 20, 700 +
    // 30 = 730 and 102 + 3 = 105. Figures taken from the earlier row would give 70, 530 and 5.
    dm().run(QStringLiteral("update [会员信息] set [会员积分]=102,[卡内余额]=50,[消费总额]=700 where [会员卡号]='K1'"));
    sell("K1", whole(PayMode::StoredValue));
    EXPECT_EQ(member("K1"), QStringLiteral("20|730|105|2024-12-31 00:00:00"));
}

TEST_F(Checkout, APaymentThatDoesNotFitIsRefusedAndWritesNothing) {
    put("A01", 10, 1); // 125.00 against a balance of 100
    const QStringList before = everything();
    // Each payment is built to meet one particular refusal. 101 + 24 does add up to 125, so only
    // the balance of 100 stands in its way, and a mixed payment gets a different message there
    // than one made wholly from the card.
    const struct {
        sales::Payment pay;
        const char* message;
    } cases[] = {
        {sales::wholePayment(PayMode::StoredValue, yuan(125)), "卡内余额不足，请选用其它方式结帐！"},
        {{PayMode::Mixed, yuan(101), yuan(24), {}}, "储值卡内余额不足，请重新输入！"},
        {{PayMode::Mixed, yuan(20), yuan(10), {}}, "付款金额不等于应付金额，请重新输入！"},
        {sales::wholePayment(PayMode::Cash, yuan(12)), "付款金额不等于应付金额，请重新输入！"},
        {{PayMode::Mixed, yuan(100), yuan(30), yuan(-5)}, "付款金额不能为负数，请重新输入！"}, // adds up to 125
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            sell("K1", c.pay);
            ADD_FAILURE() << "the sale went through";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(everything(), before);
    }
    sales::emptyBasket(dm());
    try {
        sell("K1", whole(PayMode::Cash));
        ADD_FAILURE() << "an empty basket was sold";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("请选择要消费的商品！"));
    }
    // The snapshot was taken with a line in the basket and still matches now that the basket is
    // empty, so it does not cover the basket's own table.
    EXPECT_EQ(everything(), before);
}

// Lines may be negative, but a basket that adds up to less than nothing is neither a sale
// nor a return: refused in words that say so, whatever the payment, and nothing written.
TEST_F(Checkout, ANegativeTotalIsRefusedInItsOwnWords) {
    put("A02", 1);  // 1.10
    put("A01", -1); // -12.50
    const QStringList before = everything();
    const core::Money total = sales::basketTotal(sales::basketLines(dm()));
    // The cases below rest on this total of 1.10 - 12.50, so the test stops here if it is off.
    ASSERT_EQ(total, yuan(-11.40));
    const struct {
        Direction d;
        sales::Payment pay;
        const char* message;
    } cases[] = {
        {Direction::Sale, sales::wholePayment(PayMode::Cash, total), "消费金额合计不能为负数，请检查消费商品！"},
        {Direction::Sale, sales::wholePayment(PayMode::StoredValue, total), "消费金额合计不能为负数，请检查消费商品！"},
        {Direction::Sale, sales::wholePayment(PayMode::CreditCard, total), "消费金额合计不能为负数，请检查消费商品！"},
        {Direction::Sale, {PayMode::Mixed, yuan(10), yuan(-21.40), {}}, "消费金额合计不能为负数，请检查消费商品！"},
        {Direction::Return, sales::wholePayment(PayMode::StoredValue, {}), "退货金额合计不能为负数，请检查退货商品！"},
        {Direction::Return, sales::wholePayment(PayMode::Cash, {}), "退货金额合计不能为负数，请检查退货商品！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            sales::checkout(dm(), c.d, QStringLiteral("K1"), c.pay, {}, QStringLiteral("甲"),
                            QDateTime(QDate(2024, 5, 10), QTime(10, 30)));
            ADD_FAILURE() << "checked out";
        } catch (const core::Error& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(everything(), before);
    }
    // A basket that comes to nothing at all still goes through.
    sales::emptyBasket(dm());
    // The two lines cancel out to zero. Only a total below zero is refused, and a basket holding
    // lines is not treated as an empty one.
    put("A02", 1);
    put("A02", -1);
    EXPECT_EQ(sell("K1", whole(PayMode::Cash)).total, core::Money());
}

TEST_F(Checkout, GoodsWithoutStockCountingOrNoLongerListedWriteOnlyTheirConsumptionRow) {
    put("B01", 2);
    putPriced("GONE", 5, 1);
    sell("K2", whole(PayMode::Cash));
    EXPECT_EQ(sales().size(), 2);
    EXPECT_TRUE(movements().isEmpty());
    EXPECT_EQ(stock("B01"), QStringLiteral("0|0"));
    // Two B01 at 9.99 and one line of 5 make 24.98, so spending goes from 500 to 524.98 and points
    // rise by 2. Neither line touches the stock, yet both count for the member.
    EXPECT_EQ(member("K2"), QStringLiteral("0|524.98|2|2024-06-30 00:00:00"));
}

TEST_F(Checkout, DeletingAMiddleLineRenumbersTheRest) {
    put("A01", 1);
    put("A02", 1);
    put("B01", 1);
    sales::deleteBasketLine(dm(), 2);
    const std::vector<sales::BasketLine> lines = sales::basketLines(dm());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].code, QStringLiteral("A01"));
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(lines[1].code, QStringLiteral("B01"));
    EXPECT_EQ(sales::basketTotal(lines), yuan(22.49));
    // After the renumbering the next free number is 3, so a new line closes up to the rest with no
    // gap.
    EXPECT_EQ(put("A02", 2).number, 3);
    // Price, quantity and rate are replaced together and the amount is worked out again: 2 x 4 x
    // 0.5 = 4, which brings 22.49 to 26.49.
    EXPECT_EQ(sales::changeBasketLine(dm(), 3, yuan(2), 4, 0.5), yuan(4));
    EXPECT_EQ(sales::basketTotal(sales::basketLines(dm())), yuan(26.49));
}

// The largest price, quantity and rate the boxes take multiply to more than whole cents
// hold: such a line is refused in words and the basket keeps what it had.
TEST_F(Checkout, ALineBeyondAnyAmountIsRefusedAndTheBasketKept) {
    put("A01", 1);
    // Reads the basket table directly, since the basket is what has to stay unchanged here.
    const QStringList before = rows(QStringLiteral("select [单价],[数量],[折扣率],[总金额] from [临时会员消费]"));
    const struct {
        double quantity, rate;
    } cases[] = {{999999.999, 99.9999}, {-999999.999, 99.9999}, {999999, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        const core::Money price = core::Money::fromCents(999999999999); // 9999999999.99, the box's most
        // The first attempt changes the existing line and the second adds a new one, as both ways
        // into the basket have to refuse.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                if (attempt == 0)
                    sales::changeBasketLine(dm(), 1, price, c.quantity, c.rate);
                else
                    putPriced("Z01", price.yuan(), c.quantity, c.rate);
                ADD_FAILURE() << "accepted";
            } catch (const core::Error& e) {
                EXPECT_EQ(e.message(), QStringLiteral("商品金额过大，请检查单价、数量和折扣率！"));
            }
            EXPECT_EQ(rows(QStringLiteral("select [单价],[数量],[折扣率],[总金额] from [临时会员消费]")), before);
        }
    }
    // Just below the bound is still an amount, exact to the cent.
    EXPECT_EQ(sales::changeBasketLine(dm(), 1, core::Money::fromCents(999999999999), 99, 1),
              core::Money::fromCents(98999999999901));
}

// A failure at any statement of a sale or a return leaves the database as it was.
TEST_F(Checkout, AFailureAtAnyStatementLeavesNoRowOfTheSale) {
    // Each trigger stops the checkout at a different write. The conditions tell a balance update
    // from a spending update, and those on A02 and B01 strike at the second and third line, when
    // rows for earlier lines may already be written.
    const char* triggers[] = {
        "before update on [会员信息] when new.[卡内余额]<>old.[卡内余额]",
        "before insert on [金额记录]",
        "before update on [会员信息] when new.[消费总额]<>old.[消费总额]",
        "before update on [商品信息] when new.[商品编号]='A02'",
        "before insert on [商品进退单] when new.[商品编号]='A02'",
        "before insert on [会员消费] when new.[商品编号]='B01'",
        "before insert on [操作日志]",
    };
    put("A01", 1);
    put("A02", 2);
    put("B01", 1);
    const QStringList before = everything();
    for (Direction d : {Direction::Sale, Direction::Return}) {
        for (const char* t : triggers) {
            SCOPED_TRACE(t);
            // In SQLite, raise(abort) undoes only the failing statement and leaves the transaction
            // open, so clearing the earlier writes is up to the checkout. A temp trigger exists on
            // this connection alone.
            conn().exec(QStringLiteral("create temp trigger [停电] %1 begin select raise(abort, '磁盘已满'); end")
                            .arg(QString::fromUtf8(t)));
            // Both directions use the stored value, because the first trigger fires only when the
            // balance changes.
            try {
                if (d == Direction::Sale)
                    sell("K1", whole(PayMode::StoredValue));
                else
                    giveBack("K1", PayMode::StoredValue);
                ADD_FAILURE() << "the checkout went through";
            } catch (const core::Error& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘已满")));
            }
            // The trigger goes before the next pass, which creates another under the same name.
            conn().exec(QStringLiteral("drop trigger [停电]"));
            EXPECT_EQ(everything(), before);
            // Depth zero shows that the failed checkout ended its transaction and did not leave it
            // open for the next statement.
            EXPECT_EQ(conn().transactionDepth(), 0);
        }
    }
    // The basket has outlasted all the failures: 12.50 + 2.20 + 9.99 = 24.69 can still be sold
    // once the triggers are gone.
    EXPECT_EQ(sell("K1", whole(PayMode::StoredValue)).total, yuan(24.69));
}

TEST_F(Checkout, AReturnToTheCardRaisesTheBalanceAndLowersSpendingAndPoints) {
    putPriced("X1", 30, 1);
    const sales::CheckoutDone done = giveBack("K3", PayMode::StoredValue);
    EXPECT_EQ(done.balance, yuan(80));
    // K3 goes from 50 to 80 in balance, from 500 to 470 in spending and from 450 to 447 in points.
    EXPECT_EQ(member("K3"), QStringLiteral("80|470|447|2024-06-01 00:00:00"));
    EXPECT_EQ(rows(QStringLiteral("select [储值卡],[现金],[信用卡] from [金额记录]")), QStringList{"-30|0|0"});
    EXPECT_EQ(log(), QStringList{QStringLiteral("会员退货|K3|-30")});
}

TEST_F(Checkout, ACashReturnLeavesTheBalance) {
    putPriced("X1", 30, 1);
    giveBack("K1", PayMode::Cash);
    // The balance stays at 100 because the refund is journalled as cash, while spending and points
    // fall just as they do for a refund to the card.
    EXPECT_EQ(member("K1"), QStringLiteral("100|470|-1|2024-12-31 00:00:00"));
    EXPECT_EQ(rows(QStringLiteral("select [储值卡],[现金],[信用卡] from [金额记录]")), QStringList{"0|-30|0"});
}

TEST_F(Checkout, AReturnedStockItemGoesBackIntoStockWithAPositiveMovement) {
    put("A01", 2, 0.8);
    giveBack("K1", PayMode::Cash);
    EXPECT_EQ(stock("A01"), QStringLiteral("12|-2"));
    // The signs are opposite in the two tables: the movement is +2 because goods come in, while
    // the consumption row below is -2 because it takes back a sale.
    EXPECT_EQ(movements(), QStringList{QStringLiteral("2024-05-10 00:00:00|商品退货|A01|蛋白棒|条|12.5|2|0.8|20|甲")});
    EXPECT_EQ(sales(), QStringList{QStringLiteral("2024-05-10 11:00:00|K1|张三|A01|蛋白棒|条|12.5|-2|0.8|-20|甲|现金结帐|")});
}

TEST_F(Checkout, PointsMayGoBelowZeroOnAReturn) {
    putPriced("X1", 50, 1);
    giveBack("K1", PayMode::StoredValue);
    // 50 returned costs 5 points, so 2 becomes -3; the result is not held at zero.
    EXPECT_EQ(member("K1"), QStringLiteral("150|450|-3|2024-12-31 00:00:00"));
}

TEST_F(Checkout, TheReceiptListsTheLinesAndTheNewBalance) {
    put("A01", 3, 0.8);
    put("B01", 1);
    const sales::CheckoutDone done = sell("K1", whole(PayMode::StoredValue));
    // The receipt is made from the result of the checkout, so it shows the balance after the sale:
    // 100 - 30 - 9.99 = 60.01.
    const sales::Receipt r = sales::receiptFor(dm(), done, QStringLiteral("甲"), QDateTime(QDate(2024, 5, 10), QTime(10, 30)));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel1")), QStringLiteral("健身俱乐部"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel4")), QStringLiteral("2024-05-10 10:30"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel5")), QStringLiteral("甲（收费单）"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel7")), QStringLiteral("张三/K1"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel12")), QStringLiteral("60.01元"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel13")), QStringLiteral("0571-8888"));
    EXPECT_EQ(r.labels.value(QStringLiteral("QRLabel17")), QStringLiteral("滨江路8号"));
    // Stops the test before rows are read by index. Rows count from zero in the order the lines
    // were put in, so row 1 is B01.
    ASSERT_EQ(r.rows->rowCount(), 2);
    EXPECT_EQ(r.rows->value(1, QStringLiteral("商品名称")).toString(), QStringLiteral("淋浴"));
    EXPECT_DOUBLE_EQ(r.rows->value(0, QStringLiteral("总金额")).toDouble(), 30.0);
}

// Two desks on one file, each with its own connection: the shop counter sells from the
// card and the reception tops it up, each window having read the member when it opened.
// Every payment lands on the balance as the row holds it, the receipts show that row, and
// a sale the balance no longer covers is refused.
TEST_F(Checkout, TwoDesksOnOneFileNeverLoseAPayment) {
    db::DataModule counter;
    // A second connection to the same file, separate from the one behind dm().
    counter.mainADOC.open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
    const QDateTime now(QDate(2024, 5, 10), QTime(10, 30));
    auto sellAtCounter = [&](core::Money price) {
        sales::emptyBasket(counter);
        sales::addBasketLine(counter, {QStringLiteral("X1"), QStringLiteral("自选"), QStringLiteral("件"), price}, 1, 1);
        return sales::checkout(counter, Direction::Sale, QStringLiteral("K1"),
                               sales::wholePayment(PayMode::StoredValue, price), {}, QStringLiteral("乙"), now);
    };
    // Takes the member as a window showed it, which may be out of date by the time of saving.
    // Every call also checks that the receipt prints the balance that was returned.
    auto topUp = [&](const members::PaymentMember& shown, double amount, double bonus) {
        reports::Labels receipt;
        const core::Money balance =
            members::saveRecharge(dm(), {shown, yuan(amount), yuan(bonus), {}}, QStringLiteral("甲"), now, &receipt);
        EXPECT_EQ(receipt.value(QStringLiteral("QRLabel7")), QStringLiteral("卡内余额：") + balance.shortestText());
        return balance;
    };

    // The reception opens the top-up on 100.00; the counter sells 30.00 meanwhile.
    const members::PaymentMember shown = *members::readMember(dm(), QStringLiteral("K1"));
    EXPECT_EQ(shown.balance, yuan(100));
    EXPECT_EQ(sellAtCounter(yuan(30)).balance, yuan(70));
    // 70 + 50 + 10 = 130, counted from the row as the sale left it; counting from the 100 in shown
    // would give 160 and lose the sale.
    EXPECT_EQ(topUp(shown, 50, 10), yuan(130));

    // The counter's window read 130.00; the reception adds 20.00, so 140.00 is covered.
    EXPECT_EQ(sales::readSaleMember(counter, QStringLiteral("K1"))->balance, yuan(130));
    EXPECT_EQ(topUp(*members::readMember(dm(), QStringLiteral("K1")), 20, 0), yuan(150));
    EXPECT_EQ(sellAtCounter(yuan(140)).balance, yuan(10));

    // A sale the balance no longer covers is refused, whatever a window showed: 30.00 on 10.00.
    put("A01", 3, 0.8);
    const QStringList before = everything();
    try {
        sell("K1", whole(PayMode::StoredValue));
        ADD_FAILURE() << "a sale beyond the balance went through";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("卡内余额不足，请选用其它方式结帐！"));
    }
    EXPECT_EQ(everything(), before);

    // Spending is 500 + 30 + 140 = 670 and points are 2 + 3 + 14 = 19, so the top-ups add to
    // neither, and the refused sale leaves no trace.
    EXPECT_EQ(member("K1"), QStringLiteral("10|670|19|2024-12-31 00:00:00"));
    EXPECT_EQ(rows(QStringLiteral("select [储值卡] from [金额记录] order by [编号]")),
              (QStringList{QStringLiteral("30"), QStringLiteral("140")}));
    // 50 + 10 from the first top-up and 20 from the second; the bonus is kept in a column of its
    // own.
    EXPECT_EQ(one(QStringLiteral("select sum([充值金额]+[优惠金额]) from [会员充值] where [会员卡号]='K1'")).toInt(), 80);
    counter.closeAll();
}

} // namespace
