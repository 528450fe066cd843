// 数据清理: the journals emptied in one transaction; what live data still needs stays.
#include "core/errors.h"
#include "db/schema.h"
#include "maintenance/cleanup.h"
#include "tests/frontdesk/club.h"
#include "tests/support/fixture.h"

namespace {

using testsupport::insertRow;

// The constructor fills the tables with rows on both sides of each rule, some that cleanup must
// delete and some that it must keep, measured against the fixed time 2024-05-10 10:00:00. One test
// runs maintenance::cleanupJournals once and checks what remains, table by table. The other makes
// the delete fail at one table after another and uses everything() to compare the whole database
// before and after.
class CleanupTest : public testsupport::DataTest {
protected:
    CleanupTest() {
        db::Connection& c = conn();
        club::addType(c, {QStringLiteral("十次卡"), 10});
        // The balance, points and counts stand on the member's own row; they must survive although
        // the journals behind them are emptied.
        club::addMember(c, QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("十次卡"),
                        {{QStringLiteral("卡内余额"), 88.5},
                         {QStringLiteral("会员积分"), 120},
                         {QStringLiteral("有效次数"), 7},
                         {QStringLiteral("刷卡次数"), 3},
                         {QStringLiteral("衣柜编号"), QStringLiteral("L01")},
                         {QStringLiteral("到期日期"), QDate(2024, 8, 1)}});
        for (int d = 1; d <= 3; ++d) club::addVisit(c, QStringLiteral("A1"), QDateTime(QDate(2024, 5, d), QTime(9, 0)));
        // This and the next four rows give each of these journals something to delete, so a count
        // of zero later means that cleanup removed it.
        insertRow(c, QStringLiteral("会员充值"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("充值金额"), 100}});
        insertRow(c, QStringLiteral("金额记录"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("现金"), 12}});
        insertRow(c, QStringLiteral("会员消费"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("总金额"), 12}});
        insertRow(c, QStringLiteral("商品进退单"), {{QStringLiteral("商品编号"), QStringLiteral("000001")}, {QStringLiteral("数量"), 5}});
        insertRow(c, QStringLiteral("兑换商品"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("兑换积分"), 50}});
        // Leave: ended, ending today, still to come.
        club::addLeave(c, QStringLiteral("A1"), QDate(2024, 4, 1), QDate(2024, 4, 30));
        // Ends today and must stay. The end is stored as midnight, which is earlier than the
        // current 10:00, so the comparison has to be made by day and not by time.
        club::addLeave(c, QStringLiteral("A1"), QDate(2024, 5, 1), QDate(2024, 5, 10));
        club::addLeave(c, QStringLiteral("A1"), QDate(2024, 6, 1), QDate(2024, 6, 5));
        // The locker: rented now, after an earlier rental given back.
        insertRow(c, QStringLiteral("衣柜设置"), {{QStringLiteral("衣柜编号"), QStringLiteral("L01")},
                                                  {QStringLiteral("状态"), QStringLiteral("已租")},
                                                  {QStringLiteral("会员卡号"), QStringLiteral("A1")}});
        // Two ways for a rental to be over, 注销 and 退柜; both rows must go, while the third, still
        // 租用, stays.
        club::addRental(c, QStringLiteral("A1"), QStringLiteral("L01"), QDate(2024, 1, 31), QStringLiteral("注销"));
        club::addRental(c, QStringLiteral("A1"), QStringLiteral("L01"), QDate(2024, 1, 31), QStringLiteral("退柜"));
        club::addRental(c, QStringLiteral("A1"), QStringLiteral("L01"), QDate(2024, 9, 30));
        // Lessons: purchase 1 has 2 of 3 left, purchase 2 is used up, the copy 3 outlived its
        // purchase row (the member was once deleted) and still has 4.
        for (int n = 1; n <= 3; ++n) {
            // The number is set by hand because a purchase and its copy belong together through
            // the same [编号].
            const QVariantMap row{{QStringLiteral("编号"), n}, {QStringLiteral("会员卡号"), QStringLiteral("A1")},
                                  {QStringLiteral("教练姓名"), QStringLiteral("李教练")}, {QStringLiteral("数量"), 3}};
            if (n != 3) insertRow(c, QStringLiteral("购买私教"), row);
            QVariantMap copy = row;
            // For n = 1, 2, 3 the copy gets 2, 0 and 4. Cleanup therefore keeps purchase 1 and
            // copies 1 and 3, and drops purchase 2 with its copy.
            copy[QStringLiteral("数量")] = QList<int>{2, 0, 4}[n - 1];
            insertRow(c, QStringLiteral("购买私教副本"), copy);
        }
        insertRow(c, QStringLiteral("私教消费"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")}, {QStringLiteral("消费数量"), 1}});
        // 6 is the sum of the lessons left, 2 + 0 + 4. Dropping only the used-up copy leaves 2 +
        // 4, so the summary still agrees without being changed.
        insertRow(c, QStringLiteral("会员私教汇总"), {{QStringLiteral("会员卡号"), QStringLiteral("A1")},
                                                      {QStringLiteral("教练姓名"), QStringLiteral("李教练")},
                                                      {QStringLiteral("数量"), 6}});
        // Reminders: one-off past and to come (today 10:00 is now), daily, monthly, yearly.
        club::addEvent(c, QStringLiteral("A1"), 0, QStringLiteral("2024-05-10 09:59:59"), QStringLiteral("过去的"));
        // Due at exactly the current time, which does not yet count as past; the row above is one
        // second earlier and goes.
        club::addEvent(c, QStringLiteral("A1"), 0, QStringLiteral("2024-05-10 10:00:00"), QStringLiteral("现在的"));
        // The repeating kinds store no year, and as text their times sort before "2024-05-10
        // 10:00:00". Cleanup must look at the kind as well, or a plain comparison would delete
        // these three as past.
        club::addEvent(c, QStringLiteral("A1"), 1, QStringLiteral("08:00:00"), QStringLiteral("每天"));
        club::addEvent(c, QStringLiteral("A1"), 2, QStringLiteral("05 08:00:00"), QStringLiteral("每月"));
        club::addEvent(c, QStringLiteral("A1"), 3, QStringLiteral("12-25 08:00:00"), QStringLiteral("每年"));
    }

    // Every row of every table of the file, to compare a database with itself.
    QStringList everything() {
        QStringList all;
        for (const db::schema::Table& t : db::schema::tables()) {
            const QString name = QString::fromUtf8(t.name);
            // Without an order SQLite promises no sequence, so tables with a row key are sorted to
            // make two calls comparable.
            const QString order = db::schema::hasRowKey(name) ? QStringLiteral(" order by [编号]") : QString();
            // The main prefix keeps a temporary table of the same name from being read instead.
            for (const QString& r : rows(QStringLiteral("select * from main.[%1]%2").arg(name, order)))
                all << name + QLatin1Char(':') + r;
        }
        return all;
    }
};

TEST_F(CleanupTest, EmptiesTheJournalsAndKeepsWhatLiveDataNeeds) {
    const QString member = rows(QStringLiteral("select * from [会员信息]")).join(QLatin1Char('\n'));
    // Noted before the cleanup, since afterwards the table is empty and the highest number can no
    // longer be read from it.
    const long long lastVisit = one(QStringLiteral("select max([编号]) from [会员登记]")).toLongLong();
    maintenance::cleanupJournals(dm(), testsupport::defaultNow());

    // These seven are emptied completely; the tables checked below with row contents lose only
    // part of their rows or none.
    for (const char* t : {"兑换商品", "会员充值", "会员登记", "会员消费", "金额记录", "商品进退单", "私教消费"})
        EXPECT_EQ(count(QString::fromUtf8(t)), 0) << t;
    EXPECT_EQ(rows(QStringLiteral("select * from [会员信息]")).join(QLatin1Char('\n')), member);
    EXPECT_EQ(rows(QStringLiteral("select [开始日期],[结束日期] from [会员请假] order by [编号]")),
              (QStringList{QStringLiteral("2024-05-01 00:00:00|2024-05-10 00:00:00"),
                           QStringLiteral("2024-06-01 00:00:00|2024-06-05 00:00:00")}));
    EXPECT_EQ(rows(QStringLiteral("select [出租状态],[截止日期] from [衣柜出租]")),
              QStringList{QStringLiteral("租用|2024-09-30 00:00:00")});
    EXPECT_EQ(rows(QStringLiteral("select [状态],[会员卡号] from [衣柜设置]")), QStringList{QStringLiteral("已租|A1")});
    EXPECT_EQ(rows(QStringLiteral("select [编号],[数量] from [购买私教]")), QStringList{QStringLiteral("1|3")});
    EXPECT_EQ(rows(QStringLiteral("select [编号],[数量] from [购买私教副本] order by [编号]")),
              (QStringList{QStringLiteral("1|2"), QStringLiteral("3|4")}));
    EXPECT_EQ(rows(QStringLiteral("select [数量] from [会员私教汇总]")), QStringList{QStringLiteral("6")});
    EXPECT_EQ(rows(QStringLiteral("select [提醒内容] from [事件提醒] order by [编号]")),
              (QStringList{QStringLiteral("现在的"), QStringLiteral("每天"), QStringLiteral("每月"), QStringLiteral("每年")}));
    EXPECT_EQ(count(QStringLiteral("会员卡类型")), 1);
    EXPECT_EQ(count(QStringLiteral("操作人员")), 1);

    // A row number given out once is never given out again.
    club::addVisit(conn(), QStringLiteral("A1"), testsupport::defaultNow());
    // A plain SQLite row key starts again at 1 once its table is empty; the new visit must get a
    // number above the old ones instead.
    EXPECT_GT(one(QStringLiteral("select max([编号]) from [会员登记]")).toLongLong(), lastVisit);
}

// Each table in turn refuses its delete half way through: the whole cleanup is undone.
TEST_F(CleanupTest, AFailureAtAnyTableLeavesTheDatabaseExactlyAsBefore) {
    const QStringList before = everything();
    // The seven emptied tables and the five that are only thinned out. The trigger fires per
    // deleted row, so it depends on the fixture having a row to delete in each.
    for (const char* t : {"兑换商品", "购买私教", "购买私教副本", "会员充值", "会员登记", "会员请假", "会员消费", "金额记录",
                          "商品进退单", "事件提醒", "私教消费", "衣柜出租"}) {
        SCOPED_TRACE(t);
        // raise(abort) undoes only the running statement and leaves the transaction open. Deletes
        // already made in other tables come back only if cleanupJournals rolls the transaction
        // back.
        conn().exec(QStringLiteral("create trigger [停电] before delete on [%1] begin select raise(abort, '磁盘已满'); end;")
                        .arg(QString::fromUtf8(t)));
        try {
            maintenance::cleanupJournals(dm(), testsupport::defaultNow());
            ADD_FAILURE() << "cleaned up";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("磁盘已满"))) << e.message().toStdString();
        }
        // Every pass creates a trigger of this same name, so it has to be dropped before the next
        // one.
        conn().exec(QStringLiteral("drop trigger [停电];"));
        EXPECT_EQ(everything(), before);
        // A transaction left open would make the next pass run inside it.
        EXPECT_EQ(conn().transactionDepth(), 0);
    }
}

} // namespace
