/*
 * Checks what happens to values and errors on their way between the program and SQLite: day
 * ranges, named parameters with their stored types, and engine messages. Rows are written through
 * dm().run and read back as text, so the stored form of a value is part of what is compared.
 */
#include "core/datetext.h"
#include "core/errors.h"
#include "db/statement.h"
#include "tests/support/rulesfixture.h"

class StatementTest : public testsupport::RulesTest {};

TEST_F(StatementTest, DayRangeIncludesTheLastSecondAndExcludesTheNextMidnight) {
    // The stamps surround 10 May at both edges: one second before it, its first second, midday,
    // its last second and the next midnight. Only the middle three belong to the day.
    const QStringList stamps = {QStringLiteral("2024-05-09 23:59:59"), QStringLiteral("2024-05-10 00:00:00"),
                                QStringLiteral("2024-05-10 12:30:00"), QStringLiteral("2024-05-10 23:59:59"),
                                QStringLiteral("2024-05-11 00:00:00")};
    for (const QString& s : stamps)
        dm().run(QStringLiteral("insert into [会员登记] ([会员卡号],[登记时间]) values('A', :t)"),
                 {{QStringLiteral("t"), core::parseDateTime(s)}});
    const core::DayRange r = core::dayRange(QDate(2024, 5, 10), QDate(2024, 5, 10));
    db::Dataset& q = dm().reopen(dm().ADOQ_hydj, {{QStringLiteral("rq1"), r.from}, {QStringLiteral("rq2"), r.to}});
    QStringList got;
    for (q.first(); !q.eof(); q.next()) got << q.text(QStringLiteral("登记时间"));
    EXPECT_EQ(got, (QStringList{QStringLiteral("2024-05-10 00:00:00"), QStringLiteral("2024-05-10 12:30:00"),
                                QStringLiteral("2024-05-10 23:59:59")}));
}

TEST_F(StatementTest, BindsByNameAndTypeOnceForEveryOccurrence) {
    // The same name twice in one statement is bound once.
    dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[开卡日期],[到期日期],[刷卡次数],[卡内余额]) "
                            "values(:hykh, :hykh, :d, :empty, :n, :m)"),
             {{QStringLiteral("hykh"), QStringLiteral("C1")},
              {QStringLiteral("d"), QDate(2024, 2, 29)},
              {QStringLiteral("empty"), QDate()},
              {QStringLiteral("n"), 3},
              {QStringLiteral("m"), QVariant::fromValue(core::Money::fromCents(12345))}});
    // A date is stored as midnight text, an invalid QDate as null, 3 as an integer and 12345 cents
    // as 123.45.
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名],[开卡日期],[到期日期],typeof([刷卡次数]),[卡内余额] from [会员信息]")),
              QStringList{QStringLiteral("C1|C1|2024-02-29 00:00:00|<null>|integer|123.45")});
    // The statement asks for :a but the value is named b; this throws instead of running with :a
    // as null.
    EXPECT_THROW(dm().run(QStringLiteral("select :a"), {{QStringLiteral("b"), 1}}), core::Error);
}

TEST_F(StatementTest, EngineErrorsSurfaceWithTheEngineMessage) {
    try {
        dm().run(QStringLiteral("insert into [没有这个表] values(1)"));
        // Reached only if run returns normally; without it, a missing exception would let the test
        // pass.
        FAIL();
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no such table"))) << e.message().toStdString();
    }
}
