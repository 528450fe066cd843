// Start-up on a large club, as the program starts: the data module connected, every window
// created and the login window shown ("start to login window", median of three); the
// quick check of the file that now runs beside it on its own connection, until it reports;
// the same check on the program's connection, which start-up used to wait for; and the
// process's memory with the login window up and after the super user has logged in.
//
//   bench_startup [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The demo club is generated once into <build>/bench-cache/goods-v1-N and reused; every run
// works on a copy (work-PID) that is the program's folder (TOLVA_HOME), removed at the end.
#include "app/startup.h"
#include "app/tmainform.h"
#include "app/ttolvadmform.h"
#include "app/windows.h"
#include "bench/benchwindows.h"
#include "db/schema.h"
#include "maintenance/filecheck.h"
#include "ops/tloginform.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLineEdit>

namespace {

using bench::out;

// A line of /proc/self/status in MiB ("VmRSS", "VmHWM").
long long statusMb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

int run(int members) {
    const QString cached = bench::cachedClub(QStringLiteral("goods-v1"), members);
    const bench::WorkCopy work(cached);
    qputenv("TOLVA_HOME", work.folder().toLocal8Bit());
    // Boxes and modal windows are noted, never waited on.
    QStringList shown;
    ui::setPromptHandler([&](const ui::Prompt& p) {
        shown << p.text.section(QLatin1Char('\n'), 0, 0);
        return true;
    });
    ui::setModalHandler([&](QDialog& d) {
        shown << d.objectName();
        return 0;
    });
    app::installFontSubstitutes();
    QFont base(QStringLiteral("宋体"));
    base.setPixelSize(12);
    QApplication::setFont(base);
    out() << "memory before start-up: " << statusMb("VmRSS:") << " MiB\n";

    std::vector<double> starts;
    for (int i = 0; i < 3; ++i) {
        TtolvaDMForm dm;
        std::unique_ptr<Windows> windows;
        starts.push_back(bench::ms([&] {
            windows = app::start(dm, nullptr);
            if (!windows) throw core::Error(QStringLiteral("start-up failed"));
            windows->LoginForm->show();
            QApplication::processEvents();
        }));
        windows.reset();
        dm.closeAll();
        dm.mainADOC.close();
    }

    TtolvaDMForm dm;
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<Windows> windows = app::start(dm, nullptr);
    if (!windows) throw core::Error(QStringLiteral("start-up failed"));
    windows->LoginForm->show();
    QApplication::processEvents();
    const double toLogin = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    const long long atLogin = statusMb("VmRSS:");
    bool checked = false;
    QString problems;
    auto check = std::make_unique<maintenance::LiveFileCheck>(
        dm.mainADOC.file(), QString::fromLatin1(core::kDefaultDatabasePassword), windows->LoginForm,
        [&](const QString& p) {
            checked = true;
            problems = p;
        });
    while (!checked) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double checkedAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    check.reset();

    windows->LoginForm->Edit1->setText(QString::fromLatin1(db::schema::kInitialSuperUserPassword));
    const double login = bench::ms([&] {
        windows->LoginForm->BitBtn1Click();
        QApplication::processEvents();
    });
    const long long afterLogin = statusMb("VmRSS:");
    const long long peak = statusMb("VmHWM:");
    const double inline_ = bench::ms([&] { maintenance::integrityProblems(dm.mainADOC, maintenance::CheckDepth::Quick); });

    out() << "start to login window (median of three)   " << QString::number(bench::median(starts), 'f', 1)
          << " ms (goal 1000 ms)\n"
          << "  the quick check beside it, reported at   " << QString::number(checkedAt, 'f', 1) << " ms after start ("
          << (problems.isEmpty() ? QStringLiteral("sound") : problems) << ")\n"
          << "  the same check on the program's own connection, as start-up used to wait for it: "
          << QString::number(inline_, 'f', 1) << " ms\n"
          << "  this start: " << QString::number(toLogin, 'f', 1) << " ms\n"
          << "login (the main window and what follows it) " << QString::number(login, 'f', 1) << " ms\n"
          << "memory with the login window up: " << atLogin << " MiB; after login: " << afterLogin
          << " MiB; peak: " << peak << " MiB\n"
          << "shown: " << (shown.isEmpty() ? QStringLiteral("nothing") : shown.join(QStringLiteral(", "))) << '\n';
    windows.reset();
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::windowsMain(argc, argv, run); }
