// Statistics on a large club, each next to the row-by-row walk the summaries were first
// written as (median of five runs for the statements, one run for a walk):
//   - the visit summary (会员来访汇总) of the last year;
//   - the visitor flow of the last year by day and by card type (统计分析);
//   - the members not seen for 30 days (会员最近来访);
//   - the business report's figures of the last year.
// Prints both times, the ratio and whether both ways give the same rows.
//
//   bench_statistics [MEMBERS]   (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The walks look each visit's group up in a scratch table; as the windows run them that
// table has no index, which makes a walk over a year of visits quadratic (it does not
// finish in an afternoon). Here the walks get an index on the scratch table's key, so
// the ratio printed is the walk at its best.
//
// The demo club is generated once into <build>/bench-cache/stats-v1-N and reused; every
// run works on a copy (work-PID), removed at the end.
#include "core/clock.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "db/statement.h"
#include "statistics/businessreport.h"
#include "statistics/visitstats.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#ifndef TOLVA_BENCH_CACHE
#define TOLVA_BENCH_CACHE "bench-cache"
#endif

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

double ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(const std::function<void()>& f, int runs = 5) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(ms(f));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

QString cacheBase() {
    return qEnvironmentVariableIsSet("TOLVA_BENCH_CACHE") ? qEnvironmentVariable("TOLVA_BENCH_CACHE")
                                                          : QString::fromUtf8(TOLVA_BENCH_CACHE);
}

QString cachedClub(int members) {
    const QString folder = QStringLiteral("%1/stats-v1-%2").arg(cacheBase()).arg(members);
    const QString file = core::databaseFileIn(folder);
    const QString ready = folder + QStringLiteral("/ready.txt");
    if (QFileInfo::exists(file) && QFileInfo::exists(ready)) {
        out() << "club: cached in " << folder << '\n';
        return file;
    }
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/data"))) throw core::Error(QStringLiteral("cannot make ") + folder);
    out() << "club: generating " << members << " members into " << folder << '\n';
    out().flush();
    db::Connection c;
    c.create(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    const demo::Summary s = demo::fill(c, members);
    c.checkpoint();
    c.close();
    QFile stamp(ready);
    if (!stamp.open(QIODevice::WriteOnly)) throw core::Error(QStringLiteral("cannot write ") + ready);
    stamp.write(demo::summaryText(s).toUtf8());
    return file;
}

QStringList tableRows(db::DataModule& dm, const QString& sql) {
    db::Statement st(dm.mainADOC, sql);
    QStringList rows;
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << st.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void report(const QString& name, double statement, double walk, int rows, bool same) {
    out() << name << ": " << rows << " rows\n"
          << "  one statement  " << QString::number(statement, 'f', 1) << " ms\n"
          << "  row by row     " << QString::number(walk, 'f', 1) << " ms  (" << QString::number(walk / std::max(0.001, statement), 'f', 1)
          << "x)\n"
          << "  rows identical: " << (same ? "yes" : "NO") << '\n';
    out().flush();
}

void withScratchIndex(db::DataModule& dm, const char* table, const char* column, const std::function<void()>& f) {
    dm.mainADOC.exec(QStringLiteral("CREATE INDEX temp.[ix_walk] ON [%1]([%2]);")
                         .arg(QString::fromUtf8(table), QString::fromUtf8(column)));
    f();
    dm.mainADOC.exec(QStringLiteral("DROP INDEX temp.[ix_walk];"));
}

int run(int members) {
    const QString cached = cachedClub(members);
    const QString work = QDir(cacheBase()).filePath(QStringLiteral("work-%1").arg(QCoreApplication::applicationPid()));
    struct Remove {
        QString folder;
        ~Remove() { QDir(folder).removeRecursively(); }
    } removeWork{work};
    if (!QDir().mkpath(work + QStringLiteral("/data"))) throw core::Error(QStringLiteral("cannot make ") + work);
    const QString file = core::databaseFileIn(work);
    if (!QFile::copy(cached, file)) throw core::Error(QStringLiteral("cannot copy ") + cached);
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    const QDate to = core::today();
    const QDate from = to.addYears(-1);
    auto n = [&](const QString& sql, const QVariantMap& p = {}) { return db::scalar(dm.mainADOC, sql, p).toLongLong(); };
    const core::DayRange year = core::dayRange(from, to);
    out() << "club: " << n(QStringLiteral("select count(*) from [会员信息]")) << " members, "
          << n(QStringLiteral("select count(*) from [会员登记]")) << " visits, of them "
          << n(QStringLiteral("select count(*) from [会员登记] where [登记时间]>=:rq1 and [登记时间]<=:rq2"),
               {{QStringLiteral("rq1"), year.from}, {QStringLiteral("rq2"), year.to}})
          << " in the last year; " << n(QStringLiteral("select count(*) from [会员充值]")) << " payments, "
          << n(QStringLiteral("select count(*) from [金额记录]")) << " checkouts, "
          << n(QStringLiteral("select count(*) from [衣柜出租]")) << " locker rentals\n";
    out().flush();

    // The visit summary of a year.
    const QString summary = QStringLiteral("select * from [会员来访汇总] order by [会员卡号]");
    const double built = median([&] { statistics::buildVisitSummary(dm, from, to, {}); });
    const QStringList one = tableRows(dm, summary);
    double walked = 0;
    withScratchIndex(dm, "会员来访汇总", "会员卡号", [&] { walked = ms([&] {
            db::Transaction tx(dm.mainADOC);
            statistics::walkVisitSummary(dm, tx, from, to);
            tx.commit();
        }); });
    report(QStringLiteral("visit summary, a year"), built, walked, static_cast<int>(one.size()), one == tableRows(dm, summary));

    // The flow of a year by day and by card type.
    const QString flow = QStringLiteral("select * from [统计分析]");
    for (const auto& [content, name] : {std::pair{statistics::FlowContent::ByDay, "flow by day, a year"},
                                        std::pair{statistics::FlowContent::ByCardType, "flow by card type, a year"}}) {
        const double b = median([&] { statistics::buildFlow(dm, content, from, to); });
        const QStringList rows = tableRows(dm, flow);
        double w = 0;
        withScratchIndex(dm, "统计分析", "统计时间", [&] { w = ms([&] {
                db::Transaction tx(dm.mainADOC);
                statistics::walkFlow(dm, tx, content, from, to);
                tx.commit();
            }); });
        report(QString::fromUtf8(name), b, w, static_cast<int>(rows.size()), rows == tableRows(dm, flow));
    }

    // The members absent for 30 days.
    const QString absent = QStringLiteral("select * from [会员最近来访]");
    const double a = median([&] { statistics::buildAbsentMembers(dm, to, 30, {}); });
    const QStringList absentRows = tableRows(dm, absent);
    const double aw = ms([&] {
        db::Transaction tx(dm.mainADOC);
        statistics::walkAbsentMembers(dm, tx, to, 30);
        tx.commit();
    });
    report(QStringLiteral("absent for 30 days"), a, aw, static_cast<int>(absentRows.size()), absentRows == tableRows(dm, absent));

    // The business report of a year.
    statistics::BusinessFigures f, fw;
    const double br = median([&] { f = statistics::businessFigures(dm, year); });
    const double bw = median([&] { fw = statistics::walkBusinessFigures(dm, year); }, 3);
    report(QStringLiteral("business report, a year (payments row by row in the walk)"), br, bw, 1, f == fw);
    out() << "  cash income " << f.cashIncome().labelText() << ", top-ups " << f.topUp.labelText() << ", locker rent "
          << f.rent.labelText() << '\n';

    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int members = qEnvironmentVariableIsSet("TOLVA_BENCH_MEMBERS") ? qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS")
                                                                   : 100000;
    if (argc > 1) members = QString::fromLocal8Bit(argv[1]).toInt();
    try {
        return run(members);
    } catch (const core::Error& e) {
        out() << "error: " << e.message() << '\n';
        return 1;
    }
}
