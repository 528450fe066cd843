// A member's checkout on a large club. Times, median of 21 runs each:
//   - through the real consumption window (ThyxfForm): five goods picked into the basket
//     (search, picker, quantity, 确定), then 收费确定 by stored value, from the first key to
//     the committed sale; the receipt's preview that follows is timed alone and taken off;
//   - the floor: the same statements bare, five basket inserts and the checkout's writes in
//     one transaction, without window, datasets or rules;
// with the ratio. The two alternate run by run, so that both meet the same disk.
//
//   bench_sales [MEMBERS]     (MEMBERS also from TOLVA_BENCH_MEMBERS; default 100000)
//
// The demo club is generated once into <build>/bench-cache/sales-v1-N and reused; every run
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
#include "frontdesk/cardlookup.h"
#include "reports/layouts.h"
#include "reports/tvornpreview.h"
#include "sales/checkout.h"
#include "sales/thyxfform.h"
#include "sales/tlhjzform.h"
#include "sales/tsrmmform.h"
#include "sales/txgxfform.h"
#include "sales/txjjzform.h"
#include "tools/demo.h"
#include "ui/modal.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTextStream>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace {

using bench::median;
using bench::out;
using Clock = std::chrono::steady_clock;

// Steady clock, so a change of the system time during a run cannot bend a duration; the result
// keeps fractions of a millisecond.
double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The checkout's statements, bare: what the window's work comes down to.
void floorCheckout(db::DataModule& dm, const QString& card, const QStringList& codes, const QDateTime& now) {
    db::Connection& c = dm.mainADOC;
    // One transaction spans everything down to the commit, so the floor pays for a single commit
    // and not one per statement.
    db::Transaction tx(c);
    // Emptied at the start and not at the end: the inserts meet an empty basket whatever came
    // before, and the new rows stay in the table after the commit.
    db::execute(c, QStringLiteral("delete from [临时会员消费]"));
    int n = 0;
    for (const QString& code : codes) {
        // Each code must exist in 商品信息, as the codes chosen in run() do, because the row is read
        // without a test. g stays on that row while the insert below takes its three values.
        db::Statement g(c, QStringLiteral("select [商品名称],[单位],[预售单价] from [商品信息] where [商品编号]=:spbh"));
        g.bind(QStringLiteral("spbh"), code);
        g.next();
        // :dj fills both the unit price and the total, which are equal at quantity 1 and rate 1: a
        // price of 12 gives 12 x 1 x 1 = 12. The serial number counts from 1.
        db::execute(c,
                    QStringLiteral("insert into [临时会员消费] ([序号],[商品编号],[商品名称],[单位],[单价],[数量],[折扣率],"
                                   "[总金额]) values(:xh,:spbh,:spmc,:dw,:dj,1,1,:dj)"),
                    {{QStringLiteral("xh"), ++n}, {QStringLiteral("spbh"), code}, {QStringLiteral("spmc"), g.value(0)},
                     {QStringLiteral("dw"), g.value(1)}, {QStringLiteral("dj"), g.value(2)}});
    }
    const QVariantMap who{{QStringLiteral("hykh"), card}};
    // The values read here are not used; the read is made for its cost alone.
    db::Statement m(c, QStringLiteral("select [会员姓名],[卡内余额],[消费总额],[会员积分] from [会员信息] where [会员卡号]=:hykh"));
    m.bind(QStringLiteral("hykh"), card);
    m.next();
    // A fixed 1 stands for the amount, here and in the writes below. The sum does not change which
    // rows are written, so the real total is not worked out.
    db::execute(c, QStringLiteral("update [会员信息] set [卡内余额]=[卡内余额]-1 where [会员卡号]=:hykh"), who);
    db::execute(c, QStringLiteral("insert into [金额记录] ([会员卡号],[会员姓名],[储值卡],[现金],[信用卡],[日期],[操作员]) "
                                  "values(:hykh,'x',1,0,0,:rq,'x')"),
                {{QStringLiteral("hykh"), card}, {QStringLiteral("rq"), now}});
    // 会员积分 is set to itself: the column takes part in the update but the points stay as they were.
    db::execute(c, QStringLiteral("update [会员信息] set [消费总额]=[消费总额]+1,[会员积分]=[会员积分] where [会员卡号]=:hykh"),
                who);
    for (const QString& code : codes) {
        const QVariantMap p{{QStringLiteral("spbh"), code}};
        // The answer is dropped, and stock is reduced below in either case; the codes passed in
        // are all goods with this flag set.
        db::scalar(c, QStringLiteral("select [是否计库存] from [商品信息] where [商品编号]=:spbh"), p);
        db::execute(c, QStringLiteral("update [商品信息] set [数量]=[数量]-1,[销售总数]=[销售总数]+1 where [商品编号]=:spbh"),
                    p);
        // Goods going out are entered with a negative quantity and total, here -1 and -1.
        db::execute(c, QStringLiteral("insert into [商品进退单] ([日期],[状态说明],[商品编号],[商品名称],[单位],[单价],[数量],"
                                      "[折扣率],[总金额],[操作员]) values(:rq,'商品销售',:spbh,'x','x',1,-1,1,-1,'x')"),
                    {{QStringLiteral("spbh"), code}, {QStringLiteral("rq"), now.date()}});
        // These rows carry the payment text that the closing "sales written" count looks for, so
        // the floor adds to that count too: 5 rows x 21 runs = 105.
        db::execute(c, QStringLiteral("insert into [会员消费] ([消费日期],[会员卡号],[会员姓名],[商品编号],[商品名称],[单位],"
                                      "[单价],[数量],[折扣率],[总金额],[操作员],[付款方式],[备注]) values(:rq,:hykh,'x',"
                                      ":spbh,'x','x',1,1,1,1,'x','储值卡结帐','')"),
                    {{QStringLiteral("spbh"), code}, {QStringLiteral("hykh"), card}, {QStringLiteral("rq"), now}});
    }
    db::execute(c, QStringLiteral("insert into [操作日志] ([时间],[操作员],[功能],[会员卡号],[摘要],[金额],[小票]) "
                                  "values(:rq,'x','增加消费',:hykh,'x',1,'x')"),
                {{QStringLiteral("hykh"), card}, {QStringLiteral("rq"), now}});
    tx.commit();
}

int run(int members) {
    const QString cached = bench::cachedClub(QStringLiteral("sales-v1"), members);
    // Declared before dm and the windows, so it is destroyed after them, when they no longer use
    // the copy's file.
    const bench::WorkCopy work(cached);
    const QString& file = work.file();
    core::session().operatorName = QString::fromUtf8(db::schema::kSuperUser);

    db::DataModule dm;
    dm.mainADOC.open(file, QString::fromLatin1(core::kDefaultDatabasePassword));
    auto n = [&](const char* sql) { return db::scalar(dm.mainADOC, QString::fromUtf8(sql)).toLongLong(); };
    out() << "club: " << n("select count(*) from [会员信息]") << " members, " << n("select count(*) from [会员消费]")
          << " goods sold (lines), " << n("select count(*) from [商品信息]") << " goods\n";

    // A member without a password, with money enough for every run; five stock goods.
    const QString card = db::scalar(dm.mainADOC, QStringLiteral("select [会员卡号] from [会员信息] where "
                                                                 "coalesce([会员密码],'')='' order by [会员卡号] limit 1 "
                                                                 "offset :o"),
                                    {{QStringLiteral("o"), members / 2}})
                             .toString();
    // Set once, before the buyer is read below, so the balance in that record is already the large
    // one.
    dm.run(QStringLiteral("update [会员信息] set [卡内余额]=10000000 where [会员卡号]=:hykh"), {{QStringLiteral("hykh"), card}});
    QStringList codes;
    {
        // The fixed order gives the same five goods on every start with the same club, which keeps
        // results comparable.
        db::Statement st(dm.mainADOC, QStringLiteral("select [商品编号] from [商品信息] where [是否计库存]<>0 order by "
                                                     "[商品编号] limit 5"));
        while (st.next()) codes << st.value(0).toString();
    }
    if (codes.size() < 5) throw core::Error(QStringLiteral("the demo club has fewer than five stock goods"));

    TsrmmForm password;
    TxgxfForm line(dm);
    TxjjzForm cash;
    TlhjzForm mixed;
    // Declared after the four dialogs whose addresses it receives, so it is destroyed before them.
    ThyxfForm sale(dm);
    sale.setDialogs(&password, &line, &cash, &mixed);
    // Nobody is there to answer: every prompt gets yes at once, and those that are not questions
    // are printed so that an unexpected message shows in the output.
    ui::setPromptHandler([](const ui::Prompt& p) {
        if (!p.question) out() << "box: " << p.text << '\n';
        return true;
    });
    Clock::time_point start;
    // Only the preview is answered with 0 without being run; any other dialog really runs its
    // event loop.
    ui::setModalHandler([&](QDialog& d) { return d.objectName() == QStringLiteral("TVornPreview") ? 0 : d.exec(); });

    // An odd number, so the sorted times have a true middle one, the 11th.
    const int runs = 21;
    std::vector<double> window, picking, bare;
    const std::optional<members::Member> member = members::lookupMember(dm, card, core::today());
    const std::optional<sales::SaleMember> buyer = sales::readSaleMember(dm, card);
    // Ends the run before any timing if either lookup fails, and makes *buyer valid in the loop.
    if (!member || !buyer) throw core::Error(QStringLiteral("no member ") + card);
    for (int i = 0; i < runs; ++i) {
        // Outside the timed part, which begins at the first key.
        sale.prepare(*buyer);
        start = Clock::now();
        for (const QString& code : codes) {
            sale.Edit1->setText(code);
            sale.BitBtn1Click();
            db::Dataset& goods = dm.ADODS_xssp;
            // Moves to the row with exactly this code instead of relying on the search to put it
            // first; the loop also ends if the list runs out.
            for (goods.first(); !goods.eof() && goods.text(QStringLiteral("商品编号")) != code;) goods.next();
            sale.Edit3->setText(QStringLiteral("1"));
            sale.BitBtn6Click();
        }
        // Both times count from the same start, so picking is contained in the window's time: 30
        // ms here and 50 ms below means 20 ms for the checkout with its preview.
        picking.push_back(msSince(start));
        sale.BitBtn4Click();
        window.push_back(msSince(start));
        // The floor right after, so that both meet the same disk.
        const Clock::time_point s = Clock::now();
        floorCheckout(dm, card, codes, core::now());
        bare.push_back(msSince(s));
    }
    // The preview that 收费确定 opens after the commit, alone: taken off the window's time.
    std::vector<double> previewing;
    {
        // Built once, outside the timing, from the basket as the last run left it.
        const sales::CheckoutDone done{sales::Direction::Sale, sales::basketLines(dm), {}, {}, 0, {}, 0, {}, card, {}};
        for (int i = 0; i < runs; ++i) {
            const Clock::time_point s = Clock::now();
            // Composing the receipt is timed together with showing it. The modal handler is still
            // set, so the preview does not wait for a user.
            const sales::Receipt slip = sales::receiptFor(dm, done, core::session().operatorName, core::now());
            reports::preview(reports::layouts::TjzdreportForm(slip.lineCount), slip.rows.get(), slip.labels);
            previewing.push_back(msSince(s));
        }
    }
    const double whole = median(window), v = median(previewing), p = median(picking), f = median(bare);
    // The two medians come from separate loops, so their difference could reach zero or less; the
    // lower bound keeps the ratio positive. With whole 60, v 20 and f 10, w is 40 and the ratio
    // 4.00x.
    const double w = std::max(0.001, whole - v);
    out() << "5-line checkout by stored value, " << runs << " runs (medians):\n"
          << "  through ThyxfForm, first key to preview closed  " << QString::number(whole, 'f', 2) << " ms\n"
          << "    less the receipt's preview alone              " << QString::number(v, 'f', 2) << " ms\n"
          << "  first key to committed rows                     " << QString::number(w, 'f', 2) << " ms\n"
          << "    of it picking the five lines                  " << QString::number(p, 'f', 2) << " ms\n"
          << "  the bare statements (floor)                     " << QString::number(f, 'f', 2) << " ms\n"
          << "  ratio                                           " << QString::number(w / f, 'f', 2) << "x\n"
          << "  sales written: " << n("select count(*) from [会员消费] where [付款方式]='储值卡结帐'") << '\n';
    // The handlers are stored outside this function, and the modal one was made with references to
    // its locals, so both are cleared before it returns.
    ui::setModalHandler({});
    ui::setPromptHandler({});
    // Datasets are closed first, while the connection they read through is still open.
    dm.closeAll();
    dm.mainADOC.close();
    return 0;
}

} // namespace

int main(int argc, char** argv) { return bench::windowsMain(argc, argv, run); }
