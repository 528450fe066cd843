// Several desks on one server database at once: real connections in threads, each
// action one transaction, rerun whole when it lost to another desk.
#include "core/errors.h"
#include "core/money.h"
#include "db/connection.h"
#include "db/statement.h"
#include "tests/support/rulesfixture.h"

#include <QMutex>
#include <atomic>
#include <thread>
#include <vector>

using testsupport::RulesTest;

namespace {

// A bound no action in these tests meets: the tests are about exact figures, not about
// how often a desk may lose in a row.
constexpr int kPatient = 1000;

// Desk threads report back through `failures`, which m_mutex guards, and `reruns`, which is atomic
// because several desks add to it at once.
class Desks : public RulesTest {
protected:
    // Runs `desks` desks side by side, each on a connection of its own, each calling
    // `work(connection, desk)`; what any desk threw is kept in `failures`.
    void runDesks(int desks, const std::function<void(db::Connection&, int)>& work) {
        // Every connection is opened here, before the first thread starts, so a failed open throws
        // straight into the test with no thread left to join.
        std::vector<std::unique_ptr<db::Connection>> connections;
        for (int d = 0; d < desks; ++d) {
            connections.push_back(std::make_unique<db::Connection>());
            testEngine.open(*connections.back(), folder.path());
        }
        std::vector<std::thread> threads;
        // `d` is copied because the loop changes it while threads start. The rest is held by
        // reference, which is valid because the join below comes before these locals go.
        for (int d = 0; d < desks; ++d)
            threads.emplace_back([&, d] {
                // An exception that leaves a thread's function ends the whole process, so it is
                // turned into text here and the desk stops early.
                try {
                    work(*connections[static_cast<size_t>(d)], d);
                } catch (const std::exception& e) {
                    const QMutexLocker lock(&m_mutex);
                    failures << QString::fromUtf8(e.what());
                }
            });
        for (std::thread& t : threads) t.join();
    }
    // Takes the same lock as the handler in runDesks. QMutex is not recursive, so never call this
    // with m_mutex already held.
    void note(const QString& s) {
        const QMutexLocker lock(&m_mutex);
        failures << s;
    }

    // Read without the lock only after runDesks has returned, when every desk is joined.
    QStringList failures;
    std::atomic<int> reruns{0};

private:
    QMutex m_mutex;
};

// Pads to four digits in base 10: 7 gives "0007".
QString cardOf(int i) { return QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')); }

} // namespace

TEST_F(Desks, EightDesksCheckingInTheSameTwentyMembersCountEveryVisit) {
    for (int m = 0; m < 20; ++m)
        testsupport::insertRow(conn(), QStringLiteral("会员信息"), {{QStringLiteral("会员卡号"), cardOf(m)}});
    // 200 check-ins are ten rounds of the twenty cards, so each desk visits each member 10 times
    // and eight desks leave 80 visits per member.
    runDesks(8, [&](db::Connection& c, int desk) {
        for (int i = 0; i < 200; ++i) {
            // The factor 7 spreads the starting cards: desk 1 begins at 7, desk 3 at 21 % 20 = 1.
            const QString card = cardOf((desk * 7 + i) % 20);
            // As a check-in counts today: from the row its own transaction read.
            reruns += db::runAction(c, [&] {
                db::Transaction tx(c);
                // The read belongs inside the action, so a rerun starts from the current counter.
                // If two desks both read 5 and both stored 6, one visit would be lost.
                const long long visits =
                    db::scalar(c, QStringLiteral("select [刷卡次数] from [会员信息] where [会员卡号]=:k"), {{QStringLiteral("k"), card}})
                        .toLongLong();
                db::execute(c, QStringLiteral("insert into [会员登记] ([会员卡号],[登记时间],[操作员]) values(:k,:t,:d)"),
                            {{QStringLiteral("k"), card}, {QStringLiteral("t"), QStringLiteral("2024-05-10 10:00:00")},
                             {QStringLiteral("d"), QStringLiteral("desk%1").arg(desk)}});
                db::execute(c, QStringLiteral("update [会员信息] set [刷卡次数]=:n where [会员卡号]=:k"),
                            {{QStringLiteral("n"), visits + 1}, {QStringLiteral("k"), card}});
                tx.commit();
            }, kPatient) - 1;
        }
    });
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(count(QStringLiteral("会员登记")), 1600);
    EXPECT_EQ(one(QStringLiteral("select sum([刷卡次数]) from [会员信息]")).toLongLong(), 1600);
    // A right total could hide one member counted too high and another too low, so each counter is
    // also compared with that member's own visit rows.
    EXPECT_EQ(rows(QStringLiteral("select m.[会员卡号] from [会员信息] m where m.[刷卡次数]<>"
                                  "(select count(*) from [会员登记] v where v.[会员卡号]=m.[会员卡号])")),
              QStringList())
        << "every member's counter is its visits";
    // Recorded but not checked, since the number of lost races depends on thread timing.
    RecordProperty("reruns", reruns.load());
}

TEST_F(Desks, FourDesksSellingFromOneBalanceSellExactlyWhatItPaysFor) {
    testsupport::insertRow(conn(), QStringLiteral("会员信息"),
                           {{QStringLiteral("会员卡号"), cardOf(1)},
                            {QStringLiteral("卡内余额"), QVariant::fromValue(core::Money::fromCents(30000))}});
    std::atomic<int> sold{0};
    // Four desks make 400 attempts at 1.00 each on a balance of 300.00, so 300 must sell and 100
    // must be refused.
    runDesks(4, [&](db::Connection& c, int desk) {
        for (int i = 0; i < 100; ++i) {
            try {
                reruns += db::runAction(c, [&] {
                    db::Transaction tx(c);
                    // Test and subtraction are one statement, so no desk acts on a balance it read
                    // earlier. With less than 1.00 left no row matches and `changed` is 0.
                    const int changed = db::execute(
                        c, QStringLiteral("update [会员信息] set [卡内余额]=[卡内余额]-:je where [会员卡号]=:k and [卡内余额]>=:je"),
                        {{QStringLiteral("je"), QVariant::fromValue(core::Money::fromCents(100))}, {QStringLiteral("k"), cardOf(1)}});
                    // Leaves before the sale row is written and before the commit.
                    if (changed != 1) throw core::Error(QStringLiteral("卡内余额不足！"));
                    db::execute(c, QStringLiteral("insert into [会员消费] ([会员卡号],[总金额],[付款方式],[操作员]) values(:k,:je,'储值卡',:d)"),
                                {{QStringLiteral("k"), cardOf(1)}, {QStringLiteral("je"), QVariant::fromValue(core::Money::fromCents(100))},
                                 {QStringLiteral("d"), QStringLiteral("desk%1").arg(desk)}});
                    tx.commit();
                }, kPatient) - 1;
                // Counted after runAction returns, not inside the action, so a rerun sale still
                // counts once.
                ++sold;
            } catch (const db::EngineError& e) {
                note(e.message());
            } catch (const core::Error& e) {
                // Running out of balance is expected and the desk goes on with its next try; any
                // other message is a failure.
                if (e.message() != QStringLiteral("卡内余额不足！")) note(e.message());
            }
        }
    });
    EXPECT_EQ(failures, QStringList());
    EXPECT_EQ(sold.load(), 300);
    EXPECT_EQ(count(QStringLiteral("会员消费")), 300);
    EXPECT_EQ(one(QStringLiteral("select [卡内余额] from [会员信息]")).toDouble(), 0.0);
    RecordProperty("reruns", reruns.load());
}
