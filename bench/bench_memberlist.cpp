// The member list (会员基本信息) on a large club, shown in its window. Times, median of five
// runs each: the window opened on the active members until the grid is laid out; a card-
// type node; the card search; an advanced query with three criteria; the bare open of the
// dataset beside them; and the peak memory of the process with the list open.
//
//   bench_memberlist [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The demo club is generated once into <build>/bench-cache/goods-v1-N and reused; every run
// works on a copy (work-PID), removed at the end.
#include "bench/benchwindows.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "db/statement.h"
#include "members/memberlist.h"
#include "members/thyxxform.h"
#include "tools/demo.h"
#include "ui/dbgrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::out;

long long peakKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

void line(const char* what, double t, int rows) {
    out() << what << ": " << QString::number(t, 'f', 1) << " ms, " << rows << " rows\n";
}

int run(int members) {
    const QString cached = bench::cachedClub(QStringLiteral("goods-v1"), members);
    const bench::WorkCopy work(cached);
    const QString& file = work.file();
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    auto n = [&](const char* sql) { return db::scalar(dm.mainADOC, QString::fromUtf8(sql)).toLongLong(); };
    out() << "club: " << n("select count(*) from [会员信息]") << " members, "
          << n("select count(*) from [会员信息] where [会员状态]='可用'") << " active\n";
    out() << "peak memory before the list: " << peakKb() / 1024 << " MB\n";

    db::Dataset& ds = dm.ADODS_hyxx;
    line("bare open of ADODS_hyxx (no window)", median([&] { ds.reopen(); }), ds.recordCount());
    ds.close();
    ThyxxForm list(dm);
    list.resize(940, 600);
    list.show();
    QApplication::processEvents();
    line("ThyxxForm opened on the active members", median([&] {
             list.prepare();
             QApplication::processEvents();
         }),
         ds.recordCount());
    QTreeWidgetItem* node = list.TreeView1->topLevelItem(0)->child(0);
    line("card-type node", median([&] {
             list.TreeView1Click(node);
             QApplication::processEvents();
         }),
         ds.recordCount());
    list.Edit1->setText(QStringLiteral("08"));
    line("card search \"08\"", median([&] {
             list.BitBtn1Click();
             QApplication::processEvents();
         }),
         ds.recordCount());
    members::AdvancedQuery q;
    q.status = QStringLiteral("可用");
    q.name = QStringLiteral("王");
    q.joined = members::AdvancedQuery::Dates{core::today().addYears(-1), core::today()};
    line("advanced query (status, name, join dates)", median([&] {
             ds.setFilter(members::advancedFilter(q));
             QApplication::processEvents();
         }),
         ds.recordCount());
    list.DBGrid1->scrollToBottom();
    QApplication::processEvents();
    line("scroll to the last row", median([&] {
             list.DBGrid1->scrollToTop();
             QApplication::processEvents();
             list.DBGrid1->scrollToBottom();
             QApplication::processEvents();
         }),
         ds.recordCount());
    out() << "peak memory with the list open: " << peakKb() / 1024 << " MB\n";
    list.done(0);
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::windowsMain(argc, argv, run); }
