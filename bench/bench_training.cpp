// Personal training on a large club, a year of lesson purchases and consumption. Times:
//   - the summary 会员私教汇总 rebuilt by its one set-based statement (median of five), next to
//     two copy-by-copy walks of the same rows (one lookup and one write per copy row, median of
//     three): the rules' reference walk on prepared statements, and the walk as the desk's
//     datasets run it (the copies opened as a list, the lookup query ADOQ_sjhzxx reopened for
//     every copy row); with the ratios and whether each gives the same rows in the same order;
//   - the floor of any rebuild: the finished rows, kept aside, written back (emptied, inserted,
//     committed) with nothing to compute;
//   - opening the training management window (TsjglForm: the summary rebuilt and its three
//     lists read), median of five.
//
//   bench_training [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The demo club is generated once into <build>/bench-cache/club-v2-N and reused; every run
// works on a copy (work-PID), removed at the end.
#include "bench/benchclub.h"
#include "core/session.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "training/summary.h"
#include "training/tsjglform.h"

#include <QApplication>

namespace {

using benchclub::out;

QStringList summaryRows(db::DataModule& dm) {
    db::Statement st(dm.mainADOC, QStringLiteral("select [会员卡号],[会员姓名],[教练姓名],[数量] from [会员私教汇总] order by [编号]"));
    QStringList rows;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << (st.value(i).typeId() == QMetaType::Double ? QString::number(st.value(i).toDouble(), 'g', 12)
                                                                 : st.value(i).toString());
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

const QString kEmpty = QStringLiteral("delete from [会员私教汇总]");
const QString kAdd =
    QStringLiteral("update [会员私教汇总] set [数量]=[数量]+:sl where [会员卡号]=:hykh and [教练姓名]=:jlxm");
const QString kInsert = QStringLiteral(
    "insert into [会员私教汇总] ([会员卡号],[会员姓名],[教练姓名],[数量]) values(:hykh,:hyxm,:jlxm,:sl)");

// The rebuild walked through the data module's datasets: every copy row, its summary row
// looked up by the lookup query, then added to or inserted.
void walkThroughDatasets(db::DataModule& dm) {
    db::Transaction tx(dm.mainADOC);
    dm.run(kEmpty);
    db::Dataset& copies = dm.reopen(dm.ADODS_gmsjfb);
    for (int i = 0; i < copies.recordCount(); ++i) {
        const QVariant card = copies.valueAt(i, QStringLiteral("会员卡号"));
        const QVariant coach = copies.valueAt(i, QStringLiteral("教练姓名"));
        const double n = copies.valueAt(i, QStringLiteral("数量")).toDouble();
        db::Dataset& found = dm.reopen(dm.ADOQ_sjhzxx, {{QStringLiteral("hykh"), card}, {QStringLiteral("jlxm"), coach}});
        if (!found.isEmpty())
            dm.run(kAdd, {{QStringLiteral("sl"), n},
                          {QStringLiteral("hykh"), card},
                          {QStringLiteral("jlxm"), coach}});
        else
            dm.run(kInsert, {{QStringLiteral("hykh"), card},
                             {QStringLiteral("hyxm"), copies.valueAt(i, QStringLiteral("会员姓名"))},
                             {QStringLiteral("jlxm"), coach},
                             {QStringLiteral("sl"), n}});
    }
    dm.ADOQ_sjhzxx.close();
    copies.close();
    tx.commit();
}

int run(int members) {
    benchclub::WorkCopy work(benchclub::cachedClub(QStringLiteral("club-v2"), members));
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(work.file(), QString::fromLatin1(core::kDefaultDatabasePassword));
    auto n = [&](const char* sql) { return benchclub::count(dm.mainADOC, sql); };
    out() << "club: " << n("select count(*) from [会员信息]") << " members, " << n("select count(*) from [购买私教]")
          << " lesson purchases (" << n("select count(*) from [购买私教] where [状态]='赠送'") << " gifts) by "
          << n("select count(distinct [会员卡号]) from [购买私教]") << " members, "
          << n("select count(*) from [私教消费]") << " lessons taken, "
          << n("select count(*) from [购买私教副本]") << " copy rows\n";
    if (n("select count(*) from [购买私教副本]") == 0)
        throw core::Error(QStringLiteral("the cached club has no personal training; remove its folder"));

    const double oneStatement = benchclub::median([&] { training::rebuildSummary(dm); });
    const QStringList built = summaryRows(dm);
    const double walk = benchclub::median(
        [&] {
            db::Transaction tx(dm.mainADOC);
            training::rebuildSummaryByWalk(dm, tx);
            tx.commit();
        },
        3);
    const QStringList walked = summaryRows(dm);
    const double datasetWalk = benchclub::median([&] { walkThroughDatasets(dm); }, 3);
    const QStringList datasetWalked = summaryRows(dm);
    dm.mainADOC.exec(QStringLiteral("create temp table [汇总备份] as select * from main.[会员私教汇总] order by [编号]"));
    const double floor = benchclub::median([&] {
        db::Transaction tx(dm.mainADOC);
        dm.run(kEmpty);
        dm.run(QStringLiteral("insert into main.[会员私教汇总] select * from temp.[汇总备份] order by [编号]"));
        tx.commit();
    });
    dm.mainADOC.exec(QStringLiteral("drop table temp.[汇总备份]"));
    const auto ratio = [&](double t) { return QString::number(t / std::max(0.001, oneStatement), 'f', 1); };
    out() << "会员私教汇总, " << built.size() << " rows (member and coach)\n"
          << "  floor: the rows written back     " << benchclub::msText(floor) << " ms\n"
          << "  one statement                    " << benchclub::msText(oneStatement) << " ms\n"
          << "  copy by copy, prepared (rules)   " << benchclub::msText(walk) << " ms  (" << ratio(walk)
          << "x the one statement; same rows, same order: " << (built == walked ? "yes" : "NO") << ")\n"
          << "  copy by copy, through datasets   " << benchclub::msText(datasetWalk) << " ms  ("
          << ratio(datasetWalk) << "x the one statement; same rows, same order: "
          << (built == datasetWalked ? "yes" : "NO") << ")\n";

    TsjglForm window(dm);
    window.resize(900, 600);
    window.show();
    const double open = benchclub::median([&] {
        window.prepare();
        QApplication::processEvents();
    });
    out() << "私教管理 opened (summary rebuilt, lists read and painted): " << benchclub::msText(open) << " ms\n";
    window.done(0);

    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    try {
        return run(benchclub::membersFrom(argc, argv));
    } catch (const core::Error& e) {
        out() << "error: " << e.message() << '\n';
        return 1;
    }
}
