/*
 * Exercises a dataset's filtering, cursor movement, row edits and batched updates against a real
 * database. The tests insert rows with SQL through dm().run and then open one of dm()'s datasets
 * with reopen, which has to come after the inserts for the rows to be seen. Results are read in
 * two ways: through the dataset's own cursor, and with SQL that bypasses it. Comparing the two
 * shows whether an edit has reached the table or is still held in the dataset.
 */
#include "core/errors.h"
#include "db/filter.h"
#include "tests/support/rulesfixture.h"

using db::Filter;

class DatasetTest : public testsupport::RulesTest {
protected:
    void addMember(const QString& card, const QString& name, const QString& status = QStringLiteral("可用")) {
        dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名],[会员状态]) values(:hykh,:hyxm,:zt)"),
                 {{QStringLiteral("hykh"), card}, {QStringLiteral("hyxm"), name}, {QStringLiteral("zt"), status}});
    }
    // Walks the rows the current filter lets through, in dataset order, and leaves the cursor at
    // the end, so a caller that needs a current row must move again.
    QStringList cards(db::Dataset& ds) {
        QStringList out;
        for (ds.first(); !ds.eof(); ds.next()) out << ds.text(QStringLiteral("会员卡号"));
        return out;
    }
};

TEST_F(DatasetTest, FiltersMatchTypedTextLiterally) {
    addMember(QStringLiteral("001"), QStringLiteral("O'Brien"));
    addMember(QStringLiteral("002"), QStringLiteral("张*三"));
    addMember(QStringLiteral("003"), QStringLiteral("张小三"));
    addMember(QStringLiteral("004"), QStringLiteral("obrien"), QStringLiteral("禁用"));
    // A status never filled is null: it reads as not set, like an empty text.
    dm().run(QStringLiteral("insert into [会员信息] ([会员卡号],[会员姓名]) values('005','无状态')"));
    db::Dataset& ds = dm().reopen(dm().ADODS_hyxx);

    // The star is ordinary text: "张*" finds 002 (张*三) but not 003 (张小三). Case is ignored but the
    // quote counts: "OBRIEN" finds 004 (obrien) and not 001 (O'Brien).
    struct Case {
        // The null status of 005 takes part in comparisons. notEquals keeps it, where a plain SQL
        // <> would drop a null, and equals with an empty text finds that row alone.
        Filter filter;
        QStringList expected;
    } cases[] = {
        {Filter::contains(QStringLiteral("会员姓名"), QStringLiteral("'")), {QStringLiteral("001")}},
        {Filter::contains(QStringLiteral("会员姓名"), QStringLiteral("O'B")), {QStringLiteral("001")}},
        {Filter::contains(QStringLiteral("会员姓名"), QStringLiteral("*")), {QStringLiteral("002")}},
        {Filter::contains(QStringLiteral("会员姓名"), QStringLiteral("张*")), {QStringLiteral("002")}},
        {Filter::contains(QStringLiteral("会员姓名"), QStringLiteral("OBRIEN")), {QStringLiteral("004")}},
        {Filter::contains(QStringLiteral("会员卡号"), QStringLiteral("00")) &&
             Filter::equals(QStringLiteral("会员状态"), QStringLiteral("可用")),
         {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")}},
        {Filter::equals(QStringLiteral("会员卡号"), QStringLiteral("003")) ||
             Filter::notEquals(QStringLiteral("会员状态"), QStringLiteral("可用")),
         {QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")}},
        {Filter::equals(QStringLiteral("会员状态"), QString()), {QStringLiteral("005")}},

        {Filter::atLeast(QStringLiteral("会员卡号"), QStringLiteral("002")) &&
             Filter::atMost(QStringLiteral("会员卡号"), QStringLiteral("003")),
         {QStringLiteral("002"), QStringLiteral("003")}},
        {Filter(), {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"),
                    QStringLiteral("005")}},
    };
    // A new filter replaces the previous one instead of narrowing it: the last case, an empty
    // Filter, shows five rows again after a case that left two.
    for (const Case& c : cases) {
        ds.setFilter(c.filter);
        EXPECT_EQ(cards(ds), c.expected);
    }
}

TEST_F(DatasetTest, EmptyResultsAndMissingColumnsReadAsNull) {
    db::Dataset& ds = dm().reopen(dm().ADOQ_hykhxx, {{QStringLiteral("hykh"), QStringLiteral("none")}});
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_TRUE(ds.eof());
    EXPECT_TRUE(ds.value(QStringLiteral("会员姓名")).isNull());
    addMember(QStringLiteral("001"), QStringLiteral("甲"));
    // The row was inserted after the first open, so the query has to run again, now with a card
    // that exists.
    dm().reopen(ds, {{QStringLiteral("hykh"), QStringLiteral("001")}});
    // A column the result does not have reads as null, just like the real but never filled column
    // below, so a null alone does not tell a mistyped name from a missing value.
    EXPECT_TRUE(ds.value(QStringLiteral("没有的字段")).isNull());
    EXPECT_TRUE(ds.value(QStringLiteral("开卡日期")).isNull());
    // A dataset left open elsewhere is reopened with the caller's own parameters.
    dm().reopen(ds, {{QStringLiteral("hykh"), QStringLiteral("none")}});
    EXPECT_TRUE(ds.isEmpty());
}

TEST_F(DatasetTest, EditsAndDeletesTheCurrentRowByItsKey) {
    addMember(QStringLiteral("001"), QStringLiteral("甲"));
    addMember(QStringLiteral("002"), QStringLiteral("乙"));
    db::Dataset& ds = dm().reopen(dm().ADODS_hyxx);
    // The filter leaves 002 as the only visible row and so makes it the current one, without a
    // move.
    ds.setFilter(Filter::equals(QStringLiteral("会员卡号"), QStringLiteral("002")));
    // Outside batch mode the edit is written at once: the SQL below already sees 丙, and 001 keeps
    // its name because only the current row is updated.
    ds.setValue(QStringLiteral("会员姓名"), QStringLiteral("丙"));
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号],[会员姓名] from [会员信息] order by 1")),
              (QStringList{QStringLiteral("001|甲"), QStringLiteral("002|丙")}));
    // The filter stays on after the delete, so the dataset is empty although 001 is still in the
    // table.
    ds.deleteCurrent();
    EXPECT_EQ(rows(QStringLiteral("select [会员卡号] from [会员信息]")), QStringList{QStringLiteral("001")});
    EXPECT_TRUE(ds.isEmpty());

    // Results of grouping cannot be edited.
    db::Dataset& grouped = dm().reopen(dm().ADOQ_sjhzjl, {{QStringLiteral("hykh"), QStringLiteral("001")}});
    EXPECT_TRUE(grouped.table().isEmpty());
}

TEST_F(DatasetTest, BatchModeHoldsChangesUntilApplied) {
    // Both permissions start at 0, so their sum counts the rows changed in the table: 0 while the
    // edits are held, 2 once applied.
    dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values('甲','会员管理','健身登记',0)"));
    dm().run(QStringLiteral("insert into [工作人员操作权限] ([操作人员],[系统功能类别],[系统功能名称],[操作权限]) values('甲','会员管理','增加消费',0)"));
    db::Dataset& ds = dm().ADOQ_czqx;
    ds.setBatchMode(true);
    dm().reopen(ds, {{QStringLiteral("czry"), QStringLiteral("甲")}});
    ds.setValue(QStringLiteral("操作权限"), 1);
    // Moving on must not write or lose the first edit; both rows are pending together afterwards.
    ds.next();
    ds.setValue(QStringLiteral("操作权限"), 1);
    EXPECT_TRUE(ds.hasPendingUpdates());
    EXPECT_EQ(one(QStringLiteral("select sum([操作权限]) from [工作人员操作权限]")).toInt(), 0);
    ds.applyUpdates();
    EXPECT_FALSE(ds.hasPendingUpdates());
    EXPECT_EQ(one(QStringLiteral("select sum([操作权限]) from [工作人员操作权限]")).toInt(), 2);
    // The dataset belongs to dm(), so the mode would stay on for its next user if it were not
    // switched back.
    ds.setBatchMode(false);
}
