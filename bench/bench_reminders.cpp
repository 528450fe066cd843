// The daily reminder pass on a large club. Times, median of five runs each:
//   - the pass after login: the four narrowing statements, the rule on every narrowed row,
//     每日提醒 refilled, and the daily window's grid laid out over it ("login to list filled");
//   - the same rows gathered member by member with the front desk's lookup (the
//     row-by-row walk), once, with whether both give the same rows.
// Event reminders are added to the demo club first (one member in five has one, of every kind).
//
//   bench_reminders [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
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
#include "frontdesk/cardlookup.h"
#include "frontdesk/duereminders.h"
#include "reminders/dailyreminders.h"
#include "reminders/tmrtxform.h"
#include "tools/demo.h"
#include "ui/dbgrid.h"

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
using bench::ms;

// Event reminders: one member in five, the kinds in turn.
void addEventReminders(db::Connection& c) {
    db::Transaction tx(c);
    db::Statement cards(c, QStringLiteral("select [会员卡号],[会员姓名],[会员类型] from [会员信息] order by [会员卡号]"));
    db::Statement add(c, QStringLiteral("insert into [事件提醒] ([会员卡号],[会员姓名],[会员类型],[提醒类型],[提醒时间],"
                                        "[提醒内容]) values(:hykh,:hyxm,:hylx,:txlx,:txsj,:txnr)"));
    const QDate today = core::today();
    int i = 0;
    while (cards.next()) {
        if (i++ % 5 != 0) continue;
        const int kind = (i / 5) % 4;
        const QDate d = today.addDays(i % 60 - 30);
        const QString time = QStringLiteral("%1:00:00").arg(8 + i % 12, 2, 10, QLatin1Char('0'));
        const QString when = kind == 0   ? d.toString(QStringLiteral("yyyy-MM-dd ")) + time
                             : kind == 1 ? time
                             : kind == 2 ? d.toString(QStringLiteral("dd ")) + time
                                         : d.toString(QStringLiteral("MM-dd ")) + time;
        add.bind(QStringLiteral("hykh"), cards.value(0));
        add.bind(QStringLiteral("hyxm"), cards.value(1));
        add.bind(QStringLiteral("hylx"), cards.value(2));
        add.bind(QStringLiteral("txlx"), kind);
        add.bind(QStringLiteral("txsj"), when);
        add.bind(QStringLiteral("txnr"), QStringLiteral("回访"));
        add.exec();
        add.reset();
    }
    tx.commit();
}

QStringList listRows(db::DataModule& dm) {
    QStringList rows;
    db::Statement st(dm.mainADOC, QStringLiteral("select * from [每日提醒]"));
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i) cells << st.value(i).toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

int run(int members) {
    const QString cached = bench::cachedClub(QStringLiteral("reminders-v1"), members, addEventReminders);
    const bench::WorkCopy work(cached);
    const QString& file = work.file();
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    dm.mainADOC.exec(QStringLiteral("update [其它设置] set [每日提醒]=1"));
    auto n = [&](const char* sql) { return db::scalar(dm.mainADOC, QString::fromUtf8(sql)).toLongLong(); };
    out() << "club: " << n("select count(*) from [会员信息]") << " members, " << n("select count(*) from [衣柜出租]")
          << " rentals, " << n("select count(*) from [事件提醒]") << " event reminders\n";
    const QDate today = core::today();
    const reminders::DailySettings s = reminders::readDailySettings(dm);
    out() << "lead times: birthday " << s.birthdayDays << ", card " << s.memberDays << ", locker " << s.lockerDays
          << " days\n";

    TmrtxForm window(dm);
    int rows = 0;
    const double pass = median([&] {
        rows = reminders::runDailyPass(dm, today, reminders::DailyPass::AfterLogin).rows;
        window.DBGrid1->centreTitles();
        window.DBGrid1->setWidths({60, 60, 80, 120, 120});
    });
    const double statements = median([&] { reminders::dailyReminders(dm, today, s); });
    size_t nb = 0, ne = 0, nl = 0, nv = 0;
    const double birthdays = median([&] { nb = reminders::dueBirthdays(dm, today, s.birthdayDays).size(); });
    const double expiries = median([&] { ne = reminders::dueCardExpiries(dm, today, s.memberDays).size(); });
    const double lockers = median([&] { nl = reminders::dueLockers(dm, today, s.lockerDays).size(); });
    const double events = median([&] { nv = reminders::dueEvents(dm, today).size(); });
    const double fill = median([&] { reminders::fillDailyList(dm, reminders::dailyReminders(dm, today, s)); }) - statements;
    QStringList club = listRows(dm);

    // Member by member, as the panel builds its own list; the locker rows as the daily list
    // gives them (every running rental), the events by kind.
    QStringList walked;
    const double walk = ms([&] {
        std::vector<reminders::ClubReminder> b, e, l, ev;
        db::Statement cards(dm.mainADOC, QStringLiteral("select [会员卡号] from [会员信息] order by [会员卡号]"));
        while (cards.next()) {
            std::optional<members::Member> m = members::lookupMember(dm, cards.value(0).toString(), today);
            m->days = {s.memberDays, s.lockerDays, s.birthdayDays};
            for (const frontdesk::ReminderRow& r :
                 frontdesk::reminderRows(frontdesk::dueReminders(*m, today, frontdesk::ReminderPlace::Tab))) {
                const QString row = m->card + QLatin1Char('|') + m->name + QLatin1Char('|') + r.kind + QLatin1Char('|') +
                                    r.when + QLatin1Char('|') + r.content;
                walked << row;
            }
        }
    });
    std::sort(club.begin(), club.end());
    std::sort(walked.begin(), walked.end());
    out() << "daily pass after login (" << rows << " rows)\n"
          << "  login to list filled       " << QString::number(pass, 'f', 1) << " ms (goal 200 ms)\n"
          << "  the four statements + rule " << QString::number(statements, 'f', 1) << " ms\n"
          << "    birthdays " << nb << " rows " << QString::number(birthdays, 'f', 1) << " ms, card expiries " << ne
          << " rows " << QString::number(expiries, 'f', 1) << " ms, lockers " << nl << " rows "
          << QString::number(lockers, 'f', 1) << " ms, events " << nv << " rows " << QString::number(events, 'f', 1)
          << " ms\n"
          << "  每日提醒 refilled           " << QString::number(fill, 'f', 1) << " ms\n"
          << "  member by member (once)    " << QString::number(walk, 'f', 1) << " ms  ("
          << QString::number(walk / pass, 'f', 0) << "x)\n"
          << "  rows identical: " << (club == walked ? "yes" : "NO") << '\n';
    return club == walked ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) { return bench::windowsMain(argc, argv, run); }
