/*
 * Registers, ends early and deletes leaves while keeping the card's stored expiry in step with the
 * days of leave. The three writing functions share one pattern: open a transaction, check against
 * the stored rows, change the leave and the expiry, add the log line, and commit last, so an error
 * thrown on the way leaves the work uncommitted. The link between them is 顺延到期: saveLeave records
 * there whether the expiry was moved, and endLeaveEarly and deleteLeave touch the expiry only when
 * it is set. Lengths are signed day counts, positive to lengthen the card and negative to take
 * days back.
 */
#include "members/leave.h"

#include "core/datetext.h"
#include "core/errors.h"
#include "db/datamodule.h"
#include "db/statement.h"
#include "members/member.h"
#include "ops/actionlog.h"

namespace members {
namespace {

const QString kMember = QStringLiteral(
    "select [会员卡号],[会员姓名],[会员类型],[会员状态],[移动电话],[固定电话],[开卡日期],[到期日期] from [会员信息] "
    "where [会员卡号]=:hykh");
const QString kExpiry = QStringLiteral("select [到期日期] from [会员信息] where [会员卡号]=:hykh");
const QString kSetExpiry = QStringLiteral("update [会员信息] set [到期日期]=:dqrq where [会员卡号]=:hykh");
// Sorted so that the first row holds the latest end; checkLeave reads no further than that.
const QString kLatestEnd = QStringLiteral(
    "select [结束日期] from [会员请假] where [会员卡号]=:hykh order by [结束日期] DESC");
const QString kInsert = QStringLiteral(
    "insert into [会员请假] ([会员卡号],[会员姓名],[会员类型],[联系电话],[请假日期],[开始日期],[结束日期],[操作员],"
    "[备注],[顺延到期]) values(:hykh,:hyxm,:hylx,:lxdh,:qjrq,:ksrq,:jsrq,:czy,:bz,:sy)");
// readLeave takes these columns by position, so their order here and the indexes there must change
// together.
const QString kRead =
    QStringLiteral("select [编号],[会员卡号],[开始日期],[结束日期],[顺延到期] from [会员请假] where [编号]=:bh");
const QString kSetEnd = QStringLiteral("update [会员请假] set [结束日期]=:jsrq where [编号]=:bh");
const QString kDelete = QStringLiteral("delete from [会员请假] where [编号]=:bh");

// The separator is always there, so a member without either number gets ";" and not an empty text.
QString phoneOf(const QString& mobile, const QString& fixed) { return mobile + QStringLiteral(";") + fixed; }

// Asks the database rather than the LeaveMember a caller holds, whose expiry may have been changed
// since it was read.
QDate storedExpiry(db::DataModule& dm, const QString& card) {
    return core::parseDate(db::scalar(dm.mainADOC, kExpiry, {{QStringLiteral("hykh"), card}}).toString());
}

// Moves the stored expiry by `days` when the card has one; the new expiry, if any.
std::optional<QDate> moveExpiry(db::DataModule& dm, const QString& card, int days) {
    // Reads and then writes the expiry, so it belongs inside the caller's transaction. A negative
    // `days` moves it earlier: 06-30 with 30 days becomes 07-30, and with -20 days 06-10.
    const QDate expiry = storedExpiry(dm, card);
    if (!expiry.isValid()) return std::nullopt;
    const QDate moved = expiry.addDays(days);
    dm.run(kSetExpiry, {{QStringLiteral("dqrq"), moved}, {QStringLiteral("hykh"), card}});
    return moved;
}

// "到期日期 旧 → 新" after moveExpiry moved it by `days`; empty when the card has no expiry.
QString expiryChange(const std::optional<QDate>& moved, int days) {
    if (!moved) return {};
    // The old date is not passed in but worked back from the new one, so `days` must be the same
    // signed number moveExpiry was given: 07-30 with 30 days gives the old date 06-30.
    return QStringLiteral("；") +
           ops::changed(QStringLiteral("到期日期"), core::dateText(moved->addDays(-days)), core::dateText(*moved));
}

QString periodText(const QDate& from, const QDate& to) {
    return core::dateText(from) + QStringLiteral(" 至 ") + core::dateText(to);
}

// Turns a missing row into an error, so that a leave deleted in the meantime stops the caller
// before its first write.
LeaveRow requireLeave(db::DataModule& dm, long long id) {
    const std::optional<LeaveRow> row = readLeave(dm, id);
    if (!row) throw core::Error(QStringLiteral("该请假记录已被删除！"));
    return *row;
}

} // namespace

// Filled by position: the values must stay in the order in which LeaveMember declares its fields.
LeaveMember leaveMember(const members::Member& m) {
    return {m.card, m.name, m.type, m.status, phoneOf(m.mobile, m.phone), m.opened, m.expires};
}

std::optional<LeaveMember> readLeaveMember(db::DataModule& dm, const QString& card) {
    db::Statement st(dm.mainADOC, kMember);
    st.bind(QStringLiteral("hykh"), card);
    if (!st.next()) return std::nullopt;
    LeaveMember m;
    m.card = st.value(0).toString();
    m.name = st.value(1).toString();
    m.type = st.value(2).toString();
    m.status = st.value(3).toString();
    m.phone = phoneOf(st.value(4).toString(), st.value(5).toString());
    m.opened = core::parseDate(st.value(6).toString());
    m.expiry = core::parseDate(st.value(7).toString());
    return m;
}

QString leaveDaysText(const QDate& from, const QDate& to) {
    return QString::number(leaveDays(from, to)) + QStringLiteral("天");
}

// Overlap also reads latestEnd, which checkLeave sets together with that refusal. Without a
// refusal the text is empty.
QString LeaveCheck::text() const {
    switch (refusal) {
    case LeaveRefusal::NoMember: return QStringLiteral("请选择会员！");
    case LeaveRefusal::EndBeforeStart: return QStringLiteral("开始时间不能大于结束时间！");
    case LeaveRefusal::Overlap:
        return QStringLiteral("该会员的假期还没完，在假期内不能重复请假。\n该会员的请假到期时间为：") +
               core::dateText(latestEnd) + QStringLiteral("！");
    case LeaveRefusal::None: break;
    }
    return {};
}

LeaveCheck checkLeave(db::DataModule& dm, const LeaveRequest& r) {
    LeaveCheck c;
    if (!r.member.loaded()) {
        c.refusal = LeaveRefusal::NoMember;
        return c;
    }
    // Equal days pass: such a leave has a length of 0 days and moves the expiry by nothing.
    if (r.to < r.from) {
        c.refusal = LeaveRefusal::EndBeforeStart;
        return c;
    }
    db::Statement st(dm.mainADOC, kLatestEnd);
    st.bind(QStringLiteral("hykh"), r.member.card);
    if (st.next()) {
        const QDate latest = core::parseDate(st.value(0).toString());
        // With a latest end of 03-31, a start on 03-30 is refused and one on 03-31 passes. As only
        // the latest end is compared, a leave lying wholly before one already stored for later is
        // refused too.
        if (latest.isValid() && latest > r.from) {
            c.refusal = LeaveRefusal::Overlap;
            c.latestEnd = latest;
        }
    }
    return c;
}

LeaveSaved saveLeave(db::DataModule& dm, const LeaveRequest& r, const QString& operatorName, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    // Checked inside the transaction, so the answer rests on the leaves stored at the time of
    // saving, whatever an earlier check of the same request said.
    const LeaveCheck check = checkLeave(dm, r);
    if (check.refusal != LeaveRefusal::None) throw core::Error(check.text());
    // The card's expiry as stored now; a card not yet opened has none and keeps none.
    const bool moves = storedExpiry(dm, r.member.card).isValid();
    // `moves` goes into the row as 顺延到期. If the card gets an expiry later on, ending or deleting
    // this leave still won't take days from it that were never added.
    dm.run(kInsert, {{QStringLiteral("hykh"), r.member.card},
                     {QStringLiteral("hyxm"), r.member.name},
                     {QStringLiteral("hylx"), r.member.type},
                     {QStringLiteral("lxdh"), r.member.phone},
                     {QStringLiteral("qjrq"), today},
                     {QStringLiteral("ksrq"), r.from},
                     {QStringLiteral("jsrq"), r.to},
                     {QStringLiteral("czy"), operatorName},
                     {QStringLiteral("bz"), r.remark.trimmed()},
                     {QStringLiteral("sy"), moves}});
    LeaveSaved saved;
    // Read before the log line is written, because a further insert on the same connection could
    // replace the number.
    saved.id = dm.mainADOC.insertedId();
    const int days = leaveDays(r.from, r.to);
    if (moves) saved.newExpiry = moveExpiry(dm, r.member.card, days);
    // Logged before the commit, so the leave, the new expiry and the log line are stored together
    // or not at all. Without an expiry, expiryChange adds nothing to the text.
    ops::logAction(dm, {QStringLiteral("会员请假"), r.member.card,
                        QStringLiteral("请假 %1（%2）").arg(periodText(r.from, r.to), leaveDaysText(r.from, r.to)) +
                            expiryChange(saved.newExpiry, days),
                        {}, {}, operatorName, {}});
    tx.commit();
    return saved;
}

std::optional<LeaveRow> readLeave(db::DataModule& dm, long long id) {
    db::Statement st(dm.mainADOC, kRead);
    st.bind(QStringLiteral("bh"), id);
    if (!st.next()) return std::nullopt;
    // A null 顺延到期 reads as 0, so that leave counts as one that never moved the expiry.
    return LeaveRow{st.value(0).toLongLong(), st.value(1).toString(), core::parseDate(st.value(2).toString()),
                    core::parseDate(st.value(3).toString()), st.value(4).toLongLong() != 0};
}

QString earlyEndRefusal(const LeaveRow& leave, const QDate& today) {
    // The end day is no longer part of the leave, so one that ends today has already run its full
    // length.
    return leave.to <= today ? QStringLiteral("假期结束时间已到，不能销假！") : QString();
}

QString earlyEndDateRefusal(const LeaveRow& leave, const QDate& endDay) {
    // Ending on the start day itself is allowed and cuts the leave to 0 days, which gives back its
    // whole length.
    return endDay < leave.from ? QStringLiteral("销假时间不能小于开始时间！") : QString();
}

std::optional<QDate> endLeaveEarly(db::DataModule& dm, long long id, const QDate& endDay, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    const LeaveRow leave = requireLeave(dm, id);
    QString refusal = earlyEndRefusal(leave, today);
    if (refusal.isEmpty()) refusal = earlyEndDateRefusal(leave, endDay);
    if (!refusal.isEmpty()) throw core::Error(refusal);
    dm.run(kSetEnd, {{QStringLiteral("jsrq"), endDay}, {QStringLiteral("bh"), id}});
    // `leave` was read before the update and still has the planned end. For 03-01 to 03-31 ended
    // on 03-11 this is -20, and the expiry moves 20 days earlier; an end on 04-05 gives +5 and
    // moves it later.
    const int days = -leaveDays(endDay, leave.to);
    std::optional<QDate> expiry;
    if (leave.movedExpiry) expiry = moveExpiry(dm, leave.card, days);
    ops::logAction(dm, {QStringLiteral("会员销假"), leave.card,
                        QStringLiteral("销假，") +
                            ops::changed(QStringLiteral("结束日期"), core::dateText(leave.to), core::dateText(endDay)) +
                            expiryChange(expiry, days),
                        {}, {}, {}, {}});
    tx.commit();
    return expiry;
}

QString deleteRefusal(const LeaveRow& leave, const QDate& today) {
    // A leave starting today counts as begun and has to go through endLeaveEarly.
    return leave.from <= today ? QStringLiteral("假期已经开始执行不能删除，请使用销假功能！") : QString();
}

std::optional<QDate> deleteLeave(db::DataModule& dm, long long id, const QDate& today) {
    db::Transaction tx(dm.mainADOC);
    const LeaveRow leave = requireLeave(dm, id);
    const QString refusal = deleteRefusal(leave, today);
    if (!refusal.isEmpty()) throw core::Error(refusal);
    // The whole length with its sign turned: 03-01 to 03-31 gives -30, undoing what saveLeave
    // added.
    const int days = -leaveDays(leave.from, leave.to);
    std::optional<QDate> expiry;
    if (leave.movedExpiry) expiry = moveExpiry(dm, leave.card, days);
    // The log line below takes its card and period from `leave`, which was read before the row
    // goes.
    dm.run(kDelete, {{QStringLiteral("bh"), id}});
    ops::logAction(dm, {QStringLiteral("删除请假"), leave.card,
                        QStringLiteral("删除请假 ") + periodText(leave.from, leave.to) + expiryChange(expiry, days), {},
                        {}, {}, {}});
    tx.commit();
    return expiry;
}

} // namespace members
