// The statistics over the journals: the business report's figures, and the visit
// summaries built by one statement against the same summaries built visit by visit.
#include "statistics/businessreport.h"
#include "statistics/salesstats.h"
#include "statistics/visitstats.h"
#include "tests/support/rulesfixture.h"

using testsupport::insertRow;

namespace {

// Writes rows straight into the journal tables, past the program's own save rules, so a test can
// choose exact times and odd values. Several tests then compute a result twice, once by a walk
// function and once by the set-based one, and require both to agree.
class Statistics : public testsupport::RulesTest {
protected:
    // All payments share the card K1, so only the date, the amounts and the note can make a
    // difference.
    void payment(const QString& when, double amount, double discount, const QString& note) {
        insertRow(conn(), QStringLiteral("会员充值"),
                  {{QStringLiteral("充值日期"), when}, {QStringLiteral("会员卡号"), QStringLiteral("K1")},
                   {QStringLiteral("充值金额"), amount}, {QStringLiteral("优惠金额"), discount},
                   {QStringLiteral("充值说明"), note}});
    }
    // The defaults serve tests that need only a card, a name and a type; the advisor ranking sets
    // the advisor, the joining time and the price as well.
    void member(const QString& card, const QString& name, const QString& type, const QString& sex = QStringLiteral("男"),
                const QString& advisor = {}, const QString& joined = QStringLiteral("2024-05-01 00:00:00"),
                double price = 0) {
        insertRow(conn(), QStringLiteral("会员信息"),
                  {{QStringLiteral("会员卡号"), card}, {QStringLiteral("会员姓名"), name}, {QStringLiteral("会员类型"), type},
                   {QStringLiteral("性别"), sex}, {QStringLiteral("会籍顾问"), advisor},
                   {QStringLiteral("加入时间"), joined}, {QStringLiteral("售价"), price},
                   {QStringLiteral("固定电话"), QStringLiteral("0571-1")}, {QStringLiteral("移动电话"), QStringLiteral("139")}});
    }
    // The visit stores its own copy of the name and type, which may differ from the member's
    // present ones. The summaries depend on that difference.
    void visit(const QString& card, const QString& name, const QString& type, const QString& when) {
        insertRow(conn(), QStringLiteral("会员登记"),
                  {{QStringLiteral("会员卡号"), card}, {QStringLiteral("会员姓名"), name}, {QStringLiteral("会员类型"), type},
                   {QStringLiteral("登记时间"), when}, {QStringLiteral("操作员"), QStringLiteral("超级用户")}});
    }
    // A range of one day, from 00:00:00 to 23:59:59 inclusive.
    core::DayRange may10() const { return core::dayRange(QDate(2024, 5, 10), QDate(2024, 5, 10)); }

    // A club whose members were renamed and retyped between visits, with visits on the
    // edges of May 2024 (00:00:00 of the first day, 23:59:59 of the last), a visit of a
    // card no member has, two Januaries and a member without a sex.
    void visitFixture() {
        // A01 is already stored under the new name and type, while its first visits below carry 张三
        // and 月卡. A summary that took them from the wrong table would show it.
        member(QStringLiteral("A01"), QStringLiteral("张三新"), QStringLiteral("年卡"), QStringLiteral("男"));
        member(QStringLiteral("A02"), QStringLiteral("李四"), QStringLiteral("月卡"), QStringLiteral("女"));
        member(QStringLiteral("A03"), QStringLiteral("王五"), QStringLiteral("次卡"), QString());
        member(QStringLiteral("A04"), QStringLiteral("从未来过"), QStringLiteral("年卡"));
        // One second before May, so it must stay out of every May figure.
        visit(QStringLiteral("A01"), QStringLiteral("张三"), QStringLiteral("月卡"), QStringLiteral("2024-04-30 23:59:59"));
        visit(QStringLiteral("A01"), QStringLiteral("张三"), QStringLiteral("月卡"), QStringLiteral("2024-05-01 00:00:00"));
        visit(QStringLiteral("A02"), QStringLiteral("李四"), QStringLiteral("月卡"), QStringLiteral("2024-05-01 00:00:00"));
        visit(QStringLiteral("A01"), QStringLiteral("张三新"), QStringLiteral("年卡"), QStringLiteral("2024-05-03 09:00:00"));
        visit(QStringLiteral("X99"), QStringLiteral("已注销"), QStringLiteral("次卡"), QStringLiteral("2024-05-03 10:00:00"));
        visit(QStringLiteral("A03"), QStringLiteral("王五"), QStringLiteral("次卡"), QStringLiteral("2024-05-04 08:00:00"));
        visit(QStringLiteral("A01"), QStringLiteral("张三新"), QStringLiteral("年卡"), QStringLiteral("2024-05-31 23:59:59"));
        visit(QStringLiteral("A02"), QStringLiteral("李四"), QStringLiteral("月卡"), QStringLiteral("2024-06-01 00:00:00"));
        // The two January visits are written last although they are the earliest, so the order of
        // writing and the order of time differ.
        visit(QStringLiteral("A03"), QStringLiteral("王五"), QStringLiteral("次卡"), QStringLiteral("2023-01-15 10:00:00"));
        visit(QStringLiteral("A02"), QStringLiteral("李四"), QStringLiteral("月卡"), QStringLiteral("2024-01-20 10:00:00"));
    }
};

} // namespace

// The prefix of the note picks the figure: 续费等级 goes to opening, 交费等级 to renewal and 会员交费 to
// topUp. The rows at 00:00:00 and 23:59:59 of 10 May are inside the day, and the one at 00:00:00
// on 11 May is outside.
TEST_F(Statistics, PaymentsCountByTheirPrefixAndEveryDiscountCounts) {
    payment(QStringLiteral("2024-05-10 00:00:00"), 1200, 0, QStringLiteral("续费等级：年卡"));
    payment(QStringLiteral("2024-05-10 09:00:00"), 300, 10, QStringLiteral("交费等级：月卡"));
    payment(QStringLiteral("2024-05-10 12:00:00"), 500, 50, QStringLiteral("会员交费"));
    payment(QStringLiteral("2024-05-10 23:59:59"), 80, 5, QStringLiteral("补卡工本费"));
    payment(QStringLiteral("2024-05-11 00:00:00"), 999, 9, QStringLiteral("会员交费"));
    const statistics::BusinessFigures f = statistics::businessFigures(dm(), may10());
    // The 80 of 补卡工本费 is in none of the three amounts, but its discount of 5 is counted: 0 + 10 +
    // 50 + 5 = 65. The 9 belongs to the next day.
    EXPECT_EQ(f.opening.text(), QStringLiteral("1200.00"));
    EXPECT_EQ(f.renewal.text(), QStringLiteral("300.00"));
    EXPECT_EQ(f.topUp.text(), QStringLiteral("500.00"));
    // The payment with another prefix counts only in 储值优惠.
    EXPECT_EQ(f.discount.text(), QStringLiteral("65.00"));
    // The walk must arrive at the same figures; a change to the rules has to be made in both
    // functions.
    EXPECT_EQ(f, statistics::walkBusinessFigures(dm(), may10()));
}

TEST_F(Statistics, CashIncomeTakesTopUpsButNotStoredValueSpendingAndAGiftOnlyCounts) {
    payment(QStringLiteral("2024-05-10 08:00:00"), 500, 20, QStringLiteral("会员交费"));
    insertRow(conn(), QStringLiteral("金额记录"),
              {{QStringLiteral("日期"), QStringLiteral("2024-05-10 10:00:00")}, {QStringLiteral("储值卡"), 40.5},
               {QStringLiteral("现金"), 12.3}, {QStringLiteral("信用卡"), 7}});
    insertRow(conn(), QStringLiteral("购买私教"),
              {{QStringLiteral("购买日期"), QStringLiteral("2024-05-10 00:00:00")}, {QStringLiteral("数量"), 10},
               {QStringLiteral("总金额"), 2000}, {QStringLiteral("状态"), QStringLiteral("购买")}});
    insertRow(conn(), QStringLiteral("购买私教"),
              {{QStringLiteral("购买日期"), QStringLiteral("2024-05-10 00:00:00")}, {QStringLiteral("数量"), 2},
               {QStringLiteral("总金额"), 400}, {QStringLiteral("状态"), QStringLiteral("赠送")}});
    insertRow(conn(), QStringLiteral("衣柜出租"),
              {{QStringLiteral("登记日期"), QStringLiteral("2024-05-10 00:00:00")}, {QStringLiteral("租金"), 60},
               {QStringLiteral("押金"), 100}});
    // A renewal taken another day is counted on its own day.
    insertRow(conn(), QStringLiteral("衣柜出租"),
              {{QStringLiteral("登记日期"), QStringLiteral("2024-05-09 00:00:00")}, {QStringLiteral("租金"), 60},
               {QStringLiteral("押金"), 0}});
    const statistics::BusinessFigures f = statistics::businessFigures(dm(), may10());
    // Spending adds up all three ways of paying: 40.50 + 12.30 + 7 = 59.80.
    EXPECT_EQ(f.spendTotal().text(), QStringLiteral("59.80"));
    EXPECT_EQ(f.lessonsSold, 10);
    // The state column separates sold from given lessons. The gift's 2 lessons are counted, but
    // its 400 is in neither lessonAmount nor the cash income.
    EXPECT_EQ(f.lessonsGiven, 2);
    EXPECT_EQ(f.lessonAmount.text(), QStringLiteral("2000.00"));
    // Rent and deposit together, 60 + 100; the 60 taken on 9 May is outside the day.
    EXPECT_EQ(f.lockerTotal().text(), QStringLiteral("160.00"));
    // 500 + 12.30 + 2000 + 60 + 100: neither 40.50 on the card nor 7 by credit card nor the discount.
    EXPECT_EQ(f.cashIncome().text(), QStringLiteral("2672.30"));

    // The sheet maps label names to finished texts: counts end in 次 without decimals, amounts in 元
    // with two.
    const QHash<QString, QString> sheet = statistics::sheetTexts(QStringLiteral("2024-05-10"), f);
    EXPECT_EQ(sheet.value(QStringLiteral("Label27")), QStringLiteral("2次"));
    EXPECT_EQ(sheet.value(QStringLiteral("Label29")), QStringLiteral("2672.30元"));
    // Nothing in the period: zeros.
    const statistics::BusinessFigures none =
        statistics::businessFigures(dm(), core::dayRange(QDate(2023, 1, 1), QDate(2023, 1, 1)));
    // An empty period must still give readable zeros, not blank labels.
    EXPECT_EQ(statistics::sheetTexts(QString(), none).value(QStringLiteral("Label26")), QStringLiteral("0次"));
    EXPECT_EQ(statistics::sheetTexts(QString(), none).value(QStringLiteral("Label25")), QStringLiteral("0.00元"));
}

TEST_F(Statistics, ThePeriodsAndTheirTexts) {
    using statistics::BusinessPeriod;
    // today is part of each case, so the results do not depend on the day the test runs. ThisMonth
    // ends on today and not on the last day of the month.
    struct Case {
        BusinessPeriod choice;
        QDate today;
        QString text, from, to;
    } cases[] = {
        {BusinessPeriod::Today, {2024, 5, 10}, "2024-05-10", "2024-05-10 00:00:00", "2024-05-10 23:59:59"},
        {BusinessPeriod::ThisMonth, {2024, 5, 10}, "2024-05-01 至 2024-05-10", "2024-05-01 00:00:00", "2024-05-10 23:59:59"},
        // On the first of the month the month is that one day.
        {BusinessPeriod::ThisMonth, {2024, 6, 1}, "2024-06-01 至 2024-06-01", "2024-06-01 00:00:00", "2024-06-01 23:59:59"},
        {BusinessPeriod::Custom, {2024, 5, 10}, "2024-03-02 至 2024-04-30", "2024-03-02 00:00:00", "2024-04-30 23:59:59"},
    };
    for (const Case& c : cases) {
        // The two custom dates are passed for every choice, but only Custom may use them; the
        // other cases would show 2024-03-02 if they did.
        const statistics::QueriedPeriod p = statistics::businessPeriod(c.choice, c.today, {2024, 3, 2}, {2024, 4, 30});
        // Today is written as a single date, the other choices as "from 至 to", even when both
        // dates are the same.
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(core::dateTimeText(p.range.from), c.from);
        EXPECT_EQ(core::dateTimeText(p.range.to), c.to);
    }
    // Before any 统计 the sheet holds the placeholders, and prints them.
    const reports::Labels printed = statistics::sheetReportLabels(statistics::sheetPlaceholders(), QDateTime());
    EXPECT_EQ(printed.value(QStringLiteral("QRLabel24")), QStringLiteral("查询日期："));
    EXPECT_EQ(printed.value(QStringLiteral("QRLabel25")), QStringLiteral("金额合计："));
    EXPECT_EQ(printed.value(QStringLiteral("QRLabel33")), QStringLiteral("数量合计："));
}

// Both functions fill the same table, [会员来访汇总], so the walk's rows are copied out before the
// second build replaces them.
TEST_F(Statistics, TheVisitSummaryIsTheWalksRowsWithTheFirstVisitsNameAndType) {
    visitFixture();
    // A second visit of A03 in the same second as its first, written later, under a new
    // name and type: the first written is the first visit.
    visit(QStringLiteral("A03"), QStringLiteral("王五新"), QStringLiteral("年卡"), QStringLiteral("2024-05-04 08:00:00"));
    const QDate from(2024, 5, 1), to(2024, 5, 31);
    const QString table = QStringLiteral("select * from [会员来访汇总] order by [会员卡号]");
    {
        // The block ends the walk's transaction before the table is read and built again.
        db::Transaction walk(conn());
        statistics::walkVisitSummary(dm(), walk, from, to);
        walk.commit();
    }
    // Without this copy the later comparison would hold the table against itself.
    const QStringList walked = rows(table);
    statistics::buildVisitSummary(dm(), from, to, {});
    // Equal rows also prove that a build replaces the old contents; appended rows would show each
    // card twice.
    EXPECT_EQ(rows(table), walked);
    // A01 has visits on 1, 3 and 31 May, and the one on 30 April is left out, so the count is 3
    // under the name and type of 1 May. A03 counts both visits of the same second. X99 is listed
    // although no member has that card, since name and type come from the visits.
    EXPECT_EQ(walked, (QStringList{"A01|张三|月卡|3", "A02|李四|月卡|1", "A03|王五|次卡|2", "X99|已注销|次卡|1"}));

    // The name filter takes the text literally.
    EXPECT_EQ(statistics::buildVisitSummary(dm(), from, to, QStringLiteral("张")).recordCount(), 1);
    // As a wildcard % would return all four rows, and an unescaped quote would break the
    // statement; taken as text, neither occurs in a name.
    EXPECT_EQ(statistics::buildVisitSummary(dm(), from, to, QStringLiteral("%")).recordCount(), 0);
    EXPECT_EQ(statistics::buildVisitSummary(dm(), from, to, QStringLiteral("'")).recordCount(), 0);
}

// A member is absent when the latest visit is no later than the end of the day that lies the given
// number of days before today. The limit itself is included, so A01's visit at 23:59:59 on 31 May
// still counts as absent for 1 day but not for 2.
TEST_F(Statistics, AbsentMembersAreTheWalksRows) {
    visitFixture();
    const QDate today(2024, 6, 1);
    struct Case {
        int days;
        QStringList cards;
    } cases[] = {
        // 0: everyone who ever came and was not seen after today's end; A04 never came.
        {0, {"A01", "A02", "A03"}},
        // 1: cut-off 2024-05-31 23:59:59 (A01's last visit is exactly there; A02 came today).
        {1, {"A01", "A03"}},
        {2, {"A03"}},
        {400, {}},
    };
    const QString table = QStringLiteral("select * from [会员最近来访]");
    for (const Case& c : cases) {
        {
            db::Transaction walk(conn());
            statistics::walkAbsentMembers(dm(), walk, today, c.days);
            walk.commit();
        }
        // Kept aside because the next call rebuilds the same table.
        const QStringList walked = rows(table);
        statistics::buildAbsentMembers(dm(), today, c.days, {});
        EXPECT_EQ(rows(table), walked) << c.days;
        QStringList cards;
        // Only the card, the first column, is compared. For 400 days the cut-off falls in April
        // 2023: A03 has a visit before it, in January 2023, but the latest one in May 2024
        // decides, so the list is empty. X99 is in no list because it has no member row.
        for (const QString& r : walked) cards << r.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(cards, c.cards) << c.days;
    }
    // The member's own name and type, the time of the latest visit.
    statistics::buildAbsentMembers(dm(), today, 1, {});
    // value(0) gives an empty string if there is no row, so a failure is reported instead of
    // crashing the test.
    EXPECT_EQ(rows(table).value(0),
              QStringLiteral("A01|张三新|年卡|2024-05-31 23:59:59|0571-1|139|2024-05-01 00:00:00"));
}

// Each grouping has a key, a count and a position. The position comes from the group's earliest
// visit and, when two start in the same second, from the visit written first.
TEST_F(Statistics, TheFlowIsTheWalksGroupsInTheOrderFirstMet) {
    visitFixture();
    // A card no member has, without a type, in the same second as A01's and A02's first
    // May visits and written after them (groups tied on their first second come in the
    // order written, not in the order of their keys); later the same card with an empty
    // type, which is the same group.
    conn().exec(QStringLiteral("insert into [会员登记] ([会员卡号],[登记时间]) values('X98','2024-05-01 00:00:00')"));
    visit(QStringLiteral("X98"), QStringLiteral("无类型"), QStringLiteral(""), QStringLiteral("2024-05-20 10:00:00"));
    using statistics::FlowContent;
    // The May cases each add up to 8 visits, and the long range to 12, which is every visit
    // written. The card type is the one stored with the visit, so A01 counts under 月卡 on 1 May and
    // under 年卡 later, while the sex comes from the member row: 保密 is X98 twice, X99 and A03.
    struct Case {
        FlowContent content;
        QDate from, to;
        QStringList expected;
    } cases[] = {
        {FlowContent::ByDay,
         {2024, 5, 1},
         {2024, 5, 31},
         {"2024-05-01|3", "2024-05-03|2", "2024-05-04|1", "2024-05-20|1", "2024-05-31|1"}},
        // Both Januaries in one group; groups in the order of their first visit.
        {FlowContent::ByMonth, {2023, 1, 1}, {2024, 6, 30}, {"01月|2", "04月|1", "05月|8", "06月|1"}},
        {FlowContent::ByCardType, {2024, 5, 1}, {2024, 5, 31}, {"月卡|2", "|2", "年卡|2", "次卡|2"}},
        // X99 and X98 are no members; A03 has no sex: all 保密.
        {FlowContent::BySex, {2024, 5, 1}, {2024, 5, 31}, {"男|3", "女|1", "保密|4"}},
    };
    // There is no order by here on purpose of the comparison: the rows are taken as the table
    // returns them, so a different group order fails too.
    const QString table = QStringLiteral("select * from [统计分析]");
    for (const Case& c : cases) {
        {
            db::Transaction walk(conn());
            statistics::walkFlow(dm(), walk, c.content, c.from, c.to);
            walk.commit();
        }
        const QStringList walked = rows(table);
        EXPECT_EQ(walked, c.expected) << static_cast<int>(c.content);
        const db::Dataset& ds = statistics::buildFlow(dm(), c.content, c.from, c.to);
        EXPECT_EQ(rows(table), walked) << static_cast<int>(c.content);
        // Stops the test here on a mismatch, so the read of row 0 below has a row to work on.
        ASSERT_EQ(ds.recordCount(), walked.size());
        // The returned dataset must start with the same group as the table, for example 2024-05-01
        // from "2024-05-01|3".
        EXPECT_EQ(ds.valueAt(0, QStringLiteral("统计时间")).toString(), walked.value(0).section(QLatin1Char('|'), 0, 0));
    }
}

// 小李 reaches 1000 through two members, 600 + 400, and so ties with 小王 and 小张. M5 has the highest
// price, 5000, and would lead the ranking if members without an advisor were not left out.
TEST_F(Statistics, TheAdvisorRankingBreaksTiesAndLeavesMembersWithoutAnAdvisorOut) {
    member(QStringLiteral("M1"), QStringLiteral("甲"), QStringLiteral("年卡"), QStringLiteral("男"), QStringLiteral("小王"),
           QStringLiteral("2024-05-10 00:00:00"), 1000);
    member(QStringLiteral("M2"), QStringLiteral("乙"), QStringLiteral("年卡"), QStringLiteral("男"), QStringLiteral("小李"),
           QStringLiteral("2024-05-10 00:00:00"), 600);
    member(QStringLiteral("M3"), QStringLiteral("丙"), QStringLiteral("年卡"), QStringLiteral("男"), QStringLiteral("小李"),
           QStringLiteral("2024-05-09 00:00:00"), 400);
    member(QStringLiteral("M4"), QStringLiteral("丁"), QStringLiteral("年卡"), QStringLiteral("男"), QStringLiteral("小张"),
           QStringLiteral("2024-05-10 00:00:00"), 1000);
    member(QStringLiteral("M5"), QStringLiteral("戊"), QStringLiteral("年卡"), QStringLiteral("男"), QString(),
           QStringLiteral("2024-05-10 00:00:00"), 5000);
    statistics::openAdvisorLists(dm(), {2024, 5, 1}, {2024, 5, 10}, QStringLiteral("所有人员"));
    QStringList ranking;
    // Each entry joins the advisor and the number of members, so the first check covers the order
    // and the count together.
    for (int i = 0; i < dm().ADOQ_yjph.recordCount(); ++i)
        ranking << dm().ADOQ_yjph.valueAt(i, QStringLiteral("会籍顾问")).toString() + QLatin1Char('|') +
                       dm().ADOQ_yjph.valueAt(i, QStringLiteral("人数合计")).toString();
    // 1000 each: 小李 with two members first, then 小张 before 小王 by name.
    EXPECT_EQ(ranking.first(), QStringLiteral("小李|2"));
    EXPECT_EQ(ranking.size(), 3);
    // The detail list has one row per member, M1 to M4; M5 is missing here as well.
    EXPECT_EQ(dm().ADOQ_yjmx.recordCount(), 4);
    // A name in place of 所有人员 narrows both lists to that advisor.
    statistics::openAdvisorLists(dm(), {2024, 5, 1}, {2024, 5, 10}, QStringLiteral("小王"));
    EXPECT_EQ(dm().ADOQ_yjph.recordCount(), 1);
    EXPECT_EQ(dm().ADOQ_yjmx.recordCount(), 1);
    statistics::openEmptyAdvisorLists(dm());
    EXPECT_EQ(dm().ADOQ_yjph.recordCount(), 0);
}

// The end date covers its whole day, so 23:30 on the last day is found, and a row at exactly
// 00:00:00 is found when both dates are that day.
TEST_F(Statistics, ConsumptionAtHalfPastElevenAndTodaysExchangeAreListed) {
    insertRow(conn(), QStringLiteral("会员消费"),
              {{QStringLiteral("消费日期"), QStringLiteral("2024-05-10 23:30:00")}, {QStringLiteral("会员卡号"), QStringLiteral("K_1")},
               {QStringLiteral("会员姓名"), QStringLiteral("赵六")}});
    insertRow(conn(), QStringLiteral("兑换商品"),
              {{QStringLiteral("兑换日期"), QStringLiteral("2024-05-10 00:00:00")}, {QStringLiteral("会员卡号"), QStringLiteral("K2")},
               {QStringLiteral("会员姓名"), QStringLiteral("钱七")}});
    EXPECT_EQ(statistics::openConsumption(dm(), {2024, 5, 1}, {2024, 5, 10}, {}).recordCount(), 1);
    EXPECT_EQ(statistics::openConsumption(dm(), {2024, 5, 1}, {2024, 5, 10}, QStringLiteral("K_")).recordCount(), 1);
    // With * as a wildcard this would find K_1; no row means the star is taken as plain text.
    EXPECT_EQ(statistics::openConsumption(dm(), {2024, 5, 1}, {2024, 5, 10}, QStringLiteral("K*")).recordCount(), 0);
    EXPECT_EQ(statistics::openExchanges(dm(), {2024, 5, 10}, {2024, 5, 10}, {}).recordCount(), 1);
    // The search text also matches the member's name, not only the card number used above.
    EXPECT_EQ(statistics::openExchanges(dm(), {2024, 5, 10}, {2024, 5, 10}, QStringLiteral("钱")).recordCount(), 1);
}
