#include "frontdesk/recordtabs.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/checkin.h"
#include "settings/cardtypes.h"

namespace frontdesk {
namespace {

const QString kEmptyVisits = QStringLiteral("delete from [临时会员登记]");
// One statement instead of a row loop: the visits in the card's index order (oldest
// first) are inserted into the emptied scratch table, whose row numbers then count them.
const QString kCopyVisits = QStringLiteral(
    "insert into [临时会员登记] ([登记时间],[操作员],[编号]) select [登记时间],[操作员],[编号] from [会员登记] "
    "where [会员卡号]=:hykh order by [登记时间]");
const QString kNumberVisits = QStringLiteral(
    "update [临时会员登记] set [序号]=rowid-(select min(rowid) from [临时会员登记])+1");

const QString kEmptyReminders = QStringLiteral("delete from [会员提醒]");
const QString kAddReminder =
    QStringLiteral("insert into [会员提醒] ([提醒类型],[提醒时间],[提醒内容]) values(:txlx,:txsj,:txnr)");
const QString kMember =
    QStringLiteral("select [会员生日],[到期日期],[会员状态] from [会员信息] where [会员卡号]=:hykh");
const QString kEvents =
    QStringLiteral("select [提醒类型],[提醒时间],[提醒内容] from [事件提醒] where [会员卡号]=:hykh order by [提醒类型]");

const QString kCounters = QStringLiteral("select [刷卡次数],[有效次数] from [会员信息] where [会员卡号]=:hykh");
const QString kRestore =
    QStringLiteral("update [会员信息] set [刷卡次数]=:skcs,[有效次数]=:yxcs where [会员卡号]=:hykh");
const QString kDeleteVisit = QStringLiteral("delete from [会员登记] where [编号]=:bh");

void addReminder(db::DataModule& dm, const QString& kind, const QString& when, const QString& text) {
    dm.run(kAddReminder, {{QStringLiteral("txlx"), kind}, {QStringLiteral("txsj"), when}, {QStringLiteral("txnr"), text}});
}

QString eventKindName(int type) {
    switch (type) {
    case 0: return QStringLiteral("一次性提醒");
    case 1: return QStringLiteral("每天提醒");
    case 2: return QStringLiteral("每月提醒");
    case 3: return QStringLiteral("每年提醒");
    default: return {};
    }
}

} // namespace

void openTabDatasets(db::DataModule& dm, const QString& card) {
    const QVariantMap p{{QStringLiteral("hykh"), card}};
    for (db::Dataset* ds :
         {&dm.ADOQ_hyxf, &dm.ADOQ_hyczjl, &dm.ADOQ_dhsp, &dm.ADOQ_sjhzjl, &dm.ADOQ_xfsjjl, &dm.ADOQ_hyqjhykh})
        dm.reopen(*ds, p);
}

void rebuildVisits(db::DataModule& dm, const QString& card) {
    dm.ADODS_tmphydj.close();
    dm.run(kEmptyVisits);
    dm.run(kCopyVisits, {{QStringLiteral("hykh"), card}});
    dm.run(kNumberVisits);
    dm.ADODS_tmphydj.open();
}

void rebuildReminders(db::DataModule& dm, const QString& card, const ReminderDays& days, const QDate& today) {
    dm.ADODS_hytx.close();
    dm.run(kEmptyReminders);
    db::Statement member(dm.mainADOC, kMember);
    member.bind(QStringLiteral("hykh"), card);
    if (member.next()) {
        const QString birthday = member.value(0).toString();
        if (birthdayDue(birthday, today, days.birthday))
            addReminder(dm, QStringLiteral("生日提醒"), birthday, QStringLiteral("会员生日提醒"));
        const QDate expires = core::parseDate(member.value(1).toString());
        if (expires.isValid() && member.value(2).toString() == QStringLiteral("可用") &&
            today.daysTo(expires) <= days.member)
            addReminder(dm, QStringLiteral("会员到期提醒"), core::dateText(expires), QStringLiteral("会员到期提醒"));

        const QDate lockerEnd = rentedLockerEnd(dm, card);
        if (lockerEnd.isValid() && today.daysTo(lockerEnd) <= days.locker)
            addReminder(dm, QStringLiteral("衣柜到期提醒"), core::dateText(lockerEnd), QStringLiteral("衣柜到期提醒"));

        db::Statement events(dm.mainADOC, kEvents);
        events.bind(QStringLiteral("hykh"), card);
        while (events.next()) {
            const int type = events.value(0).toInt();
            const QString when = events.value(1).toString();
            if (eventDueToday(type, when, today))
                addReminder(dm, eventKindName(type), when, events.value(2).toString());
        }
    }
    dm.ADODS_hytx.open();
}

void refreshTabs(db::DataModule& dm, const QString& card, const ReminderDays& days, const QDate& today) {
    openTabDatasets(dm, card);
    rebuildReminders(dm, card, days, today);
    rebuildVisits(dm, card);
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
    {
        db::Statement st(dm.mainADOC, kCounters);
        st.bind(QStringLiteral("hykh"), card);
        if (st.next()) {
            r.visits = st.value(0).toLongLong();
            r.remaining = st.value(1).toLongLong();
        }
    }
    r.visits -= 1;
    if (r.counted) r.remaining += 1;
    dm.run(kRestore, {{QStringLiteral("skcs"), r.visits}, {QStringLiteral("yxcs"), r.remaining},
                      {QStringLiteral("hykh"), card}});
    dm.run(kDeleteVisit, {{QStringLiteral("bh"), visitId}});
    rebuildVisits(dm, card);
    tx.commit();
    return r;
}

} // namespace frontdesk
