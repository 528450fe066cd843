#include "frontdesk/recordtabs.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/duereminders.h"
#include "ops/actionlog.h"
#include "settings/cardtypes.h"

#include <QSignalBlocker>
#include <functional>

namespace frontdesk {
namespace {

const QString kEmptyVisits = QStringLiteral("delete from [临时会员登记]");
// The member's visits in the card's index order, oldest first, each copied with its place.
const QString kVisits = QStringLiteral(
    "select [登记时间],[操作员],[编号] from [会员登记] where [会员卡号]=:hykh order by [登记时间]");
const QString kCopyVisit = QStringLiteral(
    "insert into [临时会员登记] ([序号],[登记时间],[操作员],[编号]) values(:xh,:djsj,:czy,:bh)");

const QString kEmptyReminders = QStringLiteral("delete from [会员提醒]");
const QString kAddReminder =
    QStringLiteral("insert into [会员提醒] ([提醒类型],[提醒时间],[提醒内容]) values(:txlx,:txsj,:txnr)");
const QString kCounters = QStringLiteral("select [刷卡次数],[有效次数] from [会员信息] where [会员卡号]=:hykh");
// A visit taken back: one check-in fewer, and the visit given back to a count-limited card.
const QString kGiveBack = QStringLiteral(
    "update [会员信息] set [刷卡次数]=coalesce([刷卡次数],0)-1,[有效次数]=coalesce([有效次数],0)+:yxcs "
    "where [会员卡号]=:hykh");
const QString kDeleteVisit = QStringLiteral("delete from [会员登记] where [编号]=:bh");
const QString kVisitTime = QStringLiteral("select [登记时间] from [会员登记] where [编号]=:bh");

// A tab's dataset refilled with one reset of its grid instead of two: closed without a
// word, so that the grid keeps its columns until the new rows are in (an empty reset
// then a full one cost the grid its header twice: most of a lookup's time). When the
// refill fails the grid hears of the closed dataset, as before.
void refill(db::Dataset& ds, const std::function<void()>& between) {
    {
        const QSignalBlocker quiet(&ds);
        ds.close();
    }
    try {
        between();
        ds.open();
    } catch (...) {
        Q_EMIT ds.reset();
        throw;
    }
}

} // namespace

void openTabDatasets(db::DataModule& dm, const QString& card) {
    const QVariantMap p{{QStringLiteral("hykh"), card}};
    for (db::Dataset* ds :
         {&dm.ADOQ_hyxf, &dm.ADOQ_hyczjl, &dm.ADOQ_dhsp, &dm.ADOQ_sjhzjl, &dm.ADOQ_xfsjjl, &dm.ADOQ_hyqjhykh})
        refill(*ds, [&] {
            for (auto it = p.cbegin(); it != p.cend(); ++it) ds->setParam(it.key(), it.value());
        });
}

void rebuildVisits(db::DataModule& dm, const QString& card) {
    refill(dm.ADODS_tmphydj, [&] {
        dm.run(kEmptyVisits);
        // Numbered as they come: no engine numbers the rows of an insert from a select
        // the same way, and a count per row would read the member's visits once per visit.
        db::Statement visits(dm.mainADOC, kVisits);
        visits.bind(QStringLiteral("hykh"), card);
        db::Statement copy(dm.mainADOC, kCopyVisit);
        for (long long number = 1; visits.next(); ++number) {
            copy.reset();
            copy.bind(QStringLiteral("xh"), number)
                .bind(QStringLiteral("djsj"), visits.value(0))
                .bind(QStringLiteral("czy"), visits.value(1))
                .bind(QStringLiteral("bh"), visits.value(2));
            copy.exec();
        }
    });
}

void rebuildReminders(db::DataModule& dm, const std::vector<ReminderRow>& rows) {
    refill(dm.ADODS_hytx, [&] {
        dm.run(kEmptyReminders);
        for (const ReminderRow& r : rows)
            dm.run(kAddReminder, {{QStringLiteral("txlx"), r.kind},
                                  {QStringLiteral("txsj"), r.when},
                                  {QStringLiteral("txnr"), r.content}});
    });
}

void refreshTabs(db::DataModule& dm, const members::Member& m, const QDate& today, Visits visits) {
    openTabDatasets(dm, m.card);
    rebuildReminders(dm, reminderRows(dueReminders(m, today, ReminderPlace::Tab)));
    if (visits == Visits::Rebuild) rebuildVisits(dm, m.card);
}

void emptyTabs(db::DataModule& dm) {
    openTabDatasets(dm, kNoCard);
    dm.ADODS_hytx.close();
    dm.run(kEmptyReminders);
    dm.ADODS_hytx.open();
    dm.ADODS_tmphydj.close();
    dm.run(kEmptyVisits);
    dm.ADODS_tmphydj.open();
}

VisitTakenBack takeBackVisit(db::DataModule& dm, const QString& card, const QString& type, long long visitId) {
    VisitTakenBack r;
    const std::optional<settings::CardType> t = settings::findCardType(dm, type);
    r.counted = t && t->counted();
    db::Transaction tx(dm.mainADOC);
    dm.run(kGiveBack, {{QStringLiteral("yxcs"), r.counted ? 1 : 0}, {QStringLiteral("hykh"), card}});
    {
        db::Statement st(dm.mainADOC, kCounters);
        st.bind(QStringLiteral("hykh"), card);
        if (st.next()) {
            r.visits = st.value(0).toLongLong();
            r.remaining = st.value(1).toLongLong();
        }
    }
    const QString when = db::scalar(dm.mainADOC, kVisitTime, {{QStringLiteral("bh"), visitId}}).toString();
    dm.run(kDeleteVisit, {{QStringLiteral("bh"), visitId}});
    ops::logAction(dm, {QStringLiteral("删除登记"), card, QStringLiteral("删除登记 ") + when, {}, {}, {}, {}});
    rebuildVisits(dm, card);
    tx.commit();
    return r;
}

} // namespace frontdesk
