#include "frontdesk/checkin.h"

#include "core/datetext.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/recordtabs.h"
#include "settings/cardtypes.h"

namespace frontdesk {
namespace {

const QString kMember =
    QStringLiteral("select [会员生日],[到期日期] from [会员信息] where [会员卡号]=:hykh");
const QString kLocker =
    QStringLiteral("select [截止日期] from [衣柜出租] where [会员卡号]=:hykh and [出租状态]='租用'");
const QString kEvents =
    QStringLiteral("select [提醒类型],[提醒时间],[提醒内容] from [事件提醒] where [会员卡号]=:hykh");
const QString kOpen = QStringLiteral("update [会员信息] set [开卡日期]=:kkrq where [会员卡号]=:hykh");
const QString kExpiry = QStringLiteral("update [会员信息] set [到期日期]=:dqrq where [会员卡号]=:hykh");
const QString kVisit = QStringLiteral(
    "insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],[操作员]) values(:hykh,:hyxm,:hylx,:djsj,:czy)");
const QString kVisits = QStringLiteral("update [会员信息] set [刷卡次数]=:skcs where [会员卡号]=:hykh");
const QString kRemaining = QStringLiteral("update [会员信息] set [有效次数]=:yxcs where [会员卡号]=:hykh");

const QString kCrLf = QStringLiteral("\r\n");

bool inSlot(const settings::CardType& t, const QDateTime& now) {
    if (!t.hasSlot) return true;
    if (t.slotKind == settings::kDailySlot) {
        // Compared as "hh:nn" texts, both ends included.
        const QString hm = now.time().toString(QStringLiteral("HH:mm"));
        return t.time1 <= hm && hm <= t.time2;
    }
    if (t.slotKind == settings::kWeekdaySlot) {
        const int day = now.date().dayOfWeek(); // Monday 1 … Sunday 7
        if (day > t.time3.size()) return false;
        const QChar c = t.time3.at(day - 1);
        return c.isDigit() && c != QLatin1Char('0');
    }
    return true;
}

} // namespace

Admission admit(db::DataModule& dm, const PanelMember& m, const QDateTime& now) {
    Admission a;
    const QDate today = now.date();
    const std::optional<settings::CardType> type = settings::findCardType(dm, m.type);
    if (type) {
        a.counted = type->counted();
        a.validDays = type->days;
    }
    if (m.status == QStringLiteral("禁用")) {
        a.refusal = QStringLiteral("该会员的状态为不可用，不能登记！");
        return a;
    }
    const QDate expires = core::parseDate(m.expires);
    if (!m.expires.isEmpty() && !(expires.isValid() && today < expires)) {
        a.refusal = QStringLiteral("该会员已经到期，请续费！");
        return a;
    }
    if (leaveToday(dm, m.card, today)) {
        a.refusal = QStringLiteral("该会员今天请假，不能登记！");
        return a;
    }
    if (a.counted && m.remaining < 1) {
        a.refusal = QStringLiteral("该会员计次卡已经到期，不能登记！");
        return a;
    }
    if (type && !inSlot(*type, now)) {
        a.refusal = QStringLiteral("该会员卡不在有效时段内，不能登记！");
        return a;
    }
    return a;
}

bool eventDueToday(int type, const QString& when, const QDate& today) {
    switch (type) {
    case 0: {
        const QString day = core::dateText(today);
        return day + QStringLiteral(" 00:00:00") <= when && when <= day + QStringLiteral(" 23:59:59");
    }
    case 1: return true;
    case 2: {
        bool ok = false;
        const int d = when.left(2).toInt(&ok);
        return ok && d == today.day();
    }
    case 3: return QDate::fromString(QString::number(today.year()) + QLatin1Char('-') + when.left(5),
                                     QStringLiteral("yyyy-MM-dd")) == today;
    default: return false;
    }
}

bool birthdayDue(const QString& birthday, const QDate& today, int leadDays) {
    if (birthday.isEmpty() || birthday == QStringLiteral("00-00")) return false;
    const QDate d =
        QDate::fromString(QString::number(today.year()) + QLatin1Char('-') + birthday, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() && today.daysTo(d) <= leadDays && today <= d;
}

QDate rentedLockerEnd(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kLocker);
    st.bind(QStringLiteral("hykh"), card);
    return st.next() ? core::parseDate(st.value(0).toString()) : QDate();
}

QString reminderText(db::DataModule& dm, const QString& card, const QDate& today) {
    const ReminderDays days = readReminderDays(dm);
    QString r;
    QString birthday;
    QDate expires;
    {
        db::Statement st(dm.mainADOC, kMember);
        st.bind(QStringLiteral("hykh"), card);
        if (st.next()) {
            birthday = st.value(0).toString();
            expires = core::parseDate(st.value(1).toString());
        }
    }
    if (birthdayDue(birthday, today, days.birthday))
        r += (birthday == today.toString(QStringLiteral("MM-dd"))
                  ? QStringLiteral("该会员今天过生日。")
                  : QStringLiteral("该会员的生日 ") + birthday + QStringLiteral(" 快到了。")) +
             kCrLf;
    if (expires.isValid() && today.daysTo(expires) <= days.member && expires > today)
        r += QStringLiteral("该会员还有%1天到期，请及时续费！").arg(today.daysTo(expires)) + kCrLf;
    const QDate lockerEnd = rentedLockerEnd(dm, card);
    if (lockerEnd.isValid() && today.daysTo(lockerEnd) <= days.locker)
        r += (lockerEnd > today ? QStringLiteral("该会员的衣柜还有%1天到期，请及时续费！").arg(today.daysTo(lockerEnd))
                                : QStringLiteral("该会员的衣柜已经到期，请续费！")) +
             kCrLf;
    db::Statement events(dm.mainADOC, kEvents);
    events.bind(QStringLiteral("hykh"), card);
    while (events.next()) {
        const QString when = events.value(1).toString();
        if (eventDueToday(events.value(0).toInt(), when, today))
            r += QStringLiteral("该会员 ") + when + QLatin1Char(' ') + events.value(2).toString() +
                 QStringLiteral("！") + kCrLf;
    }
    return r;
}

QString memoText(const QString& reminders, const Admission& a, const PanelMember& m) {
    QString r = reminders;
    if (!a.admitted())
        r += kCrLf + a.refusal;
    else if (m.opened.isEmpty())
        r += kCrLf + QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。");
    if (r.isEmpty()) return kCrLf.repeated(5) + QStringLiteral("无提醒内容");
    return kCrLf + r;
}

VisitResult recordVisit(db::DataModule& dm, const PanelMember& m, const Admission& a, const QString& operatorName,
                        const QDateTime& now) {
    VisitResult v;
    v.opened = m.opened;
    v.expires = m.expires;
    const QDate today = now.date();
    const QVariant card = m.card;
    db::Transaction tx(dm.mainADOC);
    if (m.opened.isEmpty()) {
        // First use: the card is opened today and runs for the type's valid days.
        dm.run(kOpen, {{QStringLiteral("kkrq"), today}, {QStringLiteral("hykh"), card}});
        v.opened = core::dateText(today);
        if (a.validDays != 0) {
            const QDate expires = today.addDays(a.validDays);
            dm.run(kExpiry, {{QStringLiteral("dqrq"), expires}, {QStringLiteral("hykh"), card}});
            v.expires = core::dateText(expires);
        }
    }
    dm.run(kVisit, {{QStringLiteral("hykh"), card},
                    {QStringLiteral("hyxm"), m.name},
                    {QStringLiteral("hylx"), m.type},
                    {QStringLiteral("djsj"), core::dateTimeText(now)},
                    {QStringLiteral("czy"), operatorName}});
    v.visits = m.visits + 1;
    dm.run(kVisits, {{QStringLiteral("skcs"), v.visits}, {QStringLiteral("hykh"), card}});
    v.remaining = m.remaining;
    if (a.counted) {
        v.remaining = m.remaining - 1;
        dm.run(kRemaining, {{QStringLiteral("yxcs"), v.remaining}, {QStringLiteral("hykh"), card}});
    }
    rebuildVisits(dm, m.card);
    tx.commit();
    return v;
}

} // namespace frontdesk
