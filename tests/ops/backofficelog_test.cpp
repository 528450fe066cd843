// The log of the back-office writes: leave, personal training, staff and positions,
// lockers and the cleanup. Each action leaves exactly one row with its function, card,
// operator, time, summary and money; the same action failing at its commit, or unable to
// write its row, leaves the database, the log included, exactly as it was.
#include "core/clock.h"
#include "core/errors.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "db/faults.h"
#include "lockers/catalogue.h"
#include "lockers/rental.h"
#include "maintenance/cleanup.h"
#include "members/leave.h"
#include "settings/staff.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"
#include "training/lessons.h"
#include "training/trainingviews.h"

#include <functional>

namespace {

// The clock is set to this day and the dates in the expected summaries are worked out from it.
const QDate kToday(2024, 5, 10);

class BackOfficeLog : public testsupport::RulesTest {
public:
    using RulesTest::dm;
    using RulesTest::one;
    BackOfficeLog() {
        setNow(QDateTime(kToday, QTime(9, 30)));
        club::addMember(conn(), QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("月卡"),
                        {{QStringLiteral("到期日期"), QDate(2024, 6, 30)}});
        // A position row added in the list and not yet named.
        blankPosition = settings::addPosition(dm());
    }
    QString op() const { return core::session().operatorName; }
    // The highest number in a table, used to reach the row that an earlier action has just
    // created.
    long long last(const char* table) {
        return one(QStringLiteral("select max([编号]) from [%1]").arg(QString::fromUtf8(table))).toLongLong();
    }
    // Dereferenced unchecked, so it can be called only while A1 rents G1, that is, between the
    // renting and the return. The renewal and the return each read the rental afresh.
    lockers::RunningRental rental() { return *lockers::rentalOfMember(dm(), QStringLiteral("A1"), QStringLiteral("G1")); }
    // Lessons cost 100.00 each, so three come to 300. A gift carries the same unit price, yet its
    // log row must show an amount of 0.
    training::Purchase purchase(int n, bool gift) {
        training::Purchase p;
        p.member = *training::readTrainingMember(dm(), QStringLiteral("A1"));
        p.coach = QStringLiteral("王教练");
        p.unitPrice = core::Money::fromCents(10000);
        p.quantity = n;
        p.gift = gift;
        p.date = kToday;
        return p;
    }
    settings::StaffMember coach() {
        settings::StaffMember s;
        s.name = QStringLiteral("李教练");
        s.position = QStringLiteral("健身教练");
        return s;
    }
    // Every row of every table of the file.
    QStringList everything() {
        // Lists the tables from the file's own schema, so a new table is covered without a change
        // here. Each row is prefixed with its table's name, and the fixed order by rowid lets two
        // snapshots be compared as plain lists.
        QStringList all;
        for (const QString& t : rows(QStringLiteral("select name from sqlite_master where type='table' order by name")))
            for (const QString& r : rows(QStringLiteral("select * from main.[%1] order by rowid").arg(t))) all << t + QLatin1Char(':') + r;
        return all;
    }
    // Number of the unnamed position; the actions that name, rename and delete a position all use
    // it.
    long long blankPosition = 0;
};

// Expected values for the whole log row except time and operator, which are the same for all
// actions. The amount is negative where money goes back, as with a deleted purchase or a returned
// deposit.
struct Action {
    const char* what;
    QString function;
    QString card;
    QString summary;
    QString amount; // as stored
    std::function<void(BackOfficeLog&)> run;
};

TEST_F(BackOfficeLog, EveryActionLeavesOneRowAndNoneWhenItFails) {
    // The actions form one story, and each starts from the state the earlier ones left, so moving
    // or removing one changes the numbers expected later. The cleanup comes last and counts what
    // is left by then: the one lesson used, and the three rental rows of the renting, the renewal
    // and the return.
    const Action actions[] = {
        {"leave saved", QStringLiteral("会员请假"), QStringLiteral("A1"),
         QStringLiteral("请假 2024-05-20 至 2024-05-30（10天）；到期日期 2024-06-30 → 2024-07-10"), QStringLiteral("0"),
         [](BackOfficeLog& t) {
             // From 20 to 30 May is 10 days, which moves the expiry from 30 June to 10 July.
             // Ending the leave on the 25th takes 5 of them back, giving 5 July, and deleting it
             // takes the other 5, which restores 30 June.
             members::saveLeave(t.dm(), {*members::readLeaveMember(t.dm(), QStringLiteral("A1")), QDate(2024, 5, 20),
                                         QDate(2024, 5, 30), QString()},
                                t.op(), kToday);
         }},
        {"leave ended early", QStringLiteral("会员销假"), QStringLiteral("A1"),
         QStringLiteral("销假，结束日期 2024-05-30 → 2024-05-25；到期日期 2024-07-10 → 2024-07-05"), QStringLiteral("0"),
         [](BackOfficeLog& t) { members::endLeaveEarly(t.dm(), t.last("会员请假"), QDate(2024, 5, 25), kToday); }},
        {"leave deleted", QStringLiteral("删除请假"), QStringLiteral("A1"),
         QStringLiteral("删除请假 2024-05-20 至 2024-05-25；到期日期 2024-07-05 → 2024-06-30"), QStringLiteral("0"),
         [](BackOfficeLog& t) { members::deleteLeave(t.dm(), t.last("会员请假"), kToday); }},
        {"lessons bought", QStringLiteral("购买私教"), QStringLiteral("A1"),
         QStringLiteral("购买私教 张三，教练 王教练，3节 × 100.00"), QStringLiteral("300"),
         [](BackOfficeLog& t) { training::savePurchase(t.dm(), t.purchase(3, false), t.op()); }},
        {"lessons given", QStringLiteral("购买私教"), QStringLiteral("A1"), QStringLiteral("赠送私教 张三，教练 王教练，2节"),
         QStringLiteral("0"), [](BackOfficeLog& t) { training::savePurchase(t.dm(), t.purchase(2, true), t.op()); }},
        {"lesson used", QStringLiteral("私教消费"), QStringLiteral("A1"),
         QStringLiteral("私教消费 1节，教练 王教练；剩余数量 3 → 2"), QStringLiteral("0"),
         [](BackOfficeLog& t) {
             // The lowest number is the purchase of three lessons, not the later gift, so using
             // one leaves 3 → 2.
             training::saveConsumption(t.dm(),
                                       {*training::readTrainingMember(t.dm(), QStringLiteral("A1")),
                                        t.one(QStringLiteral("select min([编号]) from [购买私教]")).toLongLong(), 1, kToday,
                                        QString()},
                                       t.op());
         }},
        {"purchase deleted", QStringLiteral("私教管理"), QStringLiteral("A1"),
         QStringLiteral("删除私教购买 张三，教练 王教练，2024-05-10 3节，总金额 300.00"), QStringLiteral("-300"),
         [](BackOfficeLog& t) {
             // Still the purchase of three. The row takes back its full price, -300, although one
             // lesson has been used.
             training::deletePurchase(t.dm(), t.one(QStringLiteral("select min([编号]) from [购买私教]")).toLongLong());
         }},
        {"member's coach chosen", QStringLiteral("选择教练"), QStringLiteral("A1"), QStringLiteral("健身教练 （空） → 王教练"),
         QStringLiteral("0"),
         [](BackOfficeLog& t) { training::setMemberCoach(t.dm(), QStringLiteral("A1"), QStringLiteral("王教练")); }},
        {"employee added", QStringLiteral("员工设置"), {}, QStringLiteral("增加员工 李教练，职务 健身教练，状态 正常"),
         QStringLiteral("0"), [](BackOfficeLog& t) { settings::saveStaff(t.dm(), t.coach()); }},
        {"employee modified", QStringLiteral("员工设置"), {}, QStringLiteral("修改员工 李教练：状态 正常 → 离职"),
         QStringLiteral("0"),
         [](BackOfficeLog& t) {
             // The same employee built again, now with the number of the stored row so that it is
             // changed rather than added. The status alone differs, hence the single change in the
             // summary.
             settings::StaffMember s = t.coach();
             s.id = t.last("员工设置");
             s.status = QStringLiteral("离职");
             settings::saveStaff(t.dm(), s);
         }},
        {"employee deleted", QStringLiteral("员工设置"), {}, QStringLiteral("删除员工 李教练（健身教练）"), QStringLiteral("0"),
         [](BackOfficeLog& t) { settings::deleteStaff(t.dm(), t.last("员工设置")); }},
        {"position named", QStringLiteral("员工设置"), {}, QStringLiteral("增加职务 前台"), QStringLiteral("0"),
         [](BackOfficeLog& t) { settings::renamePosition(t.dm(), t.blankPosition, QStringLiteral(" 前台 ")); }},
        {"position renamed", QStringLiteral("员工设置"), {}, QStringLiteral("职务 前台 → 前台主管"), QStringLiteral("0"),
         [](BackOfficeLog& t) { settings::renamePosition(t.dm(), t.blankPosition, QStringLiteral("前台主管")); }},
        {"position deleted", QStringLiteral("员工设置"), {}, QStringLiteral("删除职务 前台主管"), QStringLiteral("0"),
         [](BackOfficeLog& t) { settings::deletePosition(t.dm(), t.blankPosition); }},
        {"lockers added", QStringLiteral("衣柜设置"), {}, QStringLiteral("增加衣柜 G1 至 G3，共3个，押金 50.00"),
         QStringLiteral("0"),
         [](BackOfficeLog& t) {
             // The prefix and the range 1 to 3 give the codes G1, G2 and G3. G3 is edited and
             // deleted below, and G1 is the one rented.
             lockers::addLockers(t.dm(), {QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("3"),
                                          core::Money::fromCents(5000), QString()});
         }},
        {"locker edited", QStringLiteral("衣柜设置"), {}, QStringLiteral("修改衣柜 G3：押金 50.00 → 60.00；状态 可用 → 损坏"),
         QStringLiteral("0"),
         [](BackOfficeLog& t) {
             const lockers::Locker l = *lockers::lockerByCode(t.dm(), QStringLiteral("G3"));
             // Code, name and remark go back as they were read, so the summary lists only deposit
             // and status. On the runs made to fail the call throws before the comparison, so the
             // ASSERT is judged only on the run that succeeds.
             ASSERT_EQ(lockers::editLocker(t.dm(), {l.id, l.code, l.name, core::Money::fromCents(6000), lockers::kDamaged,
                                                     l.remark}),
                       lockers::EditProblem::None);
         }},
        {"locker deleted", QStringLiteral("衣柜设置"), {}, QStringLiteral("删除衣柜 G3（G3衣柜）"), QStringLiteral("0"),
         [](BackOfficeLog& t) { lockers::deleteLocker(t.dm(), lockers::lockerByCode(t.dm(), QStringLiteral("G3"))->id); }},
        {"locker rented", QStringLiteral("衣柜查询管理"), QStringLiteral("A1"),
         QStringLiteral("出租衣柜 G1，2024-05-10 至 2024-06-09，租金 40.00，押金 50.00"), QStringLiteral("90"),
         [](BackOfficeLog& t) {
             // Thirty days from 10 May end on 9 June. The amount is the rent of 40.00 plus the
             // 50.00 deposit set when the lockers were added, together 90.
             ASSERT_EQ(lockers::rentLocker(t.dm(), {QStringLiteral("A1"), QStringLiteral("张三"), QString()},
                                           {QStringLiteral("G1"), kToday, kToday.addDays(30), core::Money::fromCents(4000),
                                            QString()},
                                           kToday),
                       lockers::RentProblem::None);
         }},
        {"locker renewed", QStringLiteral("衣柜查询管理"), QStringLiteral("A1"),
         QStringLiteral("衣柜续费 G1，租金 100.00；到期日期 2024-06-09 → 2024-09-07"), QStringLiteral("100"),
         [](BackOfficeLog& t) {
             // A renewal charges rent only, so the amount is 100; the deposit stays until the
             // return, which logs it as -50.
             lockers::renewLocker(t.dm(), t.rental(), QDate(2024, 9, 7), core::Money::fromCents(10000), QString(), kToday);
         }},
        {"locker returned", QStringLiteral("衣柜查询管理"), QStringLiteral("A1"),
         QStringLiteral("退柜 G1，退押金 50.00；衣柜状态 已租 → 可用"), QStringLiteral("-50"),
         [](BackOfficeLog& t) { lockers::returnLocker(t.dm(), t.rental(), kToday); }},
        {"journals cleaned up", QStringLiteral("数据清理"), {}, QStringLiteral("数据清理：私教消费 1行，衣柜出租 3行"),
         QStringLiteral("0"), [](BackOfficeLog& t) { maintenance::cleanupJournals(t.dm(), core::now()); }},
    };
    // Runs each action three times from the same state: twice made to fail, then once for real.
    // The two failures must leave no trace, or the real run would start from something else.
    for (const Action& a : actions) {
        SCOPED_TRACE(a.what);
        // First the action fails at its commit: nothing of it stays, its row included.
        const QStringList before = everything();
        // Number of the last log row before the action; coalesce gives 0 while the log is still
        // empty, as it is for the first action.
        const long long lastRow = one(QStringLiteral("select coalesce(max([编号]),0) from [操作日志]")).toLongLong();
        db::FaultPlan plan;
        plan.failCommit();
        conn().setFaultPlan(&plan);
        EXPECT_THROW(a.run(*this), core::Error);
        // Detached before the snapshot and the later runs, so that they commit normally; the plan
        // is also a local that ends with this pass of the loop.
        conn().setFaultPlan(nullptr);
        // Shows that the error came from the planned commit failure and not from something earlier
        // in the action.
        ASSERT_TRUE(plan.fired());
        // An ASSERT, since the remaining actions would be meaningless on a database that had
        // changed.
        ASSERT_EQ(everything(), before);
        // Then its log row cannot be written: the action goes with it.
        conn().exec(QStringLiteral("create temp trigger [满] before insert on main.[操作日志] begin "
                                   "select raise(abort, 'database or disk is full'); end"));
        EXPECT_THROW(a.run(*this), core::Error);
        // Must be dropped before the real run, which has to write its log row.
        conn().exec(QStringLiteral("drop trigger temp.[满]"));
        ASSERT_EQ(everything(), before);

        // The run that counts: what it writes is the starting point of the next action.
        a.run(*this);
        const QStringList added = rows(QStringLiteral("select [时间],[操作员],[功能],[会员卡号],[摘要],[金额] from [操作日志] "
                                                      "where [编号] > :n order by [编号]"),
                                       {{QStringLiteral("n"), lastRow}});
        // Comparing with a list of one checks the number of rows and their content together. The
        // values go into a single arg call, which fills the places in one pass, so a "%" inside a
        // value would not be taken for a placeholder.
        EXPECT_EQ(added, QStringList{QStringLiteral("2024-05-10 09:30:00|%1|%2|%3|%4|%5")
                                         .arg(op(), a.function, a.card, a.summary, a.amount)});
    }
    // The cleanup kept the log: every action above is still in it.
    EXPECT_EQ(count(QStringLiteral("操作日志")), static_cast<long long>(std::size(actions)));
}

// Writes that change nothing, or a batch whose codes all exist, leave no row.
TEST_F(BackOfficeLog, NothingWrittenNothingLogged) {
    // Gives the position its name first. This does write a log row, which is why the count is
    // taken afterwards.
    settings::renamePosition(dm(), blankPosition, QStringLiteral("前台"));
    const long long rowsBefore = count(QStringLiteral("操作日志"));
    // Without the blanks the name equals the stored one, so nothing changes and the call returns
    // false.
    EXPECT_FALSE(settings::renamePosition(dm(), blankPosition, QStringLiteral(" 前台 ")));
    lockers::addLockers(dm(), {QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("2"), {}, {}});
    // G1 and G2 exist from the first batch, so this one adds no locker and must not log an empty
    // batch.
    const lockers::BatchResult again =
        lockers::addLockers(dm(), {QStringLiteral("G"), QStringLiteral("1"), QStringLiteral("2"), {}, {}});
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(count(QStringLiteral("操作日志")), rowsBefore + 1); // the first batch only
    // A refused leave writes nothing, its row neither.
    EXPECT_THROW(members::saveLeave(dm(), {*members::readLeaveMember(dm(), QStringLiteral("A1")), QDate(2024, 5, 20),
                                           QDate(2024, 5, 1), QString()},
                                    op(), kToday),
                 core::Error);
    // The leave would end on 1 May, before its start on the 20th. The count still stands at the
    // one row of the first batch.
    EXPECT_EQ(count(QStringLiteral("操作日志")), rowsBefore + 1);
}

} // namespace
