// The member list's filters, card change, cancellation and deletion, against the tables.
#include "core/errors.h"
#include "db/dataset.h"
#include "members/cardchange.h"
#include "members/memberlist.h"
#include "members/payment.h"
#include "ops/actionlog.h"
#include "sales/checkout.h"
#include "tests/support/rulesfixture.h"

using testsupport::insertRow;

namespace {

const QString kSuper = QStringLiteral("超级用户");

// Fixture with four members that differ in type, status, birthday and joining date, so that each
// filter can be told apart by the cards it lists. Tests that change or delete a card first call
// history() to give it journal rows, and compare whole tables through everything().
class MemberAdmin : public testsupport::RulesTest {
protected:
    MemberAdmin() {
        member("A001", "张三", "月卡", "可用", "03-01", "2024-01-05 00:00:00", "");
        // The remark holds a quote and the characters %, _ and *, which SQL or a filter could take
        // for syntax.
        member("A002", "李四", "年卡", "禁用", "03-31", "2024-02-10 00:00:00", "O'Brien 50%_*");
        // "00-00" stands for no birthday; it sorts before every real date, which the birthday
        // ranges below rely on.
        member("A003", "王五", "月卡", "禁用", "00-00", "2024-03-01 00:00:00", "");
        member("B100", "赵六", "年卡", "可用", "04-01", "2024-03-02 00:00:00", "");
        // Opened after the inserts, so that the dataset holds the four members when the first
        // filter is set.
        dm().ADODS_hyxx.open();
    }
    void member(const char* card, const char* name, const char* type, const char* status, const char* birthday,
                const char* joined, const char* remark) {
        insertRow(conn(), QStringLiteral("会员信息"),
                  {{"会员卡号", QString::fromUtf8(card)}, {"会员姓名", QString::fromUtf8(name)},
                   {"会员类型", QString::fromUtf8(type)}, {"会员状态", QString::fromUtf8(status)},
                   {"会员生日", QString::fromUtf8(birthday)}, {"加入时间", QString::fromUtf8(joined)},
                   {"备注说明", QString::fromUtf8(remark)}});
    }
    // Sets the filter on the data module's own member dataset and reads the cards in the order
    // shown. The filter stays set afterwards, and the next call replaces it.
    QStringList listed(const db::Filter& f) {
        db::Dataset& ds = dm().ADODS_hyxx;
        ds.setFilter(f);
        QStringList out;
        for (int i = 0; i < ds.recordCount(); ++i) out << ds.valueAt(i, QStringLiteral("会员卡号")).toString();
        return out;
    }
    // Every row of every table that names a member by card, in one list.
    QStringList everything() {
        QStringList out;
        // Ordering by 编号 keeps the text the same between two calls, so two snapshots can be
        // compared as plain lists.
        for (const QString& t : members::cardTables())
            out << t + QStringLiteral(": ") + rows(QStringLiteral("select * from [%1] order by [编号]").arg(t)).join(QStringLiteral(" / "));
        // The log is added apart from the card tables, because a refused or failed action must not
        // leave a log row either.
        out << QStringLiteral("日志: ") + rows(QStringLiteral("select [功能],[会员卡号],[摘要] from [操作日志]")).join(QStringLiteral(" / "));
        return out;
    }
    // One row in each journal for the card, a rented locker and lessons left.
    void history(const QString& card, int n = 1) {
        const QString locker = QStringLiteral("L%1").arg(n);
        const QVariantMap c{{"会员卡号", card}, {"会员姓名", QStringLiteral("张三")}};
        // Adds the card and the name to a row's own columns, so that the rows below state only
        // what differs.
        auto with = [&](QVariantMap m) {
            for (auto it = c.cbegin(); it != c.cend(); ++it) m.insert(it.key(), it.value());
            return m;
        };
        insertRow(conn(), QStringLiteral("兑换商品"), with({{"商品编号", "000000"}}));
        // Ten lessons bought and three used leave the seven in the copy and in the summary; the
        // card change must carry those seven over.
        insertRow(conn(), QStringLiteral("购买私教"), with({{"教练姓名", "刘教练"}, {"数量", 10}}));
        insertRow(conn(), QStringLiteral("购买私教副本"), with({{"编号", n}, {"教练姓名", "刘教练"}, {"数量", 7}}));
        insertRow(conn(), QStringLiteral("会员私教汇总"), with({{"教练姓名", "刘教练"}, {"数量", 7}}));
        insertRow(conn(), QStringLiteral("会员充值"), with({{"充值金额", 100}}));
        insertRow(conn(), QStringLiteral("会员登记"), with({{"登记时间", "2024-05-01 09:00:00"}}));
        insertRow(conn(), QStringLiteral("会员请假"), with({{"请假日期", "2024-04-01 00:00:00"}}));
        insertRow(conn(), QStringLiteral("会员消费"), with({{"总金额", 12}}));
        insertRow(conn(), QStringLiteral("金额记录"), with({{"现金", 12}}));
        insertRow(conn(), QStringLiteral("事件提醒"), with({{"提醒内容", "续卡"}}));
        insertRow(conn(), QStringLiteral("私教消费"), with({{"消费数量", 3}}));
        insertRow(conn(), QStringLiteral("衣柜出租"), with({{"衣柜编号", locker}, {"出租状态", "租用"}}));
        insertRow(conn(), QStringLiteral("衣柜设置"),
                  with({{"衣柜编号", locker}, {"状态", "已租"}, {"到期日期", "2024-06-01 00:00:00"}}));
    }
};

TEST_F(MemberAdmin, TreeNodesAndTheCardSearchFollowTheDisabledTick) {
    using members::cardSearchFilter;
    using members::typeNodeFilter;
    // Without the tick the disabled A002 and A003 are left out; with it the status no longer
    // matters.
    EXPECT_EQ(listed(members::statusFilter(false)), (QStringList{"A001", "B100"}));
    EXPECT_EQ(listed(members::statusFilter(true)), (QStringList{"A001", "A002", "A003", "B100"}));
    // Ticked, then a type node: that type's members of any status.
    EXPECT_EQ(listed(typeNodeFilter(true, QStringLiteral("月卡"))), (QStringList{"A001", "A003"}));
    EXPECT_EQ(listed(typeNodeFilter(false, QStringLiteral("月卡"))), (QStringList{"A001"}));
    // An empty type is the root of the tree: it does not restrict the type, but the status rule
    // still applies.
    EXPECT_EQ(listed(typeNodeFilter(false, QString())), (QStringList{"A001", "B100"}));
    // The search text is trimmed and its case ignored, so " a0 " finds A001. A002 and A003 match
    // too but are disabled and the tick is off.
    EXPECT_EQ(listed(cardSearchFilter(false, QStringLiteral(" a0 "))), (QStringList{"A001"}));
    EXPECT_EQ(listed(cardSearchFilter(true, QStringLiteral("A0"))), (QStringList{"A001", "A002", "A003"}));
    // Taken as a wildcard, % would list all four members; taken literally it matches no card.
    EXPECT_EQ(listed(cardSearchFilter(true, QStringLiteral("%"))), QStringList());
}

TEST_F(MemberAdmin, AdvancedQueryCriteria) {
    using Q = members::AdvancedQuery;
    struct Case {
        const char* what;
        Q q;
        QStringList cards;
    };
    Q cancelled;
    cancelled.status = QStringLiteral("禁用");
    Q march;
    // Both ends count: A001 on 03-01 and A002 on 03-31 are in, B100 on 04-01 is out, and so is
    // A003 without a birthday.
    march.birthday = Q::Birthdays{3, 1, 3, 31};
    Q fromZero;
    // A range from 0/0 takes in "00-00", so A003 joins A001, while A002 on 03-31 lies past the
    // end.
    fromZero.birthday = Q::Birthdays{0, 0, 3, 1};
    Q literal;
    // Starts in the middle of the stored remark, so it also shows that a part of the text is
    // enough to match.
    literal.remark = QStringLiteral("'Brien 50%_*");
    Q wildcard;
    wildcard.name = QStringLiteral("_");
    Q joined;
    // The first and last day are the joining days of A002 and A003, so leaving out either end
    // would lose one of them.
    joined.joined = Q::Dates{QDate(2024, 2, 10), QDate(2024, 3, 1)};
    Q joinedFrom;
    // An invalid end date leaves the range open: only B100 joined on or after 2 March.
    joinedFrom.joined = Q::Dates{QDate(2024, 3, 2), QDate()};
    Q never;
    // No member has an opening date, so even a range without a start must not list them; a missing
    // date is not an early one.
    never.opened = Q::Dates{QDate(), QDate(2030, 1, 1)};
    Q three;
    // A001 meets the type and the card but not the status, A002 the status and the card but not
    // the type, so joining the criteria by "or" would list them too.
    three.type = QStringLiteral("月卡");
    three.status = QStringLiteral("禁用");
    three.card = QStringLiteral("A");
    const Case cases[] = {
        {"nothing ticked: everybody", Q{}, {"A001", "A002", "A003", "B100"}},
        {"only 会员状态 = 禁用", cancelled, {"A002", "A003"}},
        {"birthday 03-01..03-31", march, {"A001", "A002"}},
        {"no birthday only from 0/0", fromZero, {"A001", "A003"}},
        {"quotes, % _ * literally", literal, {"A002"}},
        {"an underscore is no wildcard", wildcard, {}},
        {"join dates inclusive", joined, {"A002", "A003"}},
        {"join from alone", joinedFrom, {"B100"}},
        {"a card never opened has no opening date", never, {}},
        {"three criteria together", three, {"A003"}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the output, since the cases share one assertion.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listed(members::advancedFilter(c.q)), c.cards);
    }
}

TEST_F(MemberAdmin, CardChangeMovesEveryRowAndTheLessonsLeft) {
    history(QStringLiteral("A001"));
    // Taken before the refused attempts, to show that a blank number, the member's own number and
    // another member's number change nothing and log nothing.
    const QStringList before = everything();
    EXPECT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("  "), kSuper, testsupport::defaultNow()),
              members::CardChangeRefusal::Empty);
    EXPECT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("A001"), kSuper, testsupport::defaultNow()),
              members::CardChangeRefusal::Exists);
    EXPECT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("B100"), kSuper, testsupport::defaultNow()),
              members::CardChangeRefusal::Exists);
    EXPECT_EQ(everything(), before);

    // The spaces around the new number are trimmed before it is stored, as the counts for C777
    // below show.
    EXPECT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral(" C777 "), kSuper, testsupport::defaultNow()),
              members::CardChangeRefusal::None);
    for (const QString& t : members::cardTables()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(one(QStringLiteral("select count(*) from [%1] where [会员卡号]='A001'").arg(t)).toInt(), 0);
        // At least one row per table is expected because the constructor and history() put one
        // there; the count guards against rows that were deleted rather than moved.
        EXPECT_GE(one(QStringLiteral("select count(*) from [%1] where [会员卡号]='C777'").arg(t)).toInt(), 1);
    }
    EXPECT_EQ(one(QStringLiteral("select sum([数量]) from [购买私教副本] where [会员卡号]='C777'")).toInt(), 7);
    // The log row stands under the new number and names both numbers in its text. Being the only
    // row, it also shows that the refusals above were not logged.
    EXPECT_EQ(rows(QStringLiteral("select [功能],[会员卡号],[摘要] from [操作日志]")),
              QStringList{QStringLiteral("会员换卡|C777|张三：会员卡号 A001 → C777")});
}

// The members a member introduced follow its card change; deleting it takes the number off
// them, so a number given out again inherits no introductions.
TEST_F(MemberAdmin, IntroductionsFollowTheMember) {
    for (const char* card : {"A002", "A003"})
        conn().exec(QStringLiteral("update [会员信息] set [介绍人]='张三',[介绍人卡号]='A001' where [会员卡号]='%1'")
                        .arg(QString::fromUtf8(card)));
    // A001 has an introducer of its own, so the test also shows that changing its number leaves
    // that link alone.
    conn().exec(QStringLiteral("update [会员信息] set [介绍人]='赵六',[介绍人卡号]='B100' where [会员卡号]='A001'"));
    auto introducers = [&] {
        return rows(QStringLiteral("select [会员卡号],[介绍人],[介绍人卡号] from [会员信息] order by [会员卡号]"));
    };
    ASSERT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("C777"), kSuper, testsupport::defaultNow()),
              members::CardChangeRefusal::None);
    // Only the introducer's number changes from A001 to C777; the name stays. B100 was never given
    // an introducer and keeps its nulls.
    EXPECT_EQ(introducers(), (QStringList{"A002|张三|C777", "A003|张三|C777", "B100|<null>|<null>", "C777|赵六|B100"}));

    members::deleteMember(dm(), QStringLiteral("C777"), kSuper, testsupport::defaultNow());
    // After the deletion the number is an empty string, not null, and the introducer's name is
    // kept as a record.
    EXPECT_EQ(introducers(), (QStringList{"A002|张三|", "A003|张三|", "B100|<null>|<null>"}));
}

// 补打小票 finds a payment's and a sale's receipt logged under the member's former numbers
// (the log keeps the rows as they were), also once another member holds a former number.
TEST_F(MemberAdmin, ReceiptsFromBeforeACardChangePrintAgain) {
    // The receipts are looked up by their exact time, so the payment and the sale get different
    // ones.
    const QDateTime paid(QDate(2024, 5, 1), QTime(9, 0)), sold(QDate(2024, 5, 2), QTime(18, 30));
    const QDateTime now = testsupport::defaultNow();
    ops::logAction(dm(), {QStringLiteral("增加交费"), QStringLiteral("A001"), QStringLiteral("交费"),
                          core::Money::fromCents(10000),
                          members::receiptLogText({{QStringLiteral("QRLabel1"), QStringLiteral("健身俱乐部")},
                                                   {QStringLiteral("QRLabel5"), QStringLiteral("交费金额：100")}}),
                          kSuper, paid});
    // A sale's log text is the label part, a line break and then the receipt lines, with tabs
    // between name, quantity and amount. The single line here is what lineCount counts below.
    ops::logAction(dm(), {QStringLiteral("增加消费"), QStringLiteral("A001"), QStringLiteral("消费"),
                          core::Money::fromCents(800),
                          members::receiptLogText({{QStringLiteral("QRLabel1"), QStringLiteral("健身俱乐部")}}) +
                              QLatin1Char('\n') + ops::receiptText({QStringLiteral("可乐\t2\t8.00")}),
                          kSuper, sold});
    const QStringList logged = rows(QStringLiteral("select [功能],[会员卡号],[时间] from [操作日志] order by [编号]"));
    // Two changes: A001 → C777 → D888; then a new member is given A001.
    ASSERT_EQ(members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("C777"), kSuper,
                                  QDateTime(QDate(2024, 5, 5), QTime(10, 0))),
              members::CardChangeRefusal::None);
    ASSERT_EQ(members::changeCard(dm(), QStringLiteral("C777"), QStringLiteral("D888"), kSuper,
                                  QDateTime(QDate(2024, 5, 6), QTime(10, 0))),
              members::CardChangeRefusal::None);
    // Now A001 belongs to somebody else, so the search has to follow the changes back from D888 to
    // C777 to A001 and cannot rely on who holds a number today.
    member("A001", "新会员", "月卡", "可用", "00-00", "2024-05-07 00:00:00", "");

    const std::optional<reports::Labels> payment = members::reprintPaymentReceipt(dm(), QStringLiteral("D888"), paid, kSuper, now);
    ASSERT_TRUE(payment);
    EXPECT_EQ(payment->value(QStringLiteral("QRLabel5")), QStringLiteral("交费金额：100"));
    const std::optional<sales::Receipt> sale = sales::reprintReceipt(dm(), QStringLiteral("D888"), sold, kSuper, now);
    ASSERT_TRUE(sale);
    EXPECT_EQ(sale->lineCount, 1);
    // At the time of the sale there is only a sale in the log; it must not be taken for a payment.
    EXPECT_FALSE(members::reprintPaymentReceipt(dm(), QStringLiteral("D888"), sold, kSuper, now)); // no payment then
    // The two receipt rows come first in the log; they still carry A001 after both changes. The
    // limit leaves out the rows written since.
    EXPECT_EQ(rows(QStringLiteral("select [功能],[会员卡号],[时间] from [操作日志] order by [编号] limit 2")), logged);
}

TEST_F(MemberAdmin, CancellationAndItsUndo) {
    // A002 is disabled already, yet cancelling it again is accepted and logged as 禁用 → 禁用.
    members::setCancelled(dm(), QStringLiteral("A002"), true, kSuper, testsupport::defaultNow());
    EXPECT_EQ(one(QStringLiteral("select [会员状态] from [会员信息] where [会员卡号]='A002'")), QStringLiteral("禁用"));
    members::setCancelled(dm(), QStringLiteral("A002"), false, kSuper, testsupport::defaultNow());
    EXPECT_EQ(one(QStringLiteral("select [会员状态] from [会员信息] where [会员卡号]='A002'")), QStringLiteral("可用"));
    EXPECT_EQ(rows(QStringLiteral("select [功能],[摘要] from [操作日志] order by [编号]")),
              (QStringList{QStringLiteral("会员注销|李四：会员状态 禁用 → 禁用"),
                           QStringLiteral("撤销注销|李四：会员状态 禁用 → 可用")}));
    // A card that no member has is an error and not a silent update of no rows.
    EXPECT_THROW(members::setCancelled(dm(), QStringLiteral("X"), true, kSuper, testsupport::defaultNow()), core::Error);
}

TEST_F(MemberAdmin, DeletionRemovesEveryRowAndFreesTheLocker) {
    history(QStringLiteral("A001"));
    history(QStringLiteral("B100"), 2); // another member's rows stay
    const QStringList others = rows(QStringLiteral("select [会员卡号] from [会员充值] where [会员卡号]<>'A001'"));
    // Another operator than the super user is refused before anything is deleted: the member's row
    // is still there, and the log checked at the end has no row for this attempt.
    EXPECT_THROW(members::deleteMember(dm(), QStringLiteral("A001"), QStringLiteral("前台"), testsupport::defaultNow()),
                 core::Error);
    EXPECT_EQ(one(QStringLiteral("select count(*) from [会员信息] where [会员卡号]='A001'")).toInt(), 1);

    members::deleteMember(dm(), QStringLiteral("A001"), kSuper, testsupport::defaultNow());
    for (const QString& t : members::cardTables()) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(one(QStringLiteral("select count(*) from [%1] where [会员卡号]='A001'").arg(t)).toInt(), 0);
    }
    // The locker itself stays: L1 becomes free, with card and name emptied and the expiry null.
    // L2, rented to the other card, keeps every value.
    EXPECT_EQ(rows(QStringLiteral("select [衣柜编号],[状态],[会员卡号],[会员姓名],[到期日期] from [衣柜设置] order by [编号]")),
              (QStringList{QStringLiteral("L1|可用|||<null>"),
                           QStringLiteral("L2|已租|B100|张三|2024-06-01 00:00:00")}));
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号] from [会员充值]")), others);
    EXPECT_EQ(rows(QStringLiteral("select [功能],[会员卡号] from [操作日志]")), QStringList{QStringLiteral("删除会员|A001")});
}

// An engine error at any statement of a card change or deletion leaves every table as before.
TEST_F(MemberAdmin, AFailureAnywhereLeavesEveryTableAsBefore) {
    history(QStringLiteral("A001"));
    // Pairs each action with the kind of statement that it runs on the card tables, which decides
    // the trigger that can stop it.
    struct Action {
        const char* what;
        const char* op;
        std::function<void()> run;
    } actions[] = {
        {"card change", "update",
         [&] { members::changeCard(dm(), QStringLiteral("A001"), QStringLiteral("C1"), kSuper, testsupport::defaultNow()); }},
        {"deletion", "delete", [&] { members::deleteMember(dm(), QStringLiteral("A001"), kSuper, testsupport::defaultNow()); }},
    };
    for (const Action& a : actions) {
        QStringList tables = members::cardTables();
        tables << QStringLiteral("操作日志");
        // Fails the action once per table, so that the error falls at different points of the same
        // transaction. The action must be undone each time, because the next round needs A001 with
        // all its rows again.
        for (const QString& t : tables) {
            // The deletion frees lockers by an update and writes the log by an insert.
            QString op = QString::fromLatin1(a.op);
            if (t == QStringLiteral("衣柜设置")) op = QStringLiteral("update");
            if (t == QStringLiteral("操作日志")) op = QStringLiteral("insert");
            SCOPED_TRACE(std::string(a.what) + " / " + t.toStdString());
            const QStringList before = everything();
            // A row trigger fires only when a row is touched, so the rows from history() are
            // needed: without one in a table, the action would go through and no error would be
            // thrown.
            conn().exec(QStringLiteral("create temp trigger [停电] before %1 on [%2] begin select raise(abort, '磁盘已满'); end")
                            .arg(op, t));
            EXPECT_THROW(a.run(), core::Error);
            // The trigger goes before the next round, which creates one of the same name and must
            // fail at its own table only.
            conn().exec(QStringLiteral("drop trigger [停电]"));
            EXPECT_EQ(everything(), before);
        }
    }
}

} // namespace
