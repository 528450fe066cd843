/*
 * Decides whether a member may check in, words the reminder for the desk, and records the visit.
 * admit judges only the member and time it is given and writes nothing; its Admission then steers
 * memoText and recordVisit. recordVisit does not look at the refusal, so callers must test
 * admitted() first. It does test the count again on the stored row, and its writes are committed
 * together at the end.
 */
#include "frontdesk/checkin.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "frontdesk/cardlookup.h"
#include "frontdesk/recordtabs.h"
#include "members/leave.h"
#include "ops/actionlog.h"

namespace frontdesk {
namespace {

// recordVisit reads these columns by position, 0 to 3, so their order must stay.
const QString kCounters =
    QStringLiteral("select [刷卡次数],[有效次数],[开卡日期],[到期日期] from [会员信息] where [会员卡号]=:hykh");
const QString kOpen = QStringLiteral("update [会员信息] set [开卡日期]=:kkrq where [会员卡号]=:hykh");
const QString kExpiry = QStringLiteral("update [会员信息] set [到期日期]=:dqrq where [会员卡号]=:hykh");
const QString kVisit = QStringLiteral(
    "insert into [会员登记] ([会员卡号],[会员姓名],[会员类型],[登记时间],[操作员]) values(:hykh,:hyxm,:hylx,:djsj,:czy)");
// The counters move by one on the row as it stands; a visit of a count-limited card is
// taken only while one is left.
const QString kCountVisit =
    QStringLiteral("update [会员信息] set [刷卡次数]=coalesce([刷卡次数],0)+1 where [会员卡号]=:hykh");
// A null count fails the >=1 test too, so such a row is left alone and the update reports no
// change.
const QString kUseVisit = QStringLiteral(
    "update [会员信息] set [有效次数]=coalesce([有效次数],0)-1 where [会员卡号]=:hykh and [有效次数]>=1");

const QString kCrLf = QStringLiteral("\r\n");

bool inSlot(const settings::CardType& t, const QDateTime& now) {
    if (!t.hasSlot) return true;
    if (t.slotKind == settings::kDailySlot) {
        // Compared as "hh:nn" texts, both ends included.
        const QString hm = now.time().toString(QStringLiteral("HH:mm"));
        // Zero-padded texts sort like times: 09:05 lies within 08:00 to 12:00. Seconds are
        // dropped, so 12:00:59 is still inside.
        return t.time1 <= hm && hm <= t.time2;
    }
    if (t.slotKind == settings::kWeekdaySlot) {
        const int day = now.date().dayOfWeek(); // Monday 1 … Sunday 7
        // time3 has one character per day from Monday. With 1111100, Saturday is day 6 and reads
        // the 0 at position 5, so it is refused; days past the end of a shorter text are refused
        // too.
        if (day > t.time3.size()) return false;
        const QChar c = t.time3.at(day - 1);
        return c.isDigit() && c != QLatin1Char('0');
    }
    // A slot kind other than these two sets no limit.
    return true;
}

} // namespace

Admission admit(const members::Member& m, const QDateTime& now) {
    Admission a;
    const QDate today = now.date();
    // Filled in before the checks, so a refused Admission carries them as well. The checks below
    // stop at the first that fails, which decides the one reason shown.
    if (m.cardType) {
        a.counted = m.cardType->counted();
        a.validDays = m.cardType->days;
    }
    if (m.status == QStringLiteral("禁用")) {
        a.refusal = QStringLiteral("该会员的状态为不可用，不能登记！");
        return a;
    }
    // The expiry day is already refused: with expiry on 10 June the last visit is on the 9th. An
    // invalid date means no expiry.
    if (m.expires.isValid() && !(today < m.expires)) {
        a.refusal = QStringLiteral("该会员已经到期，请续费！");
        return a;
    }
    if (m.leaveToday && members::onLeave(m.leaveToday->from, m.leaveToday->to, today)) {
        a.refusal = QStringLiteral("该会员今天请假，不能登记！");
        return a;
    }
    // An early answer from the loaded member; the update in recordVisit has the final say.
    if (a.counted && m.remaining < 1) {
        a.refusal = QStringLiteral("该会员计次卡已经到期，不能登记！");
        return a;
    }
    if (m.cardType && !inSlot(*m.cardType, now)) {
        a.refusal = QStringLiteral("该会员卡不在有效时段内，不能登记！");
        return a;
    }
    return a;
}

QString memoText(const QString& reminders, const Admission& a, bool activated) {
    QString r = reminders;
    if (!a.admitted())
        r += kCrLf + a.refusal;
    else if (!activated)
        r += kCrLf + QStringLiteral("该会员还未开卡，首次登记时间为开卡时间。");
    // Tested after the appends, so a refusal without reminders still shows, below two line breaks.
    if (r.isEmpty()) return kCrLf.repeated(5) + QStringLiteral("无提醒内容");
    return kCrLf + r;
}

VisitResult recordVisit(db::DataModule& dm, const members::Member& m, const Admission& a, const QString& operatorName,
                        const QDateTime& now) {
    const QDate today = now.date();
    const QVariant card = m.card;
    db::Transaction tx(dm.mainADOC);
    VisitResult v;
    // Counting comes first and doubles as the check that the card exists: no row changed means no
    // such card.
    if (dm.run(kCountVisit, {{QStringLiteral("hykh"), card}}) == 0)
        throw core::Error(QStringLiteral("会员卡号不存在！"));
    // Two desks may both have seen one visit left; the condition in the update lets only one take
    // it. The throw leaves before the commit.
    if (a.counted && dm.run(kUseVisit, {{QStringLiteral("hykh"), card}}) == 0)
        throw core::Error(QStringLiteral("该会员计次卡已经到期，不能登记！"));
    {
        // The figures shown come from the stored row as the counting left it, never from
        // a member shown before another window or desk changed the counters.
        db::Statement st(dm.mainADOC, kCounters);
        st.bind(QStringLiteral("hykh"), card);
        if (!st.next()) throw core::Error(QStringLiteral("会员卡号不存在！"));
        // Read after the updates: a row that held 41 visits and 3 remaining gives 42 and 2 here.
        v.visits = st.value(0).toLongLong();
        v.remaining = st.value(1).toLongLong();
        v.opened = core::parseDate(st.value(2).toString());
        v.expires = core::parseDate(st.value(3).toString());
    }
    // Judged by the stored row, not by m, so a card opened at another desk since m was loaded is
    // not opened again.
    const bool firstUse = !v.opened.isValid();
    if (firstUse) {
        // First use: the card is opened today and runs for the type's valid days.
        dm.run(kOpen, {{QStringLiteral("kkrq"), today}, {QStringLiteral("hykh"), card}});
        v.opened = today;
        // With 0 valid days the stored expiry stays as it was read; otherwise it is replaced.
        if (a.validDays != 0) {
            // Opened on 1 March with 30 days, the card expires on 31 March. As admit refuses the
            // expiry day, it can be used on exactly 30 days, the first included.
            v.expires = today.addDays(a.validDays);
            dm.run(kExpiry, {{QStringLiteral("dqrq"), v.expires}, {QStringLiteral("hykh"), card}});
        }
    }
    // The visit row keeps the name and type as m has them, so later changes to the member do not
    // alter it.
    dm.run(kVisit, {{QStringLiteral("hykh"), card},
                    {QStringLiteral("hyxm"), m.name},
                    {QStringLiteral("hylx"), m.type},
                    {QStringLiteral("djsj"), core::dateTimeText(now)},
                    {QStringLiteral("czy"), operatorName}});
    // For a counted card at 42 visits with 2 left the entry reads 健身登记，累计刷卡 42次，剩余 2次.
    ops::logAction(dm, {QStringLiteral("健身登记"), m.card,
                        QStringLiteral("健身登记，累计刷卡 %1次").arg(v.visits) +
                            (a.counted ? QStringLiteral("，剩余 %1次").arg(v.remaining) : QString()) +
                            (firstUse ? QStringLiteral("，首次登记开卡") : QString()),
                        {}, {}, operatorName, now});
    // Called before the commit, so it runs while the transaction is still open and the new visit
    // is already inserted.
    rebuildVisits(dm, m.card);
    tx.commit();
    return v;
}

} // namespace frontdesk
