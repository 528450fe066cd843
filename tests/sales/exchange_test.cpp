#include "core/errors.h"
#include "sales/exchange.h"
#include "tests/sales/till.h"

namespace {

class Exchange : public salestest::TillOn<testsupport::RulesTest> {
protected:
    Exchange() { sales::emptyExchangeBasket(dm()); }

    void goodsLine(const char* code, const char* name, double quantity, long long unitPoints) {
        sales::ExchangeLine l;
        l.code = QString::fromUtf8(code);
        l.name = QString::fromUtf8(name);
        l.quantity = quantity;
        l.points = sales::linePoints(quantity, unitPoints);
        l.remark = QStringLiteral(" 前台 ");
        sales::addExchangeLine(dm(), l);
    }
    void daysLine(long long points) {
        sales::ExchangeLine l;
        l.code = QString::fromUtf8(sales::kMembershipCode);
        l.name = QString::fromUtf8(sales::kMembershipItem);
        l.points = points;
        l.remark = QStringLiteral("按窗口所示");
        sales::addExchangeLine(dm(), l);
    }
    sales::ExchangeSaved save(const char* card) {
        return sales::saveExchange(dm(), QString::fromUtf8(card), QStringLiteral("甲"), QDate(2024, 5, 10));
    }
    long long lastId() { return one(QStringLiteral("select max([编号]) from [兑换商品]")).toLongLong(); }
    void ratio(int points, int days) {
        dm().run(QStringLiteral("update [其它设置] set [使用积分]=:p,[兑换会籍]=:d"), {{"p", points}, {"d", days}});
    }
};

TEST(ExchangeDays, PointsTimesDaysDivPoints) {
    const struct {
        long long x, p, d, days;
    } cases[] = {{250, 100, 30, 75}, {99, 100, 1, 0}, {250, 0, 30, 0}, {1000, 1000, 30, 30}, {0, 100, 30, 0}};
    for (const auto& c : cases) EXPECT_EQ(sales::daysFor(c.x, {c.p, c.d}), c.days) << c.x << " " << c.p << " " << c.d;
    EXPECT_EQ(sales::ratioText({1000, 30}), QStringLiteral("使用1000积分可换30天会籍"));
    EXPECT_EQ(sales::membershipResultText(75, QDate(2024, 8, 15)), QStringLiteral("会籍增加75天，截止日期到2024-08-15"));
}

TEST_F(Exchange, MembershipDaysMoveTheExpiryAndDeletingTakesThemBack) {
    daysLine(250);
    const sales::ExchangeSaved saved = save("K3");
    EXPECT_EQ(saved.points, 200);
    EXPECT_EQ(saved.expiry, QDate(2024, 8, 15));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|200|2024-08-15 00:00:00"));
    EXPECT_EQ(exchanges(), QStringList{QStringLiteral(
                               "K3|450|000000|积分换会籍|2024-05-10 00:00:00|1|250|会籍增加75天，截止日期到2024-08-15|75")});
    EXPECT_TRUE(movements().isEmpty()); // the membership item is not stock-counted

    // The ratio changes before the deletion: the days the exchange added come back off.
    ratio(100, 60);
    const sales::ExchangeDeleted gone =
        sales::deleteExchange(dm(), lastId(), QStringLiteral("甲"), QDate(2024, 5, 11));
    EXPECT_EQ(gone.points, 450);
    EXPECT_EQ(gone.expiry, QDate(2024, 6, 1));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|450|2024-06-01 00:00:00"));
    EXPECT_EQ(count(QStringLiteral("兑换商品")), 0);
    EXPECT_EQ(log(), (QStringList{QStringLiteral("增加兑换商品|K3|0"), QStringLiteral("删除兑换商品|K3|0")}));
}

TEST_F(Exchange, FewPointsOrNoRatioCostPointsButMoveNoDays) {
    ratio(100, 1);
    daysLine(99);
    save("K3");
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|351|2024-06-01 00:00:00"));
    ratio(0, 30);
    sales::emptyExchangeBasket(dm());
    daysLine(51);
    save("K3");
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|300|2024-06-01 00:00:00"));
    EXPECT_EQ(rows(QStringLiteral("select [会籍天数],[备注] from [兑换商品] order by [编号]")),
              (QStringList{QStringLiteral("0|会籍增加0天，截止日期到2024-06-01"),
                           QStringLiteral("0|会籍增加0天，截止日期到2024-06-01")}));
}

TEST_F(Exchange, ABasketAboveThePointsIsRefusedWhole) {
    goodsLine("T02", "水杯", 1, 300);
    goodsLine("T03", "背包", 1, 200);
    const QStringList before = everything();
    try {
        save("K3");
        ADD_FAILURE() << "500 points were spent out of 450";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("兑换商品所需积分大于余额积分，不能兑换！"));
    }
    EXPECT_EQ(everything(), before);
}

TEST_F(Exchange, EachRowKeepsThePointsBeforeItsLineAndStockGoodsMove) {
    goodsLine("T02", "水杯", 1, 300);
    goodsLine("T01", "毛巾", 3, 10);
    const sales::ExchangeSaved saved = save("K3");
    EXPECT_EQ(saved.points, 120);
    EXPECT_EQ(rows(QStringLiteral("select [会员积分],[兑换积分],[备注] from [兑换商品] order by [编号]")),
              (QStringList{QStringLiteral("450|300|前台"), QStringLiteral("150|30|前台")}));
    EXPECT_EQ(stock("T01"), QStringLiteral("2|0"));
    EXPECT_EQ(stock("T02"), QStringLiteral("0|0")); // not stock-counted
    EXPECT_EQ(movements(), QStringList{QStringLiteral("2024-05-10 00:00:00|兑换商品|T01|毛巾|条|0|-3|1|0|甲")});

    sales::deleteExchange(dm(), lastId(), QStringLiteral("乙"), QDate(2024, 5, 12));
    EXPECT_EQ(stock("T01"), QStringLiteral("5|0"));
    EXPECT_EQ(movements().value(1), QStringLiteral("2024-05-12 00:00:00|兑换商品删除|T01|毛巾|条|0|3|1|0|乙"));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|150|2024-06-01 00:00:00"));
}

// Two membership lines in one basket: each remark tells the expiry written for it.
TEST_F(Exchange, TwoMembershipLinesEachShowTheExpiryTheyWrote) {
    daysLine(100);
    daysLine(200);
    save("K3");
    EXPECT_EQ(rows(QStringLiteral("select [会员积分],[备注],[会籍天数] from [兑换商品] order by [编号]")),
              (QStringList{QStringLiteral("450|会籍增加30天，截止日期到2024-07-01|30"),
                           QStringLiteral("350|会籍增加60天，截止日期到2024-08-30|60")}));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|150|2024-08-30 00:00:00"));
}

TEST_F(Exchange, DeletingTheBasketLineRenumbers) {
    goodsLine("T01", "毛巾", 1, 10);
    goodsLine("T02", "水杯", 1, 300);
    goodsLine("T03", "背包", 1, 200);
    sales::deleteExchangeLine(dm(), 1);
    const std::vector<sales::ExchangeLine> lines = sales::exchangeLines(dm());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].number, 1);
    EXPECT_EQ(lines[0].name, QStringLiteral("水杯"));
    EXPECT_EQ(lines[1].number, 2);
    EXPECT_EQ(sales::exchangeTotal(lines), 500);
}

TEST_F(Exchange, AFailureAtAnyStatementOfASaveOrADeletionLeavesEverythingAsBefore) {
    const char* triggers[] = {
        "before update on [商品信息]",
        "before insert on [商品进退单]",
        "before insert on [兑换商品] when new.[商品名称]='积分换会籍'",
        "before update on [会员信息] when new.[到期日期]<>old.[到期日期]",
        "before update on [会员信息] when new.[会员积分]<>old.[会员积分]",
        "before insert on [操作日志]",
    };
    goodsLine("T01", "毛巾", 2, 10);
    daysLine(100);
    const QStringList before = everything();
    for (const char* t : triggers) {
        SCOPED_TRACE(t);
        conn().exec(QStringLiteral("create temp trigger [停电] %1 begin select raise(abort, '磁盘已满'); end")
                        .arg(QString::fromUtf8(t)));
        EXPECT_THROW(save("K3"), core::Error);
        conn().exec(QStringLiteral("drop trigger [停电]"));
        EXPECT_EQ(everything(), before);
    }
    save("K3");
    const QStringList saved = everything();
    const long long towel = lastId() - 1, days = lastId();
    const struct {
        const char* trigger;
        long long id;
    } deletions[] = {
        {"before update on [商品信息]", towel},
        {"before insert on [商品进退单]", towel},
        {"before delete on [兑换商品] when old.[商品名称]='积分换会籍'", days},
        {"before update on [会员信息] when new.[到期日期]<>old.[到期日期]", days},
        {"before update on [会员信息] when new.[会员积分]<>old.[会员积分]", towel},
        {"before insert on [操作日志]", days},
    };
    for (const auto& d : deletions) {
        SCOPED_TRACE(d.trigger);
        conn().exec(QStringLiteral("create temp trigger [停电] %1 begin select raise(abort, '磁盘已满'); end")
                        .arg(QString::fromUtf8(d.trigger)));
        EXPECT_THROW(sales::deleteExchange(dm(), d.id, QStringLiteral("甲"), QDate(2024, 5, 10)), core::Error);
        conn().exec(QStringLiteral("drop trigger [停电]"));
        EXPECT_EQ(everything(), saved);
    }
    sales::deleteExchange(dm(), days, QStringLiteral("甲"), QDate(2024, 5, 10));
    EXPECT_EQ(member("K3"), QStringLiteral("50|500|430|2024-06-01 00:00:00"));
}

} // namespace
