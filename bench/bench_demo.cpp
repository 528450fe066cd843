// Times creating an empty database and filling the demo club into it, then prints the
// rows of every table and the size of the file.
//
//   bench_demo [MEMBERS]        (default 100000)
#include "core/errors.h"
#include "core/settings.h"
#include "db/connection.h"
#include "tools/demo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

// Works in a temporary folder on a database that exists only for the run. One timer covers two
// stretches, the creation and then the fill, and the row counts are read back through the same
// connection before it closes. Exit codes: 2 for a bad argument, 1 for a folder or database error,
// 0 otherwise.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    int members = 100000;
    if (argc > 1) {
        bool ok = false;
        members = QString::fromLocal8Bit(argv[1]).toInt(&ok);
        // Zero passes; text that is not a whole int, such as "10k", leaves ok false.
        if (!ok || members < 0) {
            QTextStream(stderr) << "usage: bench_demo [MEMBERS]\n";
            return 2;
        }
    }
    // Declared outside the try block, so the connection inside it is destroyed before this
    // destructor removes the folder, also after an error.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.path() + QStringLiteral("/data"))) {
        QTextStream(stderr) << "cannot make a temporary folder\n";
        return 1;
    }
    const QString file = dir.path() + QStringLiteral("/data/qmx.cld");
    const QString key = QString::fromLatin1(core::kDefaultDatabasePassword);
    try {
        QElapsedTimer t;
        t.start();
        db::Connection c;
        c.create(file, key);
        // restart() returns the elapsed milliseconds and starts again from zero, so the fill time
        // below excludes the creation.
        const double initSeconds = static_cast<double>(t.restart()) / 1000.0;
        const demo::Summary s = demo::fill(c, members, &out);
        const double fillSeconds = static_cast<double>(t.elapsed()) / 1000.0;
        out << '\n'
            << demo::summaryText(s) << "init: " << QString::number(initSeconds, 'f', 2) << " s\n"
            << "demo " << members << " members: " << QString::number(fillSeconds, 'f', 1) << " s\n";
        long long total = 0;
        for (const auto& [table, rows] : demo::tableCounts(c)) {
            if (rows == 0) continue;
            out << QStringLiteral("  %1  %2\n").arg(rows, 9).arg(table);
            total += rows;
        }
        c.close();
        // The rate divides by the fill time alone: 500000 rows in 20 s print 25000 rows/s.
        out << "rows: " << total << ", " << QString::number(static_cast<double>(total) / fillSeconds, 'f', 0)
            << " rows/s\n"
            << "file: " << QString::number(static_cast<double>(QFileInfo(file).size()) / 1048576.0, 'f', 1)
            << " MB\n";
    } catch (const core::Error& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
    return 0;
}
