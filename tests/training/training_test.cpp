/*
 * Drives the private-lesson rules against a test database and reads the tables back as text.
 * Buying writes a row to the journal 购买私教 and one to 购买私教副本; using lessons writes to 私教消费 and
 * draws down that copy. The summary is built from the copy, with one row for a card and coach. The
 * fixture must add member A1 before reading it, and the number buy() returns is what use() needs
 * to name a purchase.
 */
#include "core/errors.h"
#include "db/datamodule.h"
#include "tests/frontdesk/club.h"
#include "training/lessons.h"
#include "training/summary.h"
#include "training/trainingviews.h"

namespace {

const QDate kToday(2024, 5, 10);

class TrainingTest : public testsupport::RulesTest {
protected:
    TrainingTest() {
        club::addMember(conn(), QStringLiteral("A1"), QStringLiteral("张三"), QStringLiteral("月卡"));
        member = *training::readTrainingMember(dm(), QStringLiteral("A1"));
    }
    // Reads the member afresh by card and returns the new purchase's number. The price, in yuan,
    // is passed on for a gift too; it is the saving that stores 0.
    long long buy(const char* coach, int n, double price = 100, bool gift = false, const QString& card = "A1") {
        training::Purchase p;
        p.member = *training::readTrainingMember(dm(), card);
        p.coach = QString::fromUtf8(coach);
        p.unitPrice = core::Money::fromYuan(price);
        p.quantity = n;
        p.gift = gift;
        p.date = kToday;
        return training::savePurchase(dm(), p, QStringLiteral("前台"));
    }
    // Braces fill Consumption in field order, so reordering its fields breaks this. No coach is
    // given: saving has to find it from the purchase.
    training::Consumption use(long long purchase, int n) {
        return {member, purchase, n, kToday, QStringLiteral("腿")};
    }
    // The rows come in number order with the number itself left out, so comparing two lists also
    // compares their order.
    QStringList summary() { return rows(QStringLiteral("select [会员卡号],[会员姓名],[教练姓名],[数量] from [会员私教汇总] order by [编号]")); }
    training::TrainingMember member;
};

TEST_F(TrainingTest, PurchaseAndGiftJournalledWithTheirCopy) {
    // 3 lessons at 120.5 make 361.5. The gift is bought at 100 but stored with price and total 0,
    // and its 5 lessons still count: 3 + 5 = 8 left.
    const long long paid = buy("王教练", 3, 120.5);
    const long long gift = buy("王教练", 5, 100, true);
    EXPECT_EQ(rows(QStringLiteral("select [编号],[教练姓名],[单价],[数量],[总金额],[状态] from [购买私教] order by 1")),
              (QStringList{QStringLiteral("%1|王教练|120.5|3|361.5|购买").arg(paid),
                           QStringLiteral("%1|王教练|0|5|0|赠送").arg(gift)}));
    EXPECT_EQ(rows(QStringLiteral("select * from [购买私教副本] order by 1")),
              rows(QStringLiteral("select * from [购买私教] order by 1")));
    EXPECT_EQ(training::lessonsLeft(dm(), QStringLiteral("A1")), 8);
    EXPECT_EQ(training::quantityOf(QStringLiteral("00")), 0);
    training::Purchase none;
    none.member = member;
    none.coach = QStringLiteral("王教练");
    EXPECT_EQ(training::checkPurchase(none), training::PurchaseRefusal::NoQuantity);
    // Now both coach and quantity are missing, and the coach is the one reported, so that check
    // has to come first.
    none.coach.clear();
    EXPECT_EQ(training::refusalText(training::checkPurchase(none)), QStringLiteral("请选择教练！"));
}

// A unit price times a number of lessons that has no whole cents is refused before
// anything is written; a gift, stored at 0, is not.
TEST_F(TrainingTest, APurchaseBeyondAnyAmountIsRefused) {
    training::Purchase p;
    p.member = member;
    p.coach = QStringLiteral("王教练");
    p.unitPrice = core::Money::fromCents(999999999999); // 9999999999.99, the box's most
    // About 1e18 cents in all: that fits a 64-bit integer, but lies beyond 2^53 (about 9e15), past
    // which a double cannot hold every whole number.
    p.quantity = 999999;
    p.date = kToday;
    EXPECT_EQ(training::refusalText(training::checkPurchase(p)), QStringLiteral("购买金额过大，请检查单价和数量！"));
    EXPECT_THROW(training::savePurchase(dm(), p, QStringLiteral("前台")), core::Error);
    EXPECT_EQ(count(QStringLiteral("购买私教")), 0);
    EXPECT_EQ(count(QStringLiteral("购买私教副本")), 0);
    p.gift = true;
    training::savePurchase(dm(), p, QStringLiteral("前台"));
    EXPECT_EQ(rows(QStringLiteral("select [单价],[数量],[总金额],[状态] from [购买私教]")), QStringList{"0|999999|0|赠送"});
}

TEST_F(TrainingTest, ConsumptionFromOnePurchaseOnlyUnderItsCoach) {
    // Six lessons with 王教练 lie in two purchases of 3. Asking the first for 4 is refused although
    // the coach's total would cover it.
    const long long first = buy("王教练", 3);
    buy("王教练", 3);
    const long long other = buy("李教练", 2);
    EXPECT_EQ(training::lessonsLeft(dm(), QStringLiteral("A1")), 8);
    EXPECT_EQ(training::checkConsumption(dm(), use(first, 4)), training::ConsumptionRefusal::TooMany);
    EXPECT_THROW(training::saveConsumption(dm(), use(first, 4), QStringLiteral("前台")), core::Error);
    EXPECT_EQ(count(QStringLiteral("私教消费")), 0);
    EXPECT_EQ(training::checkConsumption(dm(), use(first, 0)), training::ConsumptionRefusal::NoQuantity);
    EXPECT_EQ(training::checkConsumption(dm(), use(0, 1)), training::ConsumptionRefusal::NoPurchase);
    // Taking all 3 is allowed, and the coach's name comes back as the result.
    EXPECT_EQ(training::saveConsumption(dm(), use(first, 3), QStringLiteral("前台")), QStringLiteral("王教练"));
    // The emptied purchase drops out of the consumption list.
    db::Dataset& list = dm().reopen(dm().ADOQ_gmmx, {{QStringLiteral("hykh"), QStringLiteral("A1")}});
    EXPECT_EQ(list.recordCount(), 2);
    // A used-up purchase counts as none at all, not as one asked for too many.
    EXPECT_EQ(training::checkConsumption(dm(), use(first, 1)), training::ConsumptionRefusal::NoPurchase);
    // The coach journalled is the purchase's, whatever the window showed.
    training::saveConsumption(dm(), use(other, 1), QStringLiteral("前台"));
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[消费数量],[教练],[备注] from [私教消费] order by [编号]")),
              (QStringList{QStringLiteral("A1|3|王教练|腿"), QStringLiteral("A1|1|李教练|腿")}));
    EXPECT_EQ(training::lessonsLeft(dm(), QStringLiteral("A1")), 4);
}

// Every write of a purchase and a consumption is all or nothing.
TEST_F(TrainingTest, AnInjectedFailureLeavesNeitherJournalNorCopy) {
    const long long id = buy("王教练", 3);
    const QStringList tables{QStringLiteral("购买私教"), QStringLiteral("购买私教副本"), QStringLiteral("私教消费")};
    auto all = [&] {
        QStringList out;
        for (const QString& t : tables) out += rows(QStringLiteral("select * from [%1] order by 1").arg(t));
        return out;
    };
    const QStringList before = all();
    // Each pair hits both writes of an operation, so whichever table is written first, one fault
    // strikes after that write is made. SQLite's raise(abort) undoes just the failing statement;
    // the earlier write goes away only if the transaction is rolled back.
    const struct {
        const char* fault;
        bool purchase; // the purchase fails (else the consumption)
    } faults[] = {{"before insert on [购买私教副本]", true},
                  {"after insert on [购买私教]", true},
                  {"before update on [购买私教副本]", false},
                  {"after insert on [私教消费]", false}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.fault);
        conn().exec(QStringLiteral("create trigger [故障] ") + QString::fromUtf8(f.fault) +
                    QStringLiteral(" begin select raise(abort, '磁盘已满'); end"));
        if (f.purchase)
            EXPECT_THROW(buy("王教练", 2), core::Error);
        else
            EXPECT_THROW(training::saveConsumption(dm(), use(id, 1), QStringLiteral("前台")), core::Error);
        EXPECT_EQ(all(), before);
        // The next round creates a trigger of the same name, which would fail while this one
        // exists.
        conn().exec(QStringLiteral("drop trigger [故障]"));
    }
}

TEST_F(TrainingTest, DeletingAPurchaseKeepsItsUsesAndRebuildsTheSummary) {
    const long long a = buy("王教练", 3);
    buy("李教练", 2);
    training::saveConsumption(dm(), use(a, 1), QStringLiteral("前台"));
    // The deletion rebuilds the summary itself; nothing here asks for it. The one lesson used
    // stays journalled although its purchase is gone.
    training::deletePurchase(dm(), a);
    EXPECT_EQ(count(QStringLiteral("购买私教")), 1);
    EXPECT_EQ(count(QStringLiteral("购买私教副本")), 1);
    EXPECT_EQ(count(QStringLiteral("私教消费")), 1);
    EXPECT_EQ(summary(), QStringList{QStringLiteral("A1|张三|李教练|2")});
}

// The set-based rebuild gives exactly the rows, order and names of the walk.
TEST_F(TrainingTest, SummaryRebuildMatchesTheWalk) {
    struct Copy {
        const char* card;
        const char* name;
        const char* coach; // nullptr: no coach stored
        double left;
    };
    struct Case {
        const char* what;
        std::vector<Copy> copies;
    };
    // The walk's result is the expected value, so no sums are written out. In the fourth case five
    // copies make four pairs, in this order: B2 with 王 has 1, A1 with 李 2 + 5 = 7, B2 with 李 0, A1
    // with 王 4.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"one", {{"A1", "张三", "王", 3}}},
        {"same pair adds, first name kept", {{"A1", "张三", "王", 3}, {"A1", "张三丰", "王", 2}}},
        {"pairs in order of first appearance",
         {{"B2", "李四", "王", 1}, {"A1", "张三", "李", 2}, {"B2", "李四", "李", 0}, {"A1", "张三", "王", 4},
          {"A1", "张", "李", 5}}},
        {"all used stays as 0", {{"A1", "张三", "王", 0}, {"A1", "张三", "王", 0}}},
        {"no coach is a coach of its own", {{"A1", "张三", nullptr, 2}, {"A1", "张三", nullptr, 1}, {"A1", "张三", "", 4}}},
        {"quotes and wildcards", {{"O'1", "O'Neil", "%_*", 2}, {"O'1", "x", "%_*", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the copy is emptied. The summary still holds the previous case's rows, which the
        // walk has to replace.
        dm().run(QStringLiteral("delete from [购买私教副本]"));
        long long id = 0;
        for (const Copy& k : c.copies)
            testsupport::insertRow(conn(), QStringLiteral("购买私教副本"),
                                   {{QStringLiteral("编号"), ++id},
                                    {QStringLiteral("会员卡号"), QString::fromUtf8(k.card)},
                                    {QStringLiteral("会员姓名"), QString::fromUtf8(k.name)},
                                    {QStringLiteral("教练姓名"), k.coach ? QVariant(QString::fromUtf8(k.coach)) : QVariant()},
                                    {QStringLiteral("数量"), k.left}});
        {
            // The walk works inside a transaction its caller commits. The block ends it before
            // rebuildSummary(), which is given none.
            db::Transaction walk(conn());
            training::rebuildSummaryByWalk(dm(), walk);
            walk.commit();
        }
        const QStringList walked = summary();
        training::rebuildSummary(dm());
        EXPECT_EQ(summary(), walked);
        // Catches both rebuilds being wrong alike. SQL's distinct treats nulls as equal, so two
        // copies without a coach count as one pair.
        EXPECT_EQ(walked.size(), static_cast<int>(
                                     rows(QStringLiteral("select distinct [会员卡号],[教练姓名] from [购买私教副本]")).size()));
    }
}

TEST_F(TrainingTest, FiltersMatchTypedTextLiterallyAndDaysInclusive) {
    // 所有教练 sets no condition on the coach: the first row below has coach 王 and still passes.
    const db::Filter f = training::purchaseFilter(kToday, kToday, QStringLiteral("%"), QStringLiteral("所有教练"));
    // Answers for a row by column name, with no database; a column other than date and card, such
    // as the coach, reads 王.
    auto row = [](const QString& date, const QString& card) {
        return [=](const QString& col) -> QVariant {
            if (col == QStringLiteral("购买日期")) return date;
            if (col == QStringLiteral("会员卡号")) return card;
            return QStringLiteral("王");
        };
    };
    EXPECT_TRUE(f.matches(row(QStringLiteral("2024-05-10 23:59:59"), QStringLiteral("1%2"))));
    EXPECT_FALSE(f.matches(row(QStringLiteral("2024-05-11 00:00:00"), QStringLiteral("1%2"))));
    // As a wildcard, % would match 12 as well; taken literally it needs a percent sign in the
    // card, as in 1%2.
    EXPECT_FALSE(f.matches(row(QStringLiteral("2024-05-10 00:00:00"), QStringLiteral("12"))));
    EXPECT_FALSE(training::summaryFilter({}, QStringLiteral("李")).matches(row({}, {})));
}

TEST_F(TrainingTest, CardChangeAndDeletionTakeTheLessonsAlong) {
    const long long a = buy("王教练", 3);
    training::saveConsumption(dm(), use(a, 1), QStringLiteral("前台"));
    training::rebuildSummary(dm());
    {
        db::Transaction change(conn());
        // Takes the copy, the uses and the summary along in the caller's transaction: 3 - 1 = 2
        // lessons now stand under A2, with no further rebuild call.
        training::moveCard(dm(), change, QStringLiteral("A1"), QStringLiteral("A2"));
        change.commit();
    }
    EXPECT_EQ(training::lessonsLeft(dm(), QStringLiteral("A2")), 2);
    EXPECT_EQ(one(QStringLiteral("select count(*) from [私教消费] where [会员卡号]='A2'")).toInt(), 1);
    EXPECT_EQ(summary(), QStringList{QStringLiteral("A2|张三|王教练|2")});
    {
        db::Transaction deletion(conn());
        training::forgetMember(dm(), deletion, QStringLiteral("A2"));
        deletion.commit();
    }
    EXPECT_EQ(count(QStringLiteral("购买私教副本")), 0);
    EXPECT_EQ(count(QStringLiteral("会员私教汇总")), 0);
}

} // namespace
