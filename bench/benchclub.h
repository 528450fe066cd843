/*
 * Gives a list benchmark its data and its stopwatch. cachedClub() finds or builds a database file
 * in the cache folder, WorkCopy puts a private copy of it under the same base, and the benchmark
 * opens that copy, so its writes leave the cached club as it was. The copy has to be made after
 * cachedClub() returns, since the file is complete and closed by then. median() times a piece of
 * work through ms(), while count() and queryPlan() look at the data and at the plan behind a
 * timing.
 */
#pragma once
// What the benchmarks of the back-office lists share: printing, timing by median, and the
// demo club generated once into the cache folder and copied for every run.
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/statement.h"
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

namespace benchclub {

inline QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// Uses the steady clock, so a change of the system time during the run cannot distort the result.
inline double ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Sorts the times and takes the middle one, so a slow first run does not set the figure: 9, 3, 4,
// 3, 5 gives 4. An even count takes the upper of the two middle times. `runs` must be at least 1,
// and `f` meets whatever the run before it left behind.
inline double median(const std::function<void()>& f, int runs = 5) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(ms(f));
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Two decimals below 10 ms, one from there on: 3.14159 gives "3.14", 27.18 gives "27.2".
inline QString msText(double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); }

inline QString cacheBase() {
    return qEnvironmentVariableIsSet("TOLVA_BENCH_CACHE") ? qEnvironmentVariable("TOLVA_BENCH_CACHE")
                                                          : QString::fromUtf8(TOLVA_BENCH_CACHE);
}

inline int membersFrom(int argc, char** argv) {
    int members = qEnvironmentVariableIsSet("TOLVA_BENCH_MEMBERS") ? qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS")
                                                                   : 100000;
    // The argument wins over the environment. Text that is not a number gives 0, not the default.
    if (argc > 1) members = QString::fromLocal8Bit(argv[1]).toInt();
    return members;
}

// The demo club of `members` in <cache>/<name>-N, generated on first use.
inline QString cachedClub(const QString& name, int members) {
    const QString folder = QStringLiteral("%1/%2-%3").arg(cacheBase(), name).arg(members);
    const QString file = core::databaseFileIn(folder);
    const QString ready = folder + QStringLiteral("/ready.txt");
    // Both files must exist. The stamp is written last, so a generation that broke off leaves no
    // stamp and is built again from an empty folder. Nothing compares contents: after a change to
    // demo::fill the folder has to be deleted by hand.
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
    // Checkpoint and close come before the stamp because WorkCopy copies this one file and nothing
    // the engine may keep beside it.
    c.checkpoint();
    c.close();
    QFile stamp(ready);
    if (!stamp.open(QIODevice::WriteOnly)) throw core::Error(QStringLiteral("cannot write ") + ready);
    stamp.write(demo::summaryText(s).toUtf8());
    return file;
}

// A copy of the cached club for one run (work-PID), removed when it goes out of scope.
class WorkCopy {
  public:
    // The folder is named by process, so two programs can run at once, but one process can hold
    // one WorkCopy at a time: QFile::copy does not overwrite and the second would throw.
    explicit WorkCopy(const QString& cached)
        : m_folder(QDir(cacheBase()).filePath(QStringLiteral("work-%1").arg(QCoreApplication::applicationPid()))) {
        if (!QDir().mkpath(m_folder + QStringLiteral("/data")))
            throw core::Error(QStringLiteral("cannot make ") + m_folder);
        m_file = core::databaseFileIn(m_folder);
        if (!QFile::copy(cached, m_file)) throw core::Error(QStringLiteral("cannot copy ") + cached);
    }
    // Declare the WorkCopy before the connection that opens its file, so that the connection is
    // destroyed first.
    ~WorkCopy() { QDir(m_folder).removeRecursively(); }
    // Two copies would share one folder, and the first to go would delete it under the other.
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;
    const QString& file() const { return m_file; }

  private:
    QString m_folder;
    QString m_file;
};

inline long long count(db::Connection& c, const char* sql) { return db::scalar(c, QString::fromUtf8(sql)).toLongLong(); }

// What the engine plans for a statement, one step a line.
inline QStringList queryPlan(db::Connection& c, const QString& sql, const QVariantMap& params = {}) {
    db::Statement st(c, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    for (auto it = params.begin(); it != params.end(); ++it) st.bind(it.key(), it.value());
    // Column 3 of SQLite's EXPLAIN QUERY PLAN is the readable text of the step; the ones before it
    // are numbers.
    QStringList steps;
    while (st.next()) steps << st.value(3).toString();
    return steps;
}

} // namespace benchclub
