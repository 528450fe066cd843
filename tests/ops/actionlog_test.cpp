// The log of who did what: one row per writing action, inside its transaction.
#include "core/clock.h"
#include "core/errors.h"
#include "core/password.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/recordtabs.h"
#include "members/memberentry.h"
#include "members/payment.h"
#include "ops/operators.h"
#include "ops/signin.h"
#include "settings/cardtypes.h"
#include "tests/frontdesk/club.h"
#include "tests/support/rulesfixture.h"

#include <functional>

namespace {

// The helpers are public because the lambdas below take an ActionLog&. A TEST_F body belongs to a
// derived class, and C++ does not let it reach protected members through a reference to the base.
class ActionLog : public testsupport::RulesTest {
public:
    using RulesTest::dm;
    using RulesTest::one;
    ActionLog() {
        club::addType(conn(), {QStringLiteral("月卡"), 0, 30, 100});
        club::addType(conn(), {QStringLiteral("十次卡"), 10, 0, 150});
        // A1 has a card counted in visits, with 3 left and a balance of 30.00. The check-in and
        // the change to 月卡 work on the count, the top-up on the balance.
        club::addMember(conn(), QStringLiteral("A1"), QStringLiteral("王五"), QStringLiteral("十次卡"),
                        {{QStringLiteral("有效次数"), 3}, {QStringLiteral("卡内余额"), 30.0}});
    }
    members::Member member(const QString& card) {
        // The result is dereferenced unchecked, so the card must exist. The member is read again
        // on each call, so a later action sees what the earlier ones changed.
        return *members::lookupMember(dm(), card, core::today());
    }
    members::PaymentMember payer(const QString& card) { return members::paymentMember(member(card)); }
    QStringList log() {
        // Each row comes back as one string with its columns joined by "|". Ordering by 编号 puts
        // the newest row last, which the slicing in the test relies on.
        return rows(QStringLiteral("select [时间],[操作员],[功能],[会员卡号],[摘要],[金额] from [操作日志] order by [编号]"));
    }
    long long logRows() { return count(QStringLiteral("操作日志")); }
};

// The label goes into failure messages; function and card are the values expected in the log row.
// The card is empty for actions that concern no member.
struct Action {
    const char* what;
    QString function;
    QString card;
    std::function<void(ActionLog&)> run;
};

} // namespace

// Every writing action leaves exactly one row, with the operator and the time of the action.
TEST_F(ActionLog, EveryActionLeavesOneRow) {
    // Stops the clock so that the time in the log rows is known in advance.
    setNow(QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    const QString op = core::session().operatorName;
    // The order matters, as the actions build on one another: a visit is recorded before it is
    // taken back, B2 is added before it is modified, and the operator 前台一 is added before being
    // deleted.
    const Action actions[] = {
        {"check-in", QStringLiteral("健身登记"), QStringLiteral("A1"),
         [](ActionLog& t) {
             const members::Member m = t.member(QStringLiteral("A1"));
             frontdesk::recordVisit(t.dm(), m, frontdesk::admit(m, core::now()), core::session().operatorName, core::now());
         }},
        {"taking a visit back", QStringLiteral("删除登记"), QStringLiteral("A1"),
         [](ActionLog& t) {
             // The highest number belongs to the visit that the action before has just recorded.
             frontdesk::takeBackVisit(t.dm(), QStringLiteral("A1"), QStringLiteral("十次卡"),
                                      t.one(QStringLiteral("select max([编号]) from [会员登记]")).toLongLong());
         }},
        {"member added", QStringLiteral("添加会员"), QStringLiteral("B2"),
         [](ActionLog& t) {
             members::MemberEntry e;
             e.card = QStringLiteral("B2");
             e.name = QStringLiteral("赵六");
             e.type = QStringLiteral("月卡");
             e.price = core::Money::fromCents(10000);
             e.month = e.day = QStringLiteral("0");
             members::addMember(t.dm(), e, core::session().operatorName, core::now());
         }},
        {"member modified", QStringLiteral("修改会员"), QStringLiteral("B2"),
         [](ActionLog& t) {
             members::MemberEntry e;
             e.card = QStringLiteral("B2");
             e.name = QStringLiteral("赵六六");
             e.month = e.day = QStringLiteral("0");
             // A password is set here on purpose, so that the check below has something to look
             // for in the log row.
             e.password = QStringLiteral("secret");
             members::modifyMember(t.dm(), e);
         }},
        {"card payment", QStringLiteral("增加交费"), QStringLiteral("A1"),
         [](ActionLog& t) {
             members::CardPayment p;
             p.member = t.payer(QStringLiteral("A1"));
             p.typeName = QStringLiteral("月卡");
             p.changeLevel = true;
             p.fee = core::Money::fromCents(5000);
             members::saveCardPayment(t.dm(), p, core::session().operatorName, core::now());
         }},
        {"top-up", QStringLiteral("储值卡充值"), QStringLiteral("A1"),
         [](ActionLog& t) {
             members::Recharge r;
             r.member = t.payer(QStringLiteral("A1"));
             r.amount = core::Money::fromCents(10000);
             r.bonus = core::Money::fromCents(2000);
             members::saveRecharge(t.dm(), r, core::session().operatorName, core::now());
         }},
        {"card type added", QStringLiteral("会员类型设置"), {},
         [](ActionLog& t) {
             settings::CardTypeEntry e;
             e.code = QStringLiteral("09");
             e.name = QStringLiteral("年卡");
             e.days = QStringLiteral("365");
             e.price = core::Money::fromCents(100000);
             // true adds a new type; the other test passes false and a row number to change an
             // existing one.
             settings::saveCardType(t.dm(), e, true);
         }},
        {"operator added", QStringLiteral("操作权限"), {},
         [](ActionLog& t) {
             ops::addOperator(t.dm(), QStringLiteral("前台一"), QStringLiteral("1234"), t.dm().ADOQ_czqx);
         }},
        {"password changed", QStringLiteral("更改密码"), {},
         [](ActionLog& t) {
             ops::changePassword(t.dm(), core::session().operatorName, QStringLiteral("8888"), QStringLiteral("9999"),
                                 QStringLiteral("9999"));
         }},
        {"operator deleted", QStringLiteral("操作权限"), {},
         [](ActionLog& t) { ops::deleteOperator(t.dm(), QStringLiteral("前台一")); }},
    };
    for (const Action& a : actions) {
        const long long before = logRows();
        a.run(*this);
        ASSERT_EQ(logRows(), before + 1) << a.what;
        // Skips the rows of earlier actions. For the third action before is 2, so mid(2) leaves
        // just the row it added.
        const QStringList last = log().mid(static_cast<int>(before));
        ASSERT_EQ(last.size(), 1) << a.what;
        // The closing "|" pins the card field, so that "A1" would not pass for a longer number
        // starting the same way. Summary and amount are left to the next test.
        EXPECT_TRUE(last[0].startsWith(QStringLiteral("2024-05-10 09:30:00|") + op + QLatin1Char('|') + a.function +
                                       QLatin1Char('|') + a.card + QLatin1Char('|')))
            << a.what << ": " << last[0].toStdString();
        // Nothing in the log is a password or its hash.
        EXPECT_FALSE(last[0].contains(QStringLiteral("secret"))) << a.what;
        EXPECT_FALSE(last[0].contains(QStringLiteral("9999"))) << a.what;
        // Argon2 hashes in their encoded form begin with this prefix, so it would give away a
        // stored hash whatever the password was.
        EXPECT_FALSE(last[0].contains(QStringLiteral("$argon2"))) << a.what;
    }
}

TEST_F(ActionLog, ModificationsShowTheOldAndTheNewValues) {
    members::CardPayment p;
    p.member = payer(QStringLiteral("A1"));
    p.typeName = QStringLiteral("月卡");
    p.changeLevel = true;
    p.fee = core::Money::fromCents(5000);
    members::saveCardPayment(dm(), p, QStringLiteral("前台"), core::now());
    members::Recharge r;
    // Read after the payment has been saved, so the top-up works on the member as that payment
    // left it.
    r.member = payer(QStringLiteral("A1"));
    r.amount = core::Money::fromCents(10000);
    r.bonus = core::Money::fromCents(2000);
    members::saveRecharge(dm(), r, QStringLiteral("前台"), core::now());
    settings::CardTypeEntry e;
    e.code = QStringLiteral("T-月卡");
    e.name = QStringLiteral("月卡");
    e.days = QStringLiteral("30");
    e.price = core::Money::fromCents(12000);
    // Name and days repeat the seeded values, so the summary names the price alone, 100.00 →
    // 120.00.
    settings::saveCardType(dm(), e, false, one(QStringLiteral("select [编号] from [会员卡类型] where [类型名称]='月卡'")).toLongLong());

    // The number after "|" is the amount column: the fee of 50, then 100 + 20 = 120 for the
    // top-up, which takes the balance from 30.00 to 150.00, and 0 for the change of price, which
    // moves no money.
    EXPECT_EQ(rows(QStringLiteral("select [摘要],[金额] from [操作日志] order by [编号]")),
              (QStringList{QStringLiteral("交费等级：月卡；会员类型 十次卡 → 月卡；到期日期 （空） → 2024-02-01；"
                                          "剩余次数 3 → 0|50"),
                           QStringLiteral("充值 100.00，优惠 20.00；卡内余额 30.00 → 150.00|120"),
                           QStringLiteral("修改会员类型 月卡：售价 100.00 → 120.00|0")}));
}

// An action that fails leaves no row: the log row is rolled back with it.
TEST_F(ActionLog, AFailedActionLeavesNoRow) {
    // The trigger makes updates of 会员信息 fail while other tables can still be written. SQLite's
    // abort undoes only the failing statement and leaves the transaction open, so rows written
    // earlier in the action disappear only if the action rolls back as a whole.
    conn().exec(QStringLiteral("create temp trigger [满] before update on [会员信息] begin "
                               "select raise(abort, 'database or disk is full'); end"));
    const members::Member m = member(QStringLiteral("A1"));
    EXPECT_THROW(frontdesk::recordVisit(dm(), m, frontdesk::admit(m, core::now()), QStringLiteral("前台"), core::now()),
                 core::Error);
    members::Recharge r;
    r.member = payer(QStringLiteral("A1"));
    r.amount = core::Money::fromCents(100);
    EXPECT_THROW(members::saveRecharge(dm(), r, QStringLiteral("前台"), core::now()), core::Error);
    EXPECT_EQ(logRows(), 0);
    // The visit itself must be gone too, not just its log row.
    EXPECT_EQ(count(QStringLiteral("会员登记")), 0);
}
