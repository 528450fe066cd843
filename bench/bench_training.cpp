// Personal training on a large club, a year of lesson purchases and consumption. Times:
//   - the summary 会员私教汇总 rebuilt by its one set-based statement (median of five), next to
//     the copy-by-copy walk of the same rows (one lookup and one write per copy row, median of
//     three), with the ratio and whether both give the same rows in the same order;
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
    db::Statement st(dm.mainADOC, QStringLiteral("select * from [会员私教汇总] order by rowid"));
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
    const double walk = benchclub::median([&] { training::rebuildSummaryByWalk(dm); }, 3);
    const QStringList walked = summaryRows(dm);
    out() << "会员私教汇总, " << built.size() << " rows (member and coach)\n"
          << "  one statement   " << benchclub::msText(oneStatement) << " ms\n"
          << "  copy by copy    " << benchclub::msText(walk) << " ms  ("
          << QString::number(walk / std::max(0.001, oneStatement), 'f', 1) << "x the one statement)\n"
          << "  rows identical, same order: " << (built == walked ? "yes" : "NO") << '\n';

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
