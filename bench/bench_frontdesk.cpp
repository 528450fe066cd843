// Front-desk speed on a large club. Times, through the real member panel (offscreen):
//   - a card lookup: Enter in the card box until the labels, the hint and the six record
//     tabs are filled (and once more until the window has repainted);
//   - a check-in: 健身登记 on the loaded member, confirmed, until "登记成功，欢迎光临！";
//   - an unattended swipe: Enter with the unattended switch on (lookup and check-in);
//   - the same for a member with 2 000 visits, and that member's visits tab alone;
//   - a repaint of the whole panel with nothing changed (what painting alone costs);
// each next to its floor, with the ratio. The floor is what the engine alone needs for the
// action: every statement the program ran for it, captured from the connection on a
// warm-up run of the same action on the same member (db/statementcapture.h), prepared,
// bound with the captured values and stepped to the end straight on the engine, every
// column read. The warm-up also brings the member's pages into the cache, so the program
// and the floor read the same warm pages; they take turns at going first.
//
//   bench_frontdesk [MEMBERS] [--plans] [--shot PNG]
//       MEMBERS also from TOLVA_BENCH_MEMBERS, default 100000; --shot saves the panel as
//       it shows the member with 2 000 visits at the end.
//
// The demo club of each size is generated once into <build>/bench-cache/frontdesk-v1-N
// (TOLVA_BENCH_CACHE names another folder) and reused; every run works on a copy of it,
// so the visits the check-ins record never reach the cache (the copy, work-PID, is removed
// at the end, or by the next run when this one died). --plans prints the query plan of
// every statement the actions ran; plans that scan a table or sort are always printed.
#include "core/clock.h"
#include "core/datetext.h"
#include "core/errors.h"
#include "core/paths.h"
#include "core/session.h"
#include "core/settings.h"
#include "db/connection.h"
#include "db/datamodule.h"
#include "db/engine.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/statementcapture.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "frontdesk/duereminders.h"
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
#include <numeric>
#include <optional>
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
};

QString msText(double v) { return QString::number(v, 'f', v < 10 ? 2 : 1); }

// Pads to a width in terminal columns: CJK characters take two.
QString padded(const QString& text, int width) {
    int used = 0;
    for (const QChar c : text) used += c.unicode() >= 0x2E80 ? 2 : 1;
    return text + QString(std::max(0, width - used), QLatin1Char(' '));
}

// ---------------------------------------------------------------------------------------
// The floor: captured statements replayed straight on the engine.

using Ran = std::vector<db::RanStatement>;

// What `action` runs on the connection, in order.
Ran captured(db::Connection& c, const std::function<void()>& action) {
    db::StatementLog log(c);
    action();
    return log.statements();
}

class Floor {
public:
    explicit Floor(db::Engine& e) : m_e(e) {}

    // Each statement prepared, bound with its captured values, stepped to the end with
    // every column of every row read, and finalized: what the program asked of the engine.
    void replay(const Ran& ran) {
        for (const db::RanStatement& r : ran) run(r);
    }

    const QSet<QByteArray>& seen() const { return m_seen; }

private:
    void run(const db::RanStatement& r) {
        try {
            const std::unique_ptr<db::EngineStatement> st = m_e.prepare(db::Translation{r.sql, {}});
            m_seen.insert(r.sql);
            for (size_t i = 0; i < r.values.size(); ++i) st->bind(static_cast<int>(i + 1), r.values[i]);
            while (st->step()) {
                const int n = st->columnCount();
                for (int c = 0; c < n; ++c) {
                    const QVariant v = st->value(c);
                    switch (v.typeId()) {
                    case QMetaType::LongLong: m_sink += static_cast<unsigned long long>(v.toLongLong()); break;
                    case QMetaType::Double: m_sink += static_cast<unsigned long long>(v.toDouble()); break;
                    case QMetaType::QString: m_sink += static_cast<unsigned long long>(v.toString().size()); break;
                    default: break;
                    }
                }
            }
        } catch (const core::Error& e) {
            throw core::Error(e.message() + QStringLiteral(": ") + QString::fromUtf8(r.sql));
        }
    }

    db::Engine& m_e;
    QSet<QByteArray> m_seen;
    unsigned long long m_sink = 0;
};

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
            if (name == QStringLiteral("编号")) continue; // the copy gets its own
            columns << QLatin1Char('[') + name + QLatin1Char(']');
            values << (name == QStringLiteral("会员卡号") ? QStringLiteral(":hykh") : columns.back());
        }
    }
    db::execute(c,
                QStringLiteral("insert into [会员信息] (%1) select %2 from [会员信息] where [编号]=(select min([编号]) "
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
        if (!panel.member() || panel.member()->card != card || panel.Label25->text() != card)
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
    db::Statement st(c, QStringLiteral("select [会员卡号] from [会员信息] where [会员卡号]<>:heavy order by [编号]"));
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
// the floor, and the statements the action ran.
struct Line {
    explicit Line(QString w) : what(std::move(w)) {}
    QString what;
    Figures handled;
    Figures painted;
    Figures floor;
    long long ran = 0; // statements, summed over the measured runs
    long long measured = 0;
};

void printLines(const QString& title, const std::vector<Line>& lines) {
    out() << '\n'
          << padded(title, 42)
          << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8\n")
                 .arg(QStringLiteral("runs"), 4)
                 .arg(QStringLiteral("median"), 8)
                 .arg(QStringLiteral("p90"), 7)
                 .arg(QStringLiteral("+paint"), 8)
                 .arg(QStringLiteral("p90"), 7)
                 .arg(QStringLiteral("floor"), 7)
                 .arg(QStringLiteral("ratio"), 6)
                 .arg(QStringLiteral("stmts"), 6);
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
                     .arg(l.measured ? QString::number(static_cast<double>(l.ran) / static_cast<double>(l.measured), 'f', 0)
                                     : QStringLiteral("-"),
                          6);
    }
}

bool sqlOnScratch(const QByteArray& sql) {
    const QString t = QString::fromUtf8(sql);
    return (t.contains(QStringLiteral("[临时会员登记]")) && !t.contains(QStringLiteral("[会员登记]"))) ||
           t.contains(QStringLiteral("[会员提醒]"));
}

// Query plans of the statements the actions ran: those that scan or sort a real table
// are shown.
void printPlans(db::Engine& e, const QSet<QByteArray>& sqls, bool all) {
    QList<QByteArray> sorted = sqls.values();
    std::sort(sorted.begin(), sorted.end());
    int checked = 0, flagged = 0;
    for (const QByteArray& sql : sorted) {
        std::unique_ptr<db::EngineStatement> st;
        try {
            st = e.prepare(db::Translation{"EXPLAIN QUERY PLAN " + sql, {}});
        } catch (const core::Error&) {
            continue;
        }
        QStringList plan;
        bool bad = false;
        while (st->step()) {
            const QString d = st->value(3).toString();
            plan << d;
            // The scratch tables hold one member's rows and 其它设置 one row.
            const bool small = d.contains(QStringLiteral("临时")) || d.contains(QStringLiteral("会员提醒")) ||
                               d.contains(QStringLiteral("其它设置"));
            const bool scan = d.startsWith(QStringLiteral("SCAN ")) && !d.contains(QStringLiteral("INDEX"));
            const bool sort = d.contains(QStringLiteral("TEMP B-TREE"));
            if ((scan && !small) || (sort && !sqlOnScratch(sql))) bad = true;
        }
        if (plan.isEmpty()) continue; // inserts of values, transaction statements
        ++checked;
        if (bad) ++flagged;
        if (bad || all)
            out() << (bad ? "  ! " : "    ") << QString::fromUtf8(sql) << "\n      " << plan.join(QStringLiteral(" | "))
                  << '\n';
    }
    out() << "plans: " << checked << " statements with a plan, " << flagged << " scanning or sorting a real table\n";
}

// Runs the program's part and the floor's part of one measurement, taking turns at going
// first so that neither always finds what the other has just left in the caches.
void inTurn(int i, const std::function<void()>& program, const std::function<void()>& bare) {
    if (i % 2) {
        program();
        bare();
    } else {
        bare();
        program();
    }
}

// One action as the measurement runs it: `run` is the action itself (its figures added
// to the line when one is given); `before` and `after` prepare and check, outside the
// timer and the capture.
struct Step {
    std::function<void()> before = [] {};
    std::function<void(Line*)> run;
    std::function<void()> after = [] {};
};

int run(int members, bool allPlans, const QString& shot) {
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

    Bench b{dm, panel, Floor(*dm.mainADOC.engine()), {}};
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

    // The step once with its statements captured (the warm-up), then timed against those
    // statements replayed bare. The timed run must prepare as many statements as the
    // captured one, or the floor would not be its floor.
    // The step once with its statements captured (the warm-up), then timed against those
    // statements replayed bare. The timed run must prepare as many statements as the
    // captured one, or the floor would not be its floor.
    auto measureOn = [&](db::Connection& c, Floor& floor, Line& l, int i, const Step& s) {
        s.before();
        const long long w0 = c.statementsRun();
        const Ran ran = captured(c, [&] { s.run(nullptr); });
        const long long warm = c.statementsRun() - w0;
        s.after();
        long long timed = 0;
        inTurn(
            i,
            [&] {
                s.before();
                const long long t0 = c.statementsRun();
                s.run(&l);
                timed = c.statementsRun() - t0;
                s.after();
            },
            [&] {
                Timer t;
                floor.replay(ran);
                l.floor.add(t.ms());
            });
        if (timed != warm)
            throw core::Error(QStringLiteral("%1: the timed run prepared %2 statements, the captured one %3")
                                  .arg(l.what)
                                  .arg(timed)
                                  .arg(warm));
        l.ran += static_cast<long long>(ran.size());
        ++l.measured;
    };
    auto measure = [&](Line& l, int i, const Step& s) { measureOn(dm.mainADOC, b.floor, l, i, s); };

    std::vector<Line> lines;

    // An Enter in the card box (with the unattended switch as it is set).
    auto lookupLine = [&](const QString& what, const QStringList& who, int runs, bool unattended) {
        Line l{what};
        for (int i = 0; i < runs; ++i) {
            const QString& card = who[i % who.size()];
            long long before = 0;
            Step s;
            s.before = [&] {
                before = unattended ? b.visitsOf(card) : 0;
                b.prompts.clear();
            };
            s.run = [&](Line* into) {
                double handled = 0;
                const double painted = b.swipe(card, &handled);
                if (!into) return;
                into->handled.add(handled);
                into->painted.add(painted);
            };
            s.after = [&] {
                b.requireLoaded(card);
                if (unattended && (!b.prompts.isEmpty() || b.visitsOf(card) != before + 1))
                    throw core::Error(QStringLiteral("unattended %1: %2").arg(card, b.prompts.join(QLatin1Char('/'))));
                if (i < 20) b.requireVisitsShown(card);
            };
            measure(l, i, s);
        }
        return l;
    };
    lines.push_back(lookupLine(QStringLiteral("card lookup: Enter → panel, hint, 6 tabs"), cards,
                               std::min<int>(lookups, static_cast<int>(cards.size())), false));

    // Where a lookup's time goes, step by step through the functions the panel calls;
    // the datasets' steps once more on a second data module that no grid shows.
    db::DataModule gridless;
    gridless.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    Floor gridlessFloor(*gridless.mainADOC.engine());
    std::vector<Line> steps{Line(QStringLiteral("lookupMember: member row and the rest")),
                            Line(QStringLiteral("panelTexts and the 19 labels")),
                            Line(QStringLiteral("openTabDatasets: six tab datasets")),
                            Line(QStringLiteral("dueReminders, rebuildReminders")),
                            Line(QStringLiteral("rebuildVisits")),
                            Line(QStringLiteral("layoutGrids")),
                            Line(QStringLiteral("repaint (not in the handler)")),
                            Line(QStringLiteral("openTabDatasets, no grid attached")),
                            Line(QStringLiteral("rebuildVisits, no grid attached"))};
    constexpr size_t kInHandler = 6; // the steps the Enter handler runs
    for (int i = 0; i < std::min(lookups, 100) && i < cards.size(); ++i) {
        const QString& card = cards[i];
        std::optional<members::Member> m;
        auto timed = [](Line* into, const std::function<void()>& body) {
            Timer t;
            body();
            if (into) into->handled.add(t.ms());
        };
        Step read;
        read.run = [&](Line* into) { timed(into, [&] { m = members::lookupMember(dm, card, today); }); };
        read.after = [&] {
            if (!m) throw core::Error(QStringLiteral("no member ") + card);
        };
        measure(steps[0], i, read);
        timed(&steps[1], [&] {
            const std::vector<QString> texts = frontdesk::panelTexts(*m, today);
            for (int n = 0; n < 19; ++n) panel.valueLabel(25 + n)->setText(texts[static_cast<size_t>(n)]);
            panel.Label43->setToolTip(texts[18]);
        });
        Step tabs;
        tabs.run = [&](Line* into) { timed(into, [&] { frontdesk::openTabDatasets(dm, card); }); };
        measure(steps[2], i, tabs);
        Step reminders;
        reminders.run = [&](Line* into) {
            timed(into, [&] {
                frontdesk::rebuildReminders(
                    dm, frontdesk::reminderRows(frontdesk::dueReminders(*m, today, frontdesk::ReminderPlace::Tab)));
            });
        };
        measure(steps[3], i, reminders);
        Step visits;
        visits.run = [&](Line* into) { timed(into, [&] { frontdesk::rebuildVisits(dm, card); }); };
        measure(steps[4], i, visits);
        timed(&steps[5], [&] { panel.layoutGrids(); });
        timed(&steps[6], [&] { QApplication::processEvents(); });

        Step bareTabs;
        bareTabs.run = [&](Line* into) { timed(into, [&] { frontdesk::openTabDatasets(gridless, card); }); };
        measureOn(gridless.mainADOC, gridlessFloor, steps[7], i, bareTabs);
        Step bareVisits;
        bareVisits.run = [&](Line* into) { timed(into, [&] { frontdesk::rebuildVisits(gridless, card); }); };
        measureOn(gridless.mainADOC, gridlessFloor, steps[8], i, bareVisits);
    }
    gridless.closeAll();
    gridless.mainADOC.close();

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

    // Members the rules admit now, already activated (a first visit is measured once
    // only; each member is checked in three times: captured, timed and replayed), with
    // visits left on a counted card.
    QStringList admitted;
    for (int i = lookups; i < cards.size() && admitted.size() < 2 * checkins; ++i) {
        const QString& card = cards[i];
        b.swipe(card);
        b.requireLoaded(card);
        const members::Member& m = *panel.member();
        const frontdesk::Admission a = frontdesk::admit(m, core::now());
        if (a.admitted() && m.activated() && (!a.counted || m.remaining >= 4)) admitted << card;
    }
    if (admitted.size() < 2) throw core::Error(QStringLiteral("too few members admitted"));

    // 健身登记 on the loaded member, confirmed.
    auto checkInLine = [&](const QString& what, const QStringList& who, int runs) {
        Line l{what};
        for (int i = 0; i < runs; ++i) {
            const QString& card = who[i % who.size()];
            b.swipe(card);
            b.requireLoaded(card);
            long long before = 0;
            Step s;
            s.before = [&] {
                before = b.visitsOf(card);
                b.prompts.clear();
            };
            s.run = [&](Line* into) {
                Timer t;
                panel.BitBtn5Click();
                if (into) into->handled.add(t.ms());
                QApplication::processEvents();
                if (into) into->painted.add(t.ms());
            };
            s.after = [&] {
                if (b.prompts != QStringList{QStringLiteral("登记成功，欢迎光临！")} || b.visitsOf(card) != before + 1)
                    throw core::Error(QStringLiteral("check-in of %1: %2").arg(card, b.prompts.join(QLatin1Char('/'))));
            };
            measure(l, i, s);
        }
        return l;
    };
    const QStringList manual = admitted.mid(0, admitted.size() / 2);
    const QStringList unattendedCards = admitted.mid(admitted.size() / 2);
    lines.push_back(checkInLine(QStringLiteral("check-in: 健身登记 → 登记成功"), manual,
                                std::min<int>(checkins, static_cast<int>(manual.size()))));

    // The unattended swipe: Enter looks the card up and checks the member in.
    panel.setUnattended(true);
    lines.push_back(lookupLine(QStringLiteral("unattended swipe: Enter → checked in"), unattendedCards,
                               std::min<int>(checkins, static_cast<int>(unattendedCards.size())), true));
    panel.setUnattended(false);

    // The member with 2 000 visits.
    lines.push_back(lookupLine(QStringLiteral("lookup, member with %1 visits").arg(kHeavyVisits),
                               QStringList{kHeavyCard}, heavyRuns, false));
    {
        Line v{QStringLiteral("visits tab alone, %1 visits").arg(kHeavyVisits)};
        for (int i = 0; i < heavyRuns; ++i) {
            Step s;
            s.run = [&](Line* into) {
                Timer t;
                frontdesk::rebuildVisits(dm, kHeavyCard);
                if (into) into->handled.add(t.ms());
                panel.layoutGrids();
                QApplication::processEvents();
                if (into) into->painted.add(t.ms());
            };
            measure(v, i, s);
        }
        lines.push_back(v);
    }
    lines.push_back(checkInLine(QStringLiteral("check-in, member with %1 visits").arg(kHeavyVisits),
                                QStringList{kHeavyCard}, heavyRuns));
    b.swipe(kHeavyCard);
    b.requireVisitsShown(kHeavyCard);
    if (!shot.isEmpty() && !panel.grab().save(shot)) throw core::Error(QStringLiteral("cannot write ") + shot);

    printLines(QStringLiteral("action"), lines);
    printLines(QStringLiteral("card lookup by step"), steps);
    double sum = 0;
    for (size_t k = 0; k < kInHandler; ++k) sum += steps[k].handled.median();
    out() << "the handler's steps together " << msText(sum) << " ms of the lookup's " << msText(lines.front().handled.median())
          << " ms: the rest is the Enter handler around them.\n";
    out() << "Times in ms. median, p90: the action's handler (Enter or the button) until it returns;\n"
             "+paint: until the window has repainted as well; floor: median of the statements the action ran\n"
             "(captured on a warm-up run of it), replayed bare on the engine; ratio = median / floor;\n"
             "stmts = statements run per action.\n\n";
    printPlans(*dm.mainADOC.engine(), b.floor.seen(), allPlans);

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
    QString shot;
    if (qEnvironmentVariableIsSet("TOLVA_BENCH_MEMBERS")) members = qEnvironmentVariableIntValue("TOLVA_BENCH_MEMBERS");
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        bool ok = false;
        const int n = a.toInt(&ok);
        if (a == QStringLiteral("--plans")) {
            plans = true;
        } else if (a == QStringLiteral("--shot") && i + 1 < argc) {
            shot = QString::fromLocal8Bit(argv[++i]);
        } else if (ok && n > 0) {
            members = n;
        } else {
            QTextStream(stderr) << "usage: bench_frontdesk [MEMBERS] [--plans] [--shot PNG]\n";
            return 2;
        }
    }
    if (members < 100) {
        QTextStream(stderr) << "MEMBERS must be at least 100\n";
        return 2;
    }
    try {
        return run(members, plans, shot);
    } catch (const core::Error& e) {
        QTextStream(stderr) << e.message() << '\n';
        return 1;
    }
}
