// Maintenance speed on a large club's file: the manual backup (log folded in, copy to disk,
// quick check of the copy, rename), the check of a file about to be restored (full and
// quick), the whole restore, the quick check before the exit copy, and the compaction.
//
//   bench_maintenance [MEMBERS]     (default 100000; also TOLVA_BENCH_MEMBERS)
//
// The demo club (as `tolva-db demo FOLDER --members N` makes it) is generated once into
// <build>/bench-cache/maintenance-N (TOLVA_BENCH_CACHE names another folder) and every run
// works on a copy of it in work-PID beside, removed at the end.
#include "bench/benchsupport.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/datamodule.h"
#include "db/filecopy.h"
#include "maintenance/backup.h"
#include "maintenance/compaction.h"
#include "maintenance/filecheck.h"
#include "maintenance/restore.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using bench::out;

// Runs `f` `runs` times and prints the median and the range.
void report(const char* what, int runs, const std::function<void()>& f) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(bench::ms(f));
    std::sort(t.begin(), t.end());
    out() << QStringLiteral("%1  median %2 s  (min %3, max %4, %5 runs)\n")
                 .arg(QString::fromUtf8(what), -34)
                 .arg(t[t.size() / 2] / 1000, 0, 'f', 2)
                 .arg(t.front() / 1000, 0, 'f', 2)
                 .arg(t.back() / 1000, 0, 'f', 2)
                 .arg(runs);
    out().flush();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int members = qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS");
    if (argc > 1) members = QString::fromLocal8Bit(argv[1]).toInt();
    if (members <= 0) members = 100000;
    try {
        const QString cached = bench::cachedClub(QStringLiteral("maintenance"), members);
        const QString work = QFileInfo(cached).absolutePath() + QStringLiteral("/../../work-%1").arg(QCoreApplication::applicationPid());
        QDir(work).removeRecursively();
        QDir().mkpath(work + QStringLiteral("/data"));
        QDir().mkpath(work + QStringLiteral("/backup"));
        core::setProgramFolder(work);
        const QString live = core::databaseFile();
        if (!QFile::copy(cached, live)) throw core::Error(QStringLiteral("cannot copy ") + cached);
        const QString key = QString::fromLatin1(core::kDefaultDatabasePassword);

        db::DataModule dm;
        dm.mainADOC.open(live, key);
        out() << QStringLiteral("file: %1 MB, %2 members\n").arg(QFileInfo(live).size() / 1048576).arg(members);

        QString copy;
        report("backup (engine copy, check, log, rename)", 3,
               [&] { copy = maintenance::backupDatabase(dm, work + QStringLiteral("/backup"), key, QDateTime::currentDateTime()); });
        // The engine's copy alone (the live file is never copied as a file while it is open).
        report("  of it: the engine's copy alone", 3,
               [&] { db::copyDatabase(dm.mainADOC, work + QStringLiteral("/plain.copy"), key); });
        QFile::remove(work + QStringLiteral("/plain.copy"));
        report("  of it: quick check of the copy", 3,
               [&] { maintenance::checkDatabaseFile(copy, key, maintenance::CheckDepth::Quick); });
        report("exit check (quick, live file)", 3, [&] {
            if (!maintenance::integrityProblems(dm.mainADOC, maintenance::CheckDepth::Quick).isEmpty())
                throw core::Error(QStringLiteral("the demo file is damaged"));
        });
        report("exit check if it were full", 1, [&] {
            (void)maintenance::integrityProblems(dm.mainADOC, maintenance::CheckDepth::Full);
        });
        report("restore check (full, as restore runs)", 1,
               [&] { maintenance::checkDatabaseFile(copy, key, maintenance::CheckDepth::Full); });
        report("whole restore (copy, full check, swap)", 1,
               [&] { maintenance::restoreDatabase(dm, copy, key, QDateTime::currentDateTime()); });
        report("compaction (export, compare, check, swap)", 2, [&] { maintenance::compactDatabase(dm, key); });
        out() << QStringLiteral("file after compaction: %1 MB\n").arg(QFileInfo(live).size() / 1048576);
        dm.closeAll();
        dm.mainADOC.close();
        QDir(work).removeRecursively();
    } catch (const core::Error& e) {
        out() << "failed: " << e.message() << '\n';
        return 1;
    }
    return 0;
}
