#include "core/errors.h"
#include "core/money.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/engine.h"
#include "db/statement.h"
#include "db/statementcapture.h"
#include "tests/support/rulesfixture.h"


namespace {

class StatementCaptureTest : public testsupport::RulesTest {};

// A captured statement as "sql ← v1, v2" with each value as "type:value".
QString described(const db::RanStatement& r) {
    QStringList values;
    for (const QVariant& v : r.values)
        values << (v.isNull() ? QStringLiteral("null") : QStringLiteral("%1:%2").arg(QString::fromLatin1(v.typeName()), v.toString()));
    return QString::fromUtf8(r.sql) + (values.isEmpty() ? QString() : QStringLiteral(" ← ") + values.join(QStringLiteral(", ")));
}

QStringList described(const db::StatementLog& log) {
    QStringList all;
    for (const db::RanStatement& r : log.statements()) all << described(r);
    return all;
}

// Prepares each captured statement, binds its values and steps it to the end, as a
// benchmark's floor does.
void replay(db::Engine& engine, const std::vector<db::RanStatement>& ran) {
    for (const db::RanStatement& r : ran) {
        const std::unique_ptr<db::EngineStatement> st = engine.prepare(db::Translation{r.sql, {}});
        for (size_t i = 0; i < r.values.size(); ++i) st->bind(static_cast<int>(i + 1), r.values[i]);
        while (st->step()) {
        }
    }
}

} // namespace

TEST_F(StatementCaptureTest, ReportsEachStatementAsItStartsWithTheValuesItRanWith) {
    const QString insert = QStringLiteral(
        "insert into [会员信息] ([会员卡号],[会员姓名],[开卡日期],[到期日期],[刷卡次数],[卡内余额],[会员积分]) "
        "values(:hykh, :hykh, :d, :empty, :n, :m, :jf)");
    db::StatementLog log(conn());
    {
        db::Statement st(conn(), insert);
        st.bind(QStringLiteral("hykh"), QStringLiteral("C1"))
            .bind(QStringLiteral("d"), QDate(2024, 2, 29))
            .bind(QStringLiteral("empty"), QDate())
            .bind(QStringLiteral("n"), 3)
            .bind(QStringLiteral("m"), QVariant::fromValue(core::Money::fromCents(12345)))
            .bind(QStringLiteral("jf"), 0.1 + 0.2);
        st.exec();
        // Stepped again with one value changed: a second run, with the values of that run.
        st.reset();
        st.bind(QStringLiteral("hykh"), QStringLiteral("C2"));
        st.exec();
        // Prepared and bound but never stepped: nothing ran.
        db::Statement unused(conn(), QStringLiteral("select * from [会员信息] where [会员卡号]=:hykh"));
        unused.bind(QStringLiteral("hykh"), QStringLiteral("C1"));
    }
    const QString values =
        QStringLiteral(" ← QString:%1, QString:2024-02-29 00:00:00, null, qlonglong:3, double:123.45, double:%2")
            .arg(QStringLiteral("%1"), QString::number(0.1 + 0.2, 'g', 17));
    EXPECT_EQ(described(log), (QStringList{insert + values.arg(QStringLiteral("C1")), insert + values.arg(QStringLiteral("C2"))}));
    const std::vector<db::RanStatement> ran = log.statements();
    // Bound once, the repeated name is one parameter.
    ASSERT_EQ(log.statements().size(), 2U);
    EXPECT_EQ(log.statements()[0].values.size(), 6U);
    EXPECT_EQ(log.statements()[0].values[5].toDouble(), 0.1 + 0.2) << "a double is captured to the last bit";

    // The capture is exact enough to run again: replayed bare, the same rows once more.
    const QString sql = QStringLiteral("select [会员卡号],[会员姓名],[开卡日期],[到期日期],[刷卡次数],[卡内余额],"
                                       "[会员积分]=0.1+0.2 from [会员信息] order by [会员卡号]");
    const QStringList before = rows(sql);
    dm().run(QStringLiteral("delete from [会员信息]"));
    replay(*conn().engine(), ran);
    EXPECT_EQ(rows(sql), before);
    EXPECT_EQ(before.size(), 2);
}

TEST_F(StatementCaptureTest, SeesTheGuardsAndEveryStatementOfAScriptButNotTriggerBodies) {
    conn().exec(QStringLiteral("create temp table [日志] (x); create temp trigger [记录] after insert on [会员登记] "
                               "begin insert into [日志] values(new.[会员卡号]); end;"));
    db::StatementLog log(conn());
    {
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values(:hykh)"), {{QStringLiteral("hykh"), QStringLiteral("A")}});
        conn().exec(QStringLiteral("update [会员登记] set [操作员]='x'; delete from [日志]"));
        tx.commit();
    }
    try {
        db::Transaction tx(conn());
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号]) values('B')"));
        throw core::Error(QStringLiteral("中途失败"));
    } catch (const core::Error&) {
    }
    EXPECT_EQ(log.sqlTexts(), (QStringList{QStringLiteral("BEGIN IMMEDIATE;"),
                                           QStringLiteral("insert into [会员登记] ([会员卡号]) values(:hykh)"),
                                           QStringLiteral("update [会员登记] set [操作员]='x';"),
                                           QStringLiteral("delete from [日志]"), QStringLiteral("COMMIT;"),
                                           QStringLiteral("BEGIN IMMEDIATE;"),
                                           QStringLiteral("insert into [会员登记] ([会员卡号]) values('B')"),
                                           QStringLiteral("ROLLBACK;")}));
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[操作员] from [会员登记]")), QStringList{QStringLiteral("A|x")});
}

TEST_F(StatementCaptureTest, LogsNestAndStopAndTheCaptureOutlivesAReopen) {
    const QString select = QStringLiteral("select count(*) from [会员信息]");
    db::scalar(conn(), select);
    {
        db::StatementLog outer(conn());
        db::scalar(conn(), select);
        {
            db::StatementLog inner(conn());
            db::scalar(conn(), select);
            EXPECT_EQ(inner.statements().size(), 1U);
        }
        // The inner log gave the connection back to the outer one.
        db::scalar(conn(), select);
        EXPECT_EQ(outer.sqlTexts(), (QStringList{select, select}));

        // Closed and opened again (a restore does it): still captured, the open's own
        // statements included.
        const QString file = conn().file();
        dm().closeAll();
        conn().close();
        outer.clear();
        conn().open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
        EXPECT_EQ(outer.sqlTexts().value(0), QStringLiteral("PRAGMA cipher_page_size = 4096;"));
        outer.clear();
        db::scalar(conn(), select);
        EXPECT_EQ(outer.sqlTexts(), QStringList{select});
    }
    EXPECT_EQ(conn().statementObserver(), nullptr);
    // Nothing is told once the last log is gone (a dangling observer would crash here).
    db::scalar(conn(), select);
}
