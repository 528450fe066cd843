// The action log viewer on a busy club. The bench's own copy of the demo club gets a year
// of 操作日志 (498 000 rows over the 365 days before today, 06:00 to 22:00, the mix of a
// front desk: check-ins, sales with their receipts, payments, member edits, lessons) and
// 2 000 rows today. Times, median of five:
//   - the viewer (TczrzForm) opened: today's log read, laid out in the grid and painted;
//   - 查询 over the year (500 000 rows), and over the year narrowed to one card;
//   - the year's list read into its dataset alone, without the window;
//   - the floor of each: the list's statement stepped bare to its last row, every value read;
// and the plan the engine chose for the list.
//
//   bench_actionlog [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000;
//                                  TOLVA_BENCH_SHOT=file.png saves the viewer with the year listed)
//
// The demo club is generated once into <build>/bench-cache/club-v2-N and reused; every run
// works on a copy (work-PID), removed at the end.
#include "bench/benchclub.h"
#include "bench/benchwindows.h"
#include "core/clock.h"
#include "core/datetext.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "ops/tczrzform.h"
#include "ui/edits.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using benchclub::out;

// Rows numbered 0..:rows-1 spread evenly over :days days from :day0, 06:00 to 22:00, in
// time order as a desk writes them. Every fifth row is a sale with its receipt kept.
const char* const kFillLog =
    "insert into [操作日志] ([时间],[操作员],[功能],[会员卡号],[摘要],[金额],[小票]) "
    "with recursive n(i) as (select 0 union all select i+1 from n where i<:rows-1) "
    "select strftime('%Y-%m-%d %H:%M:%S',:day0,'+'||(i*:days/:rows)||' days',"
    "'+'||(21600+((i*:days)%:rows)*57600/:rows)||' seconds'),"
    "case i%3 when 0 then '超级用户' when 1 then '前台小王' else '前台小李' end,"
    "case when i%100<60 then '健身登记' when i%100<80 then '增加消费' when i%100<88 then '增加交费' "
    "when i%100<92 then '修改会员' when i%100<94 then '添加会员' when i%100<97 then '私教消费' "
    "when i%100<99 then '购买私教' else '删除登记' end,"
    "cast(10000001+(i*7919)%:members as text),"
    "case when i%100<60 then '健身登记，累计刷卡 '||(i%200+1)||'次' "
    "when i%100<80 then '蛋白粉 1桶 × 268.00；毛巾 2条 × 15.00' "
    "when i%100<88 then '增加交费 1200.00元，续卡 年卡' "
    "when i%100<92 then '到期日期：2025-03-01 → 2025-06-01' "
    "when i%100<94 then '添加会员，年卡' when i%100<97 then '私教消费 1节，教练 王强；剩余数量：9 → 8' "
    "when i%100<99 then '购买私教，教练 王强，10节 × 200.00' else '删除登记 '||(i%200+1) end,"
    "case when i%100<60 then 0 when i%100<80 then 298 when i%100<88 then 1200 when i%100<97 then 0 "
    "when i%100<99 then 2000 else 0 end,"
    "case when i%5=1 then '阳光健身俱乐部\n结帐单\n会员卡号：'||(10000001+(i*7919)%:members)||'\n"
    "蛋白粉    1桶   268.00\n毛巾      2条    30.00\n合计：298.00\n储值卡结帐\n操作员：前台小王\n谢谢惠顾，欢迎再来！' "
    "else '' end from n";

void fill(db::Connection& c, const QDate& from, int days, int rows, long long members) {
    db::Transaction tx(c);
    db::execute(c, QString::fromUtf8(kFillLog),
                {{QStringLiteral("rows"), rows},
                 {QStringLiteral("days"), days},
                 {QStringLiteral("day0"), from},
                 {QStringLiteral("members"), std::max(1LL, members)}});
    tx.commit();
}

// The viewer's statement stepped to its last row, every value read and dropped.
double floorOf(db::Connection& c, const QString& sql, const QDate& from, const QDate& to) {
    const core::DayRange r = core::dayRange(from, to);
    return benchclub::median([&] {
        db::Statement st(c, sql);
        st.bind(QStringLiteral("rq1"), r.from).bind(QStringLiteral("rq2"), r.to);
        for (const char* p : {"czy", "gn", "hykh"}) st.bind(QString::fromLatin1(p), QStringLiteral("%"));
        long long n = 0;
        const int columns = st.columnCount();
        while (st.next())
            for (int i = 0; i < columns; ++i) n += st.value(i).isNull() ? 0 : 1;
        if (n < 0) out() << n;
    });
}

int run(int members) {
    benchclub::WorkCopy work(benchclub::cachedClub(QStringLiteral("club-v2"), members));
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(work.file(), QString::fromLatin1(core::kDefaultDatabasePassword));
    const QDate today = core::today();
    const QDate yearAgo = today.addYears(-1);
    const double filled = benchclub::ms([&] {
        fill(dm.mainADOC, yearAgo, static_cast<int>(yearAgo.daysTo(today)), 498000,
             benchclub::count(dm.mainADOC, "select count(*) from [会员信息]"));
        fill(dm.mainADOC, today, 1, 2000, benchclub::count(dm.mainADOC, "select count(*) from [会员信息]"));
        dm.mainADOC.checkpoint();
    });
    out() << "club: " << benchclub::count(dm.mainADOC, "select count(*) from [会员信息]") << " members, "
          << benchclub::count(dm.mainADOC, "select count(*) from [操作日志]") << " log rows written in "
          << QString::number(filled / 1000, 'f', 1) << " s\n";

    TczrzForm viewer(dm);
    viewer.show();
    QApplication::processEvents();
    const double day = benchclub::median([&] {
        viewer.prepare();
        QApplication::processEvents();
    });
    const int dayRows = dm.ADOQ_czrz.recordCount();

    viewer.DateEdit1->setDate(yearAgo);
    const double year = benchclub::median([&] {
        viewer.BitBtn1Click();
        QApplication::processEvents();
    });
    const int yearRows = dm.ADOQ_czrz.recordCount();
    if (qEnvironmentVariableIsSet("TOLVA_BENCH_SHOT")) viewer.grab().save(qEnvironmentVariable("TOLVA_BENCH_SHOT"));

    const QString card = dm.ADOQ_czrz.valueAt(dm.ADOQ_czrz.recordCount() / 2, QStringLiteral("会员卡号")).toString();
    viewer.Edit3->setText(card);
    const double yearCard = benchclub::median([&] {
        viewer.BitBtn1Click();
        QApplication::processEvents();
    });
    const int cardRows = dm.ADOQ_czrz.recordCount();
    viewer.done(0);

    const core::DayRange yearRange = core::dayRange(yearAgo, today);
    const double yearDataset = benchclub::median([&] {
        dm.reopen(dm.ADOQ_czrz, {{QStringLiteral("rq1"), yearRange.from},
                                 {QStringLiteral("rq2"), yearRange.to},
                                 {QStringLiteral("czy"), QStringLiteral("%")},
                                 {QStringLiteral("gn"), QStringLiteral("%")},
                                 {QStringLiteral("hykh"), QStringLiteral("%")}});
    });
    dm.ADOQ_czrz.close();
    const double dayFloor = floorOf(dm.mainADOC, dm.ADOQ_czrz.sql(), today, today);
    const double yearFloor = floorOf(dm.mainADOC, dm.ADOQ_czrz.sql(), yearAgo, today);
    out() << "操作日志 viewer, ms (median of five)         viewer   floor\n"
          << "  opened, today:       " << QString::number(dayRows).rightJustified(7) << " rows  "
          << benchclub::msText(day).rightJustified(8) << benchclub::msText(dayFloor).rightJustified(8) << '\n'
          << "  查询, a year:         " << QString::number(yearRows).rightJustified(7) << " rows  "
          << benchclub::msText(year).rightJustified(8) << benchclub::msText(yearFloor).rightJustified(8) << '\n'
          << "  a year, the dataset alone (no window)      " << benchclub::msText(yearDataset).rightJustified(8) << '\n'
          << "  查询, a year, 1 card: " << QString::number(cardRows).rightJustified(7) << " rows  "
          << benchclub::msText(yearCard).rightJustified(8) << '\n'
          << "floor: the list's statement stepped bare to its last row\n";

    const core::DayRange r = core::dayRange(yearAgo, today);
    out() << "plan of the list:\n";
    for (const QString& step : benchclub::queryPlan(dm.mainADOC, dm.ADOQ_czrz.sql(),
                                                    {{QStringLiteral("rq1"), r.from},
                                                     {QStringLiteral("rq2"), r.to},
                                                     {QStringLiteral("czy"), QStringLiteral("%")},
                                                     {QStringLiteral("gn"), QStringLiteral("%")},
                                                     {QStringLiteral("hykh"), QStringLiteral("%")}}))
        out() << "  " << step << '\n';
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::windowsMain(argc, argv, run); }
