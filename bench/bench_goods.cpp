// Goods queries on a large club. Times, median of five runs each:
//   - opening the current-stock query (TkccxForm, its list laid out in the grid);
//   - the purchase and the sales query of the last year: the detail list alone, the whole
//     "查询" (list and summary), and so the summary's one statement; next to the summary
//     built the row-by-row way (one lookup and one write per listed row) from the same list;
// with the ratio, and whether both ways give the same summary rows.
//
//   bench_goods [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The demo club is generated once into <build>/bench-cache/goods-v1-N and reused; every run
// works on a copy (work-PID), removed at the end.
#include "bench/benchsupport.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "db/statement.h"
#include "goods/stockqueries.h"
#include "goods/tkccxform.h"
#include "tools/demo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::out;

QStringList summaryRows(db::DataModule& dm, goods::Journal j) {
    const QString table = j == goods::Journal::Purchases ? QStringLiteral("采购汇总") : QStringLiteral("商品销售汇总");
    db::Statement st(dm.mainADOC, QStringLiteral("select * from [%1] order by [商品编号]").arg(table));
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

void query(db::DataModule& dm, goods::Journal j, const QString& name, const QDate& from, const QDate& to) {
    double list = 0, whole = 0, walk = 0;
    list = median([&] { goods::openDetail(dm, j, from, to); });
    const int listed = goods::detailOf(dm, j).recordCount();
    whole = median([&] { goods::runQuery(dm, j, from, to, QString()); });
    const QStringList oneStatement = summaryRows(dm, j);
    walk = median(
        [&] {
            db::Transaction tx(dm.mainADOC);
            goods::walkSummary(dm, tx, j);
            tx.commit();
        },
        3);
    const QStringList walked = summaryRows(dm, j);
    const double summary = std::max(0.001, whole - list);
    out() << name << ": " << listed << " rows listed, " << oneStatement.size() << " summary rows\n"
          << "  list alone              " << QString::number(list, 'f', 1) << " ms\n"
          << "  查询 (list + summary)    " << QString::number(whole, 'f', 1) << " ms\n"
          << "  summary, one statement  " << QString::number(summary, 'f', 1) << " ms\n"
          << "  summary, row by row     " << QString::number(walk, 'f', 1) << " ms  (" << QString::number(walk / summary, 'f', 1)
          << "x the one statement, " << QString::number(walk / whole, 'f', 1) << "x the whole 查询)\n"
          << "  rows identical: " << (oneStatement == walked ? "yes" : "NO") << '\n';
}

int run(int members) {
    const QString cached = bench::cachedClub(QStringLiteral("goods-v1"), members);
    const bench::WorkCopy work(cached);
    const QString& file = work.file();
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    auto n = [&](const char* sql) { return db::scalar(dm.mainADOC, QString::fromUtf8(sql)).toLongLong(); };
    out() << "club: " << n("select count(*) from [会员信息]") << " members, " << n("select count(*) from [会员消费]")
          << " goods sold (lines), " << n("select count(*) from [商品进退单]") << " stock movements, of them "
          << n("select count(*) from [商品进退单] where [状态说明]='采购进货' or [状态说明]='采购退货'")
          << " purchases and returns\n";

    TkccxForm stock(dm);
    stock.resize(820, 520);
    stock.show();
    const double open = median([&] {
        stock.prepare();
        QApplication::processEvents();
    });
    out() << "current stock query: " << dm.ADODS_kccx.recordCount() << " goods, opened in "
          << QString::number(open, 'f', 1) << " ms\n";
    stock.done(0);

    const QDate to = core::today();
    const QDate from = to.addYears(-1);
    query(dm, goods::Journal::Purchases, QStringLiteral("purchase query, a year"), from, to);
    query(dm, goods::Journal::Sales, QStringLiteral("sales query, a year"), from, to);
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return bench::runReporting(run, bench::membersFromArgs(argc, argv));
}
