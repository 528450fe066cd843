// Front-desk speed on a large club. Times, through the real member panel (offscreen):
//   - a card lookup: Enter in the card box until the labels, the hint and the six record
//     tabs are filled (and once more until the window has repainted);
//   - a check-in: 健身登记 on the loaded member, confirmed, until "登记成功，欢迎光临！";
//   - an unattended swipe: Enter with the unattended switch on (lookup and check-in);
//   - the same for a member with 2 000 visits, and that member's visits tab alone;
//   - a repaint of the whole panel with nothing changed (what painting alone costs);
// each next to the bare SQL statements the action runs (the floor: the same statements
// prepared and stepped straight on the engine, every column read), with the ratio.
//
//   bench_frontdesk [MEMBERS] [--plans]     (MEMBERS also from TOLVA_BENCH_MEMBERS;
//                                            default 100000)
//
// The demo club of each size is generated once into <build>/bench-cache/frontdesk-v1-N
// (TOLVA_BENCH_CACHE names another folder) and reused; every run works on a copy of it,
// so the visits the check-ins record never reach the cache (the copy, work-PID, is removed
// at the end, or by the next run when this one died). --plans prints the query
// plan of every floor statement; plans that scan a table or sort are always printed.
#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/schema.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/memberpanel.h"
#include "frontdesk/recordtabs.h"
#include "frontdesk/thydjform.h"
#include "tools/demo.h"
#include "ui/dbgrid.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <numeric>
#include <sqlcipher/sqlite3.h>
#include <vector>

#ifndef TOLVA_BENCH_CACHE
#define TOLVA_BENCH_CACHE "bench-cache"
#endif

namespace {

QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// The member with a long history that the visits tab is measured on.
const QString kHeavyCard = QStringLiteral("90002000");
constexpr int kHeavyVisits = 2000;
// Bumped when what the cache holds beside the demo club changes.
const QString kCacheVersion = QStringLiteral("v1");

class Timer {
public:
    Timer() : m_start(std::chrono::steady_clock::now()) {}
    double ms() const {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start).count();
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

struct Figures {
    std::vector<double> ms;
    void add(double v) { ms.push_back(v); }
    double at(double q) const {
        if (ms.empty()) return 0;
        std::vector<double> s = ms;
        std::sort(s.begin(), s.end());
        const double pos = q * static_cast<double>(s.size() - 1);
        const size_t lo = static_cast<size_t>(pos);
        const size_t hi = std::min(lo + 1, s.size() - 1);
        return s[lo] + (s[hi] - s[lo]) * (pos - static_cast<double>(lo));
    }
    double median() const { return at(0.5); }
    double p90() const { return at(0.9); }
    double max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

QString msText(double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); }

// Pads to a width in terminal columns: CJK characters take two.
QString padded(const QString& text, int width) {
    int used = 0;
    for (const QChar c : text) used += c.unicode() >= 0x2E80 ? 2 : 1;
    return text + QString(std::max(0, width - used), QLatin1Char(' '));
}

// ---------------------------------------------------------------------------------------
// The floor: statements straight on the engine.

class Floor {
public:
    explicit Floor(sqlite3* h) : m_h(h) {}

    struct Row {
        std::map<QString, QString> cells; // filled only when asked for
    };

    // Prepares, binds ?1, ?2 … as text, steps up to `limit` rows (every row when < 0)
    // reading every column, and returns the rows (their cells when `keep`).
    std::vector<Row> run(const char* sql, std::initializer_list<QString> binds = {}, int limit = -1,
                         bool keep = false) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_h, sql, -1, &st, nullptr) != SQLITE_OK)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(m_h)) + QStringLiteral(": ") + QString::fromUtf8(sql));
        ++statements;
        m_seen.insert(QByteArray(sql));
        int i = 0;
        std::vector<QByteArray> held;
        held.reserve(binds.size());
        for (const QString& b : binds) {
            held.push_back(b.toUtf8());
            sqlite3_bind_text(st, ++i, held.back().constData(), static_cast<int>(held.back().size()), SQLITE_STATIC);
        }
        std::vector<Row> rows;
        int rc = SQLITE_ROW;
        while ((limit < 0 || static_cast<int>(rows.size()) < limit) && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r;
            const int n = sqlite3_column_count(st);
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_INTEGER: m_sink += static_cast<unsigned long long>(sqlite3_column_int64(st, c)); break;
                case SQLITE_FLOAT: m_sink += static_cast<unsigned long long>(sqlite3_column_double(st, c)); break;
                case SQLITE_TEXT:
                    sqlite3_column_text(st, c);
                    m_sink += static_cast<unsigned long long>(sqlite3_column_bytes(st, c));
                    break;
                default: break;
                }
                if (keep) {
                    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                    r.cells[QString::fromUtf8(sqlite3_column_name(st, c))] = t ? QString::fromUtf8(t) : QString();
                }
            }
            rows.push_back(std::move(r));
        }
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(m_h));
            sqlite3_finalize(st);
            throw core::Error(msg);
        }
        sqlite3_finalize(st);
        return rows;
    }

    void exec(const char* sql) {
        ++statements;
        if (sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw core::Error(QString::fromUtf8(sqlite3_errmsg(m_h)));
    }

    const QSet<QByteArray>& seen() const { return m_seen; }
    long long statements = 0;

private:
    sqlite3* m_h;
    QSet<QByteArray> m_seen;
    unsigned long long m_sink = 0;
};

// What a lookup decides from the member row (the few facts the later statements need).
struct MemberFacts {
    QString type, locker, birthday, expires, status;
    bool opened = false;
};

const char* const kTabQueries[] = {
    "select [消费日期],[商品编号],[商品名称],[单位],[数量],([单价]*[折扣率]) as [折后价],[总金额],[操作员] from "
    "[会员消费] where [会员卡号]=?1 order by [消费日期] DESC",
    "select [充值日期],[充值金额],[优惠金额],[充值说明],[操作员],[备注] from [会员充值] where [会员卡号]=?1 order by "
    "[充值日期] DESC",
    "select [编号],[商品编号],[商品名称],[兑换日期],[数量],[兑换积分],[备注] from [兑换商品] where [会员卡号]=?1 "
    "order by [兑换日期] DESC",
    "select [教练姓名],sum([数量]) as [数量] from [购买私教副本] where [会员卡号]=?1 and [数量]<>0 group by "
    "[教练姓名]",
    "select [消费日期],[消费数量],[教练],[备注],[操作员] from [私教消费] where [会员卡号]=?1 order by [消费日期] DESC",
    "select [编号],[请假日期] as [登记日期],[开始日期],[结束日期],[备注],[操作员] from [会员请假] where "
    "[会员卡号]=?1 order by [请假日期] DESC",
};

const char* const kFloorLocker = "select [截止日期] from [衣柜出租] where [会员卡号]=?1 and [出租状态]='租用'";
const char* const kFloorEvents =
    "select [提醒类型],[提醒时间],[提醒内容] from [事件提醒] where [会员卡号]=?1 order by [提醒类型]";
const char* const kFloorLeave = "select [开始日期],[结束日期] from [会员请假] where [会员卡号]=?1";

// The visits tab: the scratch table emptied, the card's visits copied in oldest first and
// numbered, then read newest first.
void floorVisits(Floor& f, const QString& card) {
    f.exec("delete from [临时会员登记]");
    f.run("insert into [临时会员登记] ([登记时间],[操作员],[编号]) select [登记时间],[操作员],[编号] from [会员登记] "
          "where [会员卡号]=?1 order by [登记时间]",
          {card});
    f.exec("update [临时会员登记] set [序号]=rowid-(select min(rowid) from [临时会员登记])+1");
    f.run("select * from [临时会员登记] order by [序号] DESC");
}

void floorReminder(Floor& f, const char* kind, const QString& when, const char* text) {
    f.run("insert into [会员提醒] ([提醒类型],[提醒时间],[提醒内容]) values(?1,?2,?3)",
          {QString::fromUtf8(kind), when, QString::fromUtf8(text)});
}

// The card lookup: member row, settings, time slot, last visit, locker expiry, leave,
// the six tab queries, the reminders and the visits rebuilt.
void floorLookup(Floor& f, const QString& card, const QDate& today) {
    const auto member = f.run("select * from [会员信息] where [会员卡号]=?1", {card}, -1, true);
    if (member.empty()) throw core::Error(QStringLiteral("floor: no member ") + card);
    const auto& m = member.front().cells;
    MemberFacts facts{m.at(QStringLiteral("会员类型")), m.at(QStringLiteral("衣柜编号")),
                      m.at(QStringLiteral("会员生日")), m.at(QStringLiteral("到期日期")),
                      m.at(QStringLiteral("会员状态")), !m.at(QStringLiteral("开卡日期")).isEmpty()};
    const auto settings = f.run("select * from [其它设置]", {}, -1, true);
    const int memberDays = settings.front().cells.at(QStringLiteral("会员提醒")).toInt();
    const int lockerDays = settings.front().cells.at(QStringLiteral("衣柜提醒")).toInt();
    const int birthdayDays = settings.front().cells.at(QStringLiteral("生日提醒")).toInt();
    f.run("select [是否有时间段],[时间段类型],[时间1],[时间2],[时间3] from [会员卡类型] where [类型名称]=?1",
          {facts.type});
    f.run("select [登记时间] from [会员登记] where [会员卡号]=?1 order by [登记时间] DESC", {card}, 1);
    if (!facts.locker.isEmpty())
        f.run("select [截止日期] from [衣柜出租] where [会员卡号]=?1 and [衣柜编号]=?2 and [出租状态]='租用'",
              {card, facts.locker});
    f.run(kFloorLeave, {card});
    for (const char* q : kTabQueries) f.run(q, {card});

    f.exec("delete from [会员提醒]");
    if (!facts.birthday.isEmpty() && facts.birthday != QStringLiteral("00-00")) {
        const QDate d = QDate::fromString(QString::number(today.year()) + QLatin1Char('-') + facts.birthday,
                                          QStringLiteral("yyyy-MM-dd"));
        if (d.isValid() && today.daysTo(d) <= birthdayDays && today <= d)
            floorReminder(f, "生日提醒", facts.birthday, "会员生日提醒");
    }
    const QDate expires = core::parseDate(facts.expires);
    if (expires.isValid() && facts.status == QStringLiteral("可用") && today.daysTo(expires) <= memberDays)
        floorReminder(f, "会员到期提醒", core::dateText(expires), "会员到期提醒");
    const auto locker = f.run(kFloorLocker, {card}, 1, true);
    if (!locker.empty()) {
        const QDate end = core::parseDate(locker.front().cells.at(QStringLiteral("截止日期")));
        if (end.isValid() && today.daysTo(end) <= lockerDays)
            floorReminder(f, "衣柜到期提醒", core::dateText(end), "衣柜到期提醒");
    }
    for (const auto& e : f.run(kFloorEvents, {card}, -1, true))
        if (frontdesk::eventDueToday(e.cells.at(QStringLiteral("提醒类型")).toInt(),
                                     e.cells.at(QStringLiteral("提醒时间")), today))
            floorReminder(f, "每天提醒", e.cells.at(QStringLiteral("提醒时间")),
                          e.cells.at(QStringLiteral("提醒内容")).toUtf8().constData());
    f.run("select * from [会员提醒]");
    floorVisits(f, card);
}

// The admission reads: the card type and the leave rows.
void floorAdmit(Floor& f, const frontdesk::PanelMember& m) {
    f.run("select [有效次数],[有效天数],[是否有时间段],[时间段类型],[时间1],[时间2],[时间3] from [会员卡类型] "
          "where [类型名称]=?1",
          {m.type});
    f.run(kFloorLeave, {m.card});
}

// Recording the visit in one transaction: first-use dates, the visit row, the counters
// and the visits tab rebuilt.
void floorRecord(Floor& f, const frontdesk::PanelMember& m, bool counted, const QDateTime& now) {
    f.exec("BEGIN IMMEDIATE");
    if (m.opened.isEmpty())
        f.run("update [会员信息] set [开卡日期]=?1 where [会员卡号]=?2", {core::storedDateText(now.date()), m.card});
    f.run("insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],[操作员]) values(?1,?2,?3,?4,?5)",
          {m.card, m.name, m.type, core::dateTimeText(now), QString::fromUtf8(db::schema::kSuperUser)});
    f.run("update [会员信息] set [刷卡次数]=[刷卡次数]+1 where [会员卡号]=?1", {m.card});
    if (counted) f.run("update [会员信息] set [有效次数]=[有效次数]-1 where [会员卡号]=?1", {m.card});
    floorVisits(f, m.card);
    f.exec("COMMIT");
}

// The manual check-in: the reminder reads, the admission reads, the visit recorded.
void floorCheckIn(Floor& f, const frontdesk::PanelMember& m, bool counted, const QDateTime& now) {
    f.run("select [生日提醒],[会员提醒],[衣柜提醒] from [其它设置]");
    f.run("select [会员生日],[到期日期],[会员照片] from [会员信息] where [会员卡号]=?1", {m.card});
    f.run(kFloorLocker, {m.card}, 1);
    f.run("select * from [事件提醒] where [会员卡号]=?1", {m.card});
    floorAdmit(f, m);
    floorRecord(f, m, counted, now);
}

// ---------------------------------------------------------------------------------------
// The club.

// A member like the demo ones, on a month card renewed for years, with a visit nearly
// every day for kHeavyVisits days.
void addHeavyMember(db::Connection& c) {
    db::Transaction tx(c);
    const QDate today = core::today();
    const QString type =
        db::scalar(c, QStringLiteral("select [类型名称] from [会员卡类型] where [有效次数]=0 and [有效天数]>0 and "
                                     "[是否有时间段]=0 order by [编号] limit 1"))
            .toString();
    // A copy of the first member under the new card number, then made a long-standing one.
    QStringList columns, values;
    for (const db::schema::Table& t : db::schema::tables()) {
        if (QString::fromUtf8(t.name) != QStringLiteral("会员信息")) continue;
        for (const db::schema::Column& col : t.columns) {
            const QString name = QString::fromUtf8(col.name);
            columns << QLatin1Char('[') + name + QLatin1Char(']');
            values << (name == QStringLiteral("会员卡号") ? QStringLiteral(":hykh") : columns.back());
        }
    }
    db::execute(c,
                QStringLiteral("insert into [会员信息] (%1) select %2 from [会员信息] where rowid=(select min(rowid) "
                               "from [会员信息])")
                    .arg(columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                {{QStringLiteral("hykh"), kHeavyCard}});
    db::execute(c,
                QStringLiteral("update [会员信息] set [会员姓名]=:hyxm,[会员类型]=:hylx,"
                               "[会员状态]='可用',[开卡日期]=:kkrq,[到期日期]=:dqrq,[衣柜编号]='',[刷卡次数]=:skcs,"
                               "[有效次数]=0 where [会员卡号]=:hykh"),
                {{QStringLiteral("hykh"), kHeavyCard},
                 {QStringLiteral("hyxm"), QStringLiteral("常来客")},
                 {QStringLiteral("hylx"), type},
                 {QStringLiteral("kkrq"), today.addDays(-kHeavyVisits - 10)},
                 {QStringLiteral("dqrq"), today.addDays(200)},
                 {QStringLiteral("skcs"), kHeavyVisits}});
    db::Statement visit(c, QStringLiteral("insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],"
                                          "[操作员]) values(:hykh,:hyxm,:hylx,:djsj,:czy)"));
    for (int k = 0; k < kHeavyVisits; ++k) {
        const QDateTime at(today.addDays(k - kHeavyVisits), QTime(17, 0).addSecs(k % 180 * 60));
        visit.bind(QStringLiteral("hykh"), kHeavyCard)
            .bind(QStringLiteral("hyxm"), QStringLiteral("常来客"))
            .bind(QStringLiteral("hylx"), type)
            .bind(QStringLiteral("djsj"), core::dateTimeText(at))
            .bind(QStringLiteral("czy"), QString::fromUtf8(db::schema::kSuperUser));
        visit.exec();
        visit.reset();
    }
    tx.commit();
}

// The cached club of `members`, generated when missing; returns its database file.
QString cacheBase() {
    return qEnvironmentVariableIsSet("TOLVA_BENCH_CACHE") ? qEnvironmentVariable("TOLVA_BENCH_CACHE")
                                                          : QString::fromUtf8(TOLVA_BENCH_CACHE);
}

QString cachedClub(int members) {
    const QString base = cacheBase();
    const QString folder = QStringLiteral("%1/frontdesk-%2-%3").arg(base, kCacheVersion).arg(members);
    const QString file = core::databaseFileIn(folder);
    const QString ready = folder + QStringLiteral("/ready.txt");
    if (QFileInfo::exists(file) && QFileInfo::exists(ready)) {
        out() << "club: cached in " << folder << '\n';
        return file;
    }
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/data")))
        throw core::Error(QStringLiteral("cannot make ") + folder);
    out() << "club: generating " << members << " members into " << folder << '\n';
    out().flush();
    Timer t;
    db::Connection c;
    c.create(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    const demo::Summary s = demo::fill(c, members);
    addHeavyMember(c);
    c.checkpoint();
    c.close();
    QFile stamp(ready);
    if (!stamp.open(QIODevice::WriteOnly)) throw core::Error(QStringLiteral("cannot write ") + ready);
    const QString text = demo::summaryText(s) + QStringLiteral("plus member %1 with %2 visits\ngenerated on %3\n")
                                                    .arg(kHeavyCard)
                                                    .arg(kHeavyVisits)
                                                    .arg(core::dateText(core::today()));
    stamp.write(text.toUtf8());
    out() << "club: generated in " << QString::number(t.ms() / 1000, 'f', 1) << " s\n";
    return file;
}

// ---------------------------------------------------------------------------------------
// Driving the panel.

struct Bench {
    db::DataModule& dm;
    frontdesk::MemberPanel& panel;
    Floor floor;
    QStringList prompts;

    // Enter in the card box; `handled` until the handler returns, the result until the
    // window has repainted.
    double swipe(const QString& card, double* handled = nullptr) {
        panel.Edit1->setText(card);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        Timer t;
        QApplication::sendEvent(panel.Edit1, &press);
        if (handled) *handled = t.ms();
        QApplication::processEvents();
        return t.ms();
    }
    void requireLoaded(const QString& card) {
        if (panel.Label25->text() != card)
            throw core::Error(QStringLiteral("the panel did not load %1 (%2)").arg(card, prompts.join(QLatin1Char('/'))));
    }
    long long visitsOf(const QString& card) {
        return db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员登记] where [会员卡号]=:hykh"),
                          {{QStringLiteral("hykh"), card}})
            .toLongLong();
    }
    // The visits grid shows every visit of the loaded card.
    void requireVisitsShown(const QString& card) {
        const long long want = visitsOf(card);
        if (panel.DBGrid1->model()->rowCount() != want)
            throw core::Error(QStringLiteral("visits grid of %1: %2 rows, %3 visits")
                                  .arg(card)
                                  .arg(panel.DBGrid1->model()->rowCount())
                                  .arg(want));
    }
};

// Cards of the club spread evenly over the member rows, the same on every run.
QStringList sampleCards(db::Connection& c, int wanted) {
    QStringList all;
    db::Statement st(c, QStringLiteral("select [会员卡号] from [会员信息] where [会员卡号]<>:heavy order by rowid"));
    st.bind(QStringLiteral("heavy"), kHeavyCard);
    while (st.next()) all << st.value(0).toString();
    QStringList cards;
    if (all.isEmpty()) return cards;
    // A stride prime to the count visits the rows in a scattered order.
    const long long n = all.size();
    long long stride = 7919;
    while (std::gcd(stride, n) != 1) ++stride;
    for (long long i = 0, k = 12345 % n; i < std::min<long long>(wanted, n); ++i, k = (k + stride) % n)
        cards << all[static_cast<int>(k)];
    return cards;
}

// One action measured: the handler's time, the time until the window has repainted,
// and the floor.
struct Line {
    explicit Line(QString w) : what(std::move(w)) {}
    QString what;
    Figures handled;
    Figures painted;
    Figures floor;
    long long programStatements = 0; // per run
    long long floorStatements = 0;
};

void printLines(const std::vector<Line>& lines) {
    out() << '\n'
          << padded(QStringLiteral("action"), 42)
          << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                 .arg(QStringLiteral("runs"), 4)
                 .arg(QStringLiteral("median"), 8)
                 .arg(QStringLiteral("p90"), 7)
                 .arg(QStringLiteral("+paint"), 8)
                 .arg(QStringLiteral("p90"), 7)
                 .arg(QStringLiteral("floor"), 7)
                 .arg(QStringLiteral("ratio"), 6)
                 .arg(QStringLiteral("stmts"), 7);
    auto cell = [](const Figures& f, double v, int width) {
        return QStringLiteral("%1").arg(f.ms.empty() ? QStringLiteral("-") : msText(v), width);
    };
    for (const Line& l : lines) {
        const Figures& main = l.handled.ms.empty() ? l.painted : l.handled;
        const bool hasFloor = !l.floor.ms.empty() && l.floor.median() > 0;
        out() << padded(l.what, 42)
              << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                     .arg(main.ms.size(), 4)
                     .arg(cell(l.handled, l.handled.median(), 8))
                     .arg(cell(l.handled, l.handled.p90(), 7))
                     .arg(cell(l.painted, l.painted.median(), 8))
                     .arg(cell(l.painted, l.painted.p90(), 7))
                     .arg(cell(l.floor, l.floor.median(), 7))
                     .arg(hasFloor ? QString::number(l.handled.median() / l.floor.median(), 'f', 1)
                                   : QStringLiteral("-"),
                          6)
                     .arg(hasFloor ? QStringLiteral("%1/%2").arg(l.programStatements).arg(l.floorStatements)
                                   : QStringLiteral("-"),
                          7);
    }
    out() << "Times in ms. median, p90: the action's handler (Enter or the button) until it returns;\n"
             "+paint: until the window has repainted as well; floor: median of the same statements run bare\n"
             "on the engine; ratio = median / floor; stmts = statements prepared per run, program/floor.\n";
}

bool sqlOnScratch(const QByteArray& sql) {
    const QString t = QString::fromUtf8(sql);
    return (t.contains(QStringLiteral("[临时会员登记]")) && !t.contains(QStringLiteral("[会员登记]"))) ||
           t.contains(QStringLiteral("[会员提醒]"));
}

// Query plans of the floor statements: those that scan or sort a real table are shown.
void printPlans(sqlite3* h, const QSet<QByteArray>& sqls, bool all) {
    QList<QByteArray> sorted = sqls.values();
    std::sort(sorted.begin(), sorted.end());
    int checked = 0, flagged = 0;
    for (const QByteArray& sql : sorted) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, ("EXPLAIN QUERY PLAN " + sql).constData(), -1, &st, nullptr) != SQLITE_OK) continue;
        QStringList plan;
        bool bad = false;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)));
            plan << d;
            // The scratch tables hold one member's rows and 其它设置 one row.
            const bool small = d.contains(QStringLiteral("临时")) || d.contains(QStringLiteral("会员提醒")) ||
                               d.contains(QStringLiteral("其它设置"));
            const bool scan = d.startsWith(QStringLiteral("SCAN ")) && !d.contains(QStringLiteral("INDEX"));
            const bool sort = d.contains(QStringLiteral("TEMP B-TREE"));
            if ((scan && !small) || (sort && !sqlOnScratch(sql))) bad = true;
        }
        sqlite3_finalize(st);
        if (plan.isEmpty()) continue; // inserts of values, transaction statements
        ++checked;
        if (bad) ++flagged;
        if (bad || all)
            out() << (bad ? "  ! " : "    ") << QString::fromUtf8(sql) << "\n      " << plan.join(QStringLiteral(" | "))
                  << '\n';
    }
    out() << "plans: " << checked << " floor statements with a plan, " << flagged
          << " scanning or sorting a real table\n";
}

// Runs the program's part and the floor's part of one measurement, taking turns at going
// first so that neither always finds the pages the other has just read.
void inTurn(int i, const std::function<void()>& program, const std::function<void()>& bare) {
    if (i % 2) {
        program();
        bare();
    } else {
        bare();
        program();
    }
}

int run(int members, bool allPlans) {
    const QString cached = cachedClub(members);
    // Copies left by runs that died.
    const QDir base(cacheBase());
    for (const QString& name : base.entryList({QStringLiteral("work-*")}, QDir::Dirs)) {
        const QString pid = name.mid(5);
        if (!QFileInfo::exists(QStringLiteral("/proc/") + pid)) QDir(base.filePath(name)).removeRecursively();
    }
    const QString work = base.filePath(QStringLiteral("work-%1").arg(QCoreApplication::applicationPid()));
    struct Remove {
        QString folder;
        ~Remove() { QDir(folder).removeRecursively(); }
    } removeWork{work};
    if (!QDir().mkpath(work + QStringLiteral("/data"))) throw core::Error(QStringLiteral("cannot make ") + work);
    const QString file = core::databaseFileIn(work);
    if (!QFile::copy(cached, file)) throw core::Error(QStringLiteral("cannot copy ") + cached);

    // A check-in at 10:00 passes the time slots of the demo card types.
    core::setFixedNow(QDateTime(QDate::currentDate(), QTime(10, 0)));
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);
    core::session().clubName = QStringLiteral("健身俱乐部");

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    const long long memberRows = db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员信息]")).toLongLong();
    const long long visitRows = db::scalar(dm.mainADOC, QStringLiteral("select count(*) from [会员登记]")).toLongLong();
    out() << "club: " << memberRows << " members, " << visitRows << " visits, "
          << QString::number(static_cast<double>(QFileInfo(file).size()) / 1048576.0, 'f', 0) << " MB; Qt platform "
          << QGuiApplication::platformName() << '\n';

    frontdesk::MemberPanel panel(dm, nullptr);
    ThydjForm checkinForm;
    panel.setCheckinForm(&checkinForm);
    panel.FormCreate();
    panel.resize(1200, 760);
    panel.show();
    QApplication::processEvents();

    Bench b{dm, panel, Floor(dm.mainADOC.handle()), {}};
    ui::setPromptHandler([&b](const ui::Prompt& p) {
        b.prompts << p.text;
        return true;
    });
    // The confirmation window answers 确定 at once.
    ui::setModalHandler([](QDialog& d) {
        auto& f = static_cast<ThydjForm&>(d);
        f.BitBtn1Click();
        return f.result();
    });

    const QDate today = core::today();
    const bool small = members < 20000;
    const int lookups = small ? 100 : 300;
    const int checkins = small ? 60 : 150;
    const int heavyRuns = small ? 20 : 40;
    const QStringList cards = sampleCards(dm.mainADOC, lookups + 4 * checkins);
    if (cards.size() < 10) throw core::Error(QStringLiteral("too few members"));

    // Warm the engine's cache a little, as a running front desk would be.
    for (int i = 0; i < 10; ++i) b.swipe(cards[cards.size() - 1 - i]);

    std::vector<Line> lines;

    // An Enter in the card box, with the floor of `floorPart`.
    auto lookupLine = [&](const QString& what, const QStringList& who, int runs,
                          const std::function<void(const QString&)>& floorPart, bool unattended) {
        Line l{what};
        long long ps = 0, fs = 0;
        for (int i = 0; i < runs; ++i) {
            const QString& card = who[i % who.size()];
            inTurn(
                i,
                [&] {
                    const long long before = unattended ? b.visitsOf(card) : 0;
                    b.prompts.clear();
                    const long long s0 = dm.mainADOC.statementsRun();
                    double handled = 0;
                    l.painted.add(b.swipe(card, &handled));
                    l.handled.add(handled);
                    ps += dm.mainADOC.statementsRun() - s0;
                    b.requireLoaded(card);
                    if (unattended && (!b.prompts.isEmpty() || b.visitsOf(card) != before + 1))
                        throw core::Error(
                            QStringLiteral("unattended %1: %2").arg(card, b.prompts.join(QLatin1Char('/'))));
                    if (i < 20) b.requireVisitsShown(card);
                },
                [&] {
                    const long long s0 = b.floor.statements;
                    Timer t;
                    floorPart(card);
                    l.floor.add(t.ms());
                    fs += b.floor.statements - s0;
                });
        }
        l.programStatements = ps / runs;
        l.floorStatements = fs / runs;
        return l;
    };
    auto floorLookupOf = [&](const QString& card) { floorLookup(b.floor, card, today); };
    lines.push_back(lookupLine(QStringLiteral("card lookup: Enter → panel, hint, 6 tabs"), cards,
                               std::min<int>(lookups, static_cast<int>(cards.size())), floorLookupOf, false));

    // Where a lookup's time goes, step by step through the functions the panel calls.
    {
        Figures read, tabs, reminders, visits, layout;
        for (int i = 0; i < std::min(lookups, 100) && i < cards.size(); ++i) {
            const QString& card = cards[i];
            Timer t;
            const auto r = frontdesk::lookupCard(dm, card, today);
            read.add(t.ms());
            Timer t2;
            frontdesk::openTabDatasets(dm, card);
            tabs.add(t2.ms());
            Timer t3;
            frontdesk::rebuildReminders(dm, card, r->days, today);
            reminders.add(t3.ms());
            Timer t4;
            frontdesk::rebuildVisits(dm, card);
            visits.add(t4.ms());
            Timer t5;
            panel.layoutGrids();
            QApplication::processEvents();
            layout.add(t5.ms());
        }
        out() << "\nlookup by step (median ms): member row, slot, last visit, locker, leave " << msText(read.median())
              << "; six tab datasets " << msText(tabs.median()) << "; reminders " << msText(reminders.median())
              << "; visits " << msText(visits.median()) << "; grid layout and repaint " << msText(layout.median())
              << '\n';
    }

    // Painting alone: the loaded panel repainted with nothing changed.
    {
        Line l{QStringLiteral("whole panel repaint, nothing changed")};
        for (int i = 0; i < 50; ++i) {
            Timer t;
            panel.repaint();
            l.painted.add(t.ms());
        }
        lines.push_back(l);
    }

    // Members the rules admit now. Each is checked in twice (the program and the floor):
    // a counted card needs visits left.
    QStringList admitted;
    for (int i = lookups; i < cards.size() && admitted.size() < 2 * checkins; ++i) {
        const QString& card = cards[i];
        b.swipe(card);
        b.requireLoaded(card);
        const frontdesk::PanelMember m = panel.currentMember();
        const frontdesk::Admission a = frontdesk::admit(dm, m, core::now());
        if (a.admitted() && (!a.counted || m.remaining >= 3)) admitted << card;
    }
    if (admitted.size() < 2) throw core::Error(QStringLiteral("too few members admitted"));

    // 健身登记 on the loaded member, confirmed.
    auto checkInLine = [&](const QString& what, const QStringList& who, int runs) {
        Line l{what};
        long long ps = 0, fs = 0;
        for (int i = 0; i < runs; ++i) {
            const QString& card = who[i % who.size()];
            b.swipe(card);
            b.requireLoaded(card);
            const frontdesk::PanelMember m = panel.currentMember();
            const bool counted = frontdesk::admit(dm, m, core::now()).counted;
            inTurn(
                i,
                [&] {
                    const long long before = b.visitsOf(card);
                    b.prompts.clear();
                    const long long s0 = dm.mainADOC.statementsRun();
                    Timer t;
                    panel.BitBtn5Click();
                    l.handled.add(t.ms());
                    QApplication::processEvents();
                    l.painted.add(t.ms());
                    ps += dm.mainADOC.statementsRun() - s0;
                    if (b.prompts != QStringList{QStringLiteral("登记成功，欢迎光临！")} ||
                        b.visitsOf(card) != before + 1)
                        throw core::Error(
                            QStringLiteral("check-in of %1: %2").arg(card, b.prompts.join(QLatin1Char('/'))));
                },
                [&] {
                    const long long s0 = b.floor.statements;
                    Timer t;
                    floorCheckIn(b.floor, m, counted, core::now());
                    l.floor.add(t.ms());
                    fs += b.floor.statements - s0;
                });
        }
        l.programStatements = ps / runs;
        l.floorStatements = fs / runs;
        return l;
    };
    const QStringList manual = admitted.mid(0, admitted.size() / 2);
    const QStringList unattendedCards = admitted.mid(admitted.size() / 2);
    lines.push_back(checkInLine(QStringLiteral("check-in: 健身登记 → 登记成功"), manual,
                                std::min<int>(checkins, static_cast<int>(manual.size()))));

    // The unattended swipe: Enter looks the card up and checks the member in.
    {
        panel.setUnattended(true);
        // What the floor's check-in takes of each member, read beforehand by the program's
        // own lookup and rules.
        std::map<QString, std::pair<frontdesk::PanelMember, bool>> before;
        for (const QString& card : unattendedCards) {
            const auto r = frontdesk::lookupCard(dm, card, today);
            frontdesk::PanelMember m;
            m.card = r->card;
            m.name = r->name;
            m.type = r->type;
            m.status = r->status;
            m.opened = r->opened;
            m.expires = r->expires;
            m.visits = r->visitCount;
            m.remaining = r->remainingCount;
            before[card] = {m, frontdesk::admit(dm, m, core::now()).counted};
        }
        auto floorSwipe = [&](const QString& card) {
            const auto& [m, counted] = before.at(card);
            floorLookup(b.floor, card, today);
            floorAdmit(b.floor, m);
            floorRecord(b.floor, m, counted, core::now());
        };
        lines.push_back(lookupLine(QStringLiteral("unattended swipe: Enter → checked in"), unattendedCards,
                                   std::min<int>(checkins, static_cast<int>(unattendedCards.size())), floorSwipe,
                                   true));
        panel.setUnattended(false);
    }

    // The member with 2 000 visits.
    lines.push_back(lookupLine(QStringLiteral("lookup, member with %1 visits").arg(kHeavyVisits),
                               QStringList{kHeavyCard}, heavyRuns, floorLookupOf, false));
    {
        Line v{QStringLiteral("visits tab alone, %1 visits").arg(kHeavyVisits)};
        for (int i = 0; i < heavyRuns; ++i)
            inTurn(
                i,
                [&] {
                    const long long s0 = dm.mainADOC.statementsRun();
                    Timer t;
                    frontdesk::rebuildVisits(dm, kHeavyCard);
                    v.handled.add(t.ms());
                    panel.layoutGrids();
                    QApplication::processEvents();
                    v.painted.add(t.ms());
                    v.programStatements = dm.mainADOC.statementsRun() - s0;
                },
                [&] {
                    const long long s0 = b.floor.statements;
                    Timer t;
                    floorVisits(b.floor, kHeavyCard);
                    v.floor.add(t.ms());
                    v.floorStatements = b.floor.statements - s0;
                });
        lines.push_back(v);
    }
    lines.push_back(checkInLine(QStringLiteral("check-in, member with %1 visits").arg(kHeavyVisits),
                                QStringList{kHeavyCard}, heavyRuns));
    b.swipe(kHeavyCard);
    b.requireVisitsShown(kHeavyCard);

    printLines(lines);
    out() << '\n';
    printPlans(dm.mainADOC.handle(), b.floor.seen(), allPlans);

    ui::setPromptHandler({});
    ui::setModalHandler({});
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int members = 100000;
    bool plans = false;
    if (qEnvironmentVariableIsSet("TOLVA_BENCH_MEMBERS")) members = qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS");
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool ok = false;
        const int n = a.toInt(&ok);
        if (a == QStringLiteral("--plans")) {
            plans = true;
        } else if (ok && n > 0) {
            members = n;
        } else {
            QTextStream(stderr) << "usage: bench_frontdesk [MEMBERS] [--plans]\n";
            return 2;
        }
    }
    if (members < 100) {
        QTextStream(stderr) << "MEMBERS must be at least 100\n";
        return 2;
    }
    try {
        return run(members, plans);
    } catch (const core::Error& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
