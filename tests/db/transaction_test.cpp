#include "core/errors.h"
#include "tests/support/rulesfixture.h"

class TransactionTest : public testsupport::RulesTest {};

TEST_F(TransactionTest, AnActionWhoseThirdStatementFailsLeavesNoRowOfTheFirstTwo) {
    const long long visitsBefore = count(QStringLiteral("会员登记"));
    auto action = [&] {
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('A')"));
        dm().run(QStringLiteral("insert into [会员充值] ([会员卡号],[充值金额]) values('A', 100)"));
        dm().run(QStringLiteral("insert into [没有这个表] values(1)"));
        tx.commit();
    };
    EXPECT_THROW(action(), core::Error);
    EXPECT_EQ(count(QStringLiteral("会员登记")), visitsBefore);
    EXPECT_EQ(count(QStringLiteral("会员充值")), 0);
    EXPECT_EQ(conn().transactionDepth(), 0);

    // Nested guards make one action: an inner failure rolls back the outer work too.
    auto nested = [&] {
        db::Transaction outer(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('B')"));
        {
            db::Transaction inner(conn());
            dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('C')"));
            throw core::Error(QStringLiteral("中途失败"));
        }
    };
    EXPECT_THROW(nested(), core::Error);
    EXPECT_EQ(count(QStringLiteral("会员登记")), visitsBefore);

    {
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('D')"));
        tx.commit();
    }
    EXPECT_EQ(count(QStringLiteral("会员登记")), visitsBefore + 1);
}

TEST_F(TransactionTest, AGuardThatOutlivesACloseLeavesLaterActionsWhole) {
    const long long visitsBefore = count(QStringLiteral("会员登记"));
    {
        // The connection is closed and reopened under a running guard (a window that
        // replaces the file): the engine drops that action, and its commit says so.
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('A')"));
        conn().close();
        conn().open(folder.databaseFile(), QStringLiteral("vq53nd28ksop"));
        EXPECT_THROW(tx.commit(), core::Error);
    }
    EXPECT_EQ(count(QStringLiteral("会员登记")), visitsBefore);
    EXPECT_EQ(conn().transactionDepth(), 0);

    // The next action is still one transaction: its failure leaves nothing behind.
    auto action = [&] {
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('B')"));
        dm().run(QStringLiteral("insert into [没有这个表] values(1)"));
        tx.commit();
    };
    EXPECT_THROW(action(), core::Error);
    EXPECT_EQ(count(QStringLiteral("会员登记")), visitsBefore);
}
