#pragma once
// What the benchmarks share: printing, timing and medians, the demo club generated once into
// the bench cache, the work copy each run uses, and the member count from the command line.
#include "core/errors.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/connection.h"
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

namespace bench {

inline QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// Milliseconds `f` took.
inline double ms(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The median of `runs` runs of `f`, in milliseconds.
inline double median(const std::function<void()>& f, int runs = 5) {
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) t.push_back(ms(f));
    return median(std::move(t));
}

// TOLVA_BENCH_CACHE from the environment, else the build's bench-cache folder.
inline QString cacheBase() {
    return qEnvironmentVariableIsSet("TOLVA_BENCH_CACHE") ? qEnvironmentVariable("TOLVA_BENCH_CACHE")
                                                          : QString::fromUtf8(TOLVA_BENCH_CACHE);
}

// The demo club of `members` members in <cache>/<name>-<members>: generated once (and then
// given what `extend` adds), stamped with ready.txt, and reused while the stamp stands.
inline QString cachedClub(const QString& name, int members, const std::function<void(db::Connection&)>& extend = {}) {
    const QString folder = QStringLiteral("%1/%2-%3").arg(cacheBase(), name).arg(members);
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
    if (extend) extend(c);
    c.checkpoint();
    c.close();
    QFile stamp(ready);
    if (!stamp.open(QIODevice::WriteOnly)) throw core::Error(QStringLiteral("cannot write ") + ready);
    stamp.write(demo::summaryText(s).toUtf8());
    return file;
}

// A copy of the cached club in <cache>/work-PID for one run; the folder goes at the end.
class WorkCopy {
public:
    explicit WorkCopy(const QString& cached)
        : m_folder(QDir(cacheBase()).filePath(QStringLiteral("work-%1").arg(QCoreApplication::applicationPid()))) {
        if (!QDir().mkpath(m_folder + QStringLiteral("/data"))) throw core::Error(QStringLiteral("cannot make ") + m_folder);
        m_file = core::databaseFileIn(m_folder);
        if (!QFile::copy(cached, m_file)) throw core::Error(QStringLiteral("cannot copy ") + cached);
    }
    ~WorkCopy() { QDir(m_folder).removeRecursively(); }
    WorkCopy(const WorkCopy&) = delete;
    WorkCopy& operator=(const WorkCopy&) = delete;

    const QString& folder() const { return m_folder; }
    const QString& file() const { return m_file; }

private:
    QString m_folder;
    QString m_file;
};

// MEMBERS from the first argument, else TOLVA_BENCH_MEMBERS, else 100 000.
inline int membersFromArgs(int argc, char** argv) {
    int members = qEnvironmentVariableIsSet("TOLVA_BENCH_MEMBERS") ? qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS")
                                                                   : 100000;
    if (argc > 1) members = QString::fromLocal8Bit(argv[1]).toInt();
    return members;
}

// Runs `run(members)`; a core::Error is printed and ends the program with 1.
inline int runReporting(const std::function<int(int)>& run, int members) {
    try {
        return run(members);
    } catch (const core::Error& e) {
        out() << "error: " << e.message() << '\n';
        return 1;
    }
}

} // namespace bench
