#pragma once
// Member leave (会员请假): a period in which a timed card is suspended. Registering a
// leave moves the card's expiry later by its length; ending it early (销假) moves the
// expiry back by the days not taken; deleting a leave not yet started takes its days
// back. A leave runs from its start day up to, not including, its end day: a leave
// from 03-01 to 03-31 is 30 days, and the member is back on the 31st.
#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataModule;
}

namespace members {

struct Member;

// The member as the leave windows show it.
struct LeaveMember {
    QString card, name, type, status;
    QString phone;  // 移动电话 ";" 固定电话
    QDate opened;   // 开卡日期; invalid: not yet opened
    QDate expiry;   // 到期日期; invalid: none
    bool loaded() const { return !card.isEmpty(); }
};
LeaveMember leaveMember(const members::Member& m);
// The member's row of 会员信息; nullopt when no member has the card.
std::optional<LeaveMember> readLeaveMember(db::DataModule& dm, const QString& card);

// Whole days from the start to the end (end − start).
inline int leaveDays(const QDate& from, const QDate& to) { return static_cast<int>(from.daysTo(to)); }
// The length as the entry window shows it: "30天".
QString leaveDaysText(const QDate& from, const QDate& to);
// Running on `day`: start ≤ day < end.
inline bool onLeave(const QDate& from, const QDate& to, const QDate& day) { return from <= day && day < to; }

struct LeaveRequest {
    LeaveMember member;
    QDate from, to;
    QString remark;
};

enum class LeaveRefusal { None, NoMember, EndBeforeStart, Overlap };
struct LeaveCheck {
    LeaveRefusal refusal = LeaveRefusal::None;
    QDate latestEnd; // Overlap: the member's latest leave end
    QString text() const;
};
// The refusals of a new leave, in their order: no member ("请选择会员！"), the end before
// the start, a start before the member's latest leave end (a new leave may start on
// the day the last one ends).
LeaveCheck checkLeave(db::DataModule& dm, const LeaveRequest& r);

struct LeaveSaved {
    long long id = 0;
    std::optional<QDate> newExpiry; // set when the card's expiry was moved
};
// Checks, stores the leave (registered `today`) and moves the stored expiry by the
// length when the card has one. One transaction; throws core::Error with the refusal's
// text, or the engine's.
LeaveSaved saveLeave(db::DataModule& dm, const LeaveRequest& r, const QString& operatorName, const QDate& today);

// One stored leave.
struct LeaveRow {
    long long id = 0;
    QString card;
    QDate from, to;
    bool movedExpiry = false; // registering it moved the card's expiry
};
std::optional<LeaveRow> readLeave(db::DataModule& dm, long long id);

// "假期结束时间已到，不能销假！" when the leave's end is today or earlier; else empty.
QString earlyEndRefusal(const LeaveRow& leave, const QDate& today);
// "销假时间不能小于开始时间！" for an early-end day before the start; else empty.
QString earlyEndDateRefusal(const LeaveRow& leave, const QDate& endDay);
// Sets the leave's end to `endDay` (later than planned extends it) and, when the leave
// had moved the expiry, moves the expiry by the change. One transaction; returns the new
// expiry when it changed. Throws core::Error for the refusals above or a leave gone.
std::optional<QDate> endLeaveEarly(db::DataModule& dm, long long id, const QDate& endDay, const QDate& today);

// "假期已经开始执行不能删除，请使用销假功能！" for a leave whose start is today or earlier.
QString deleteRefusal(const LeaveRow& leave, const QDate& today);
// Deletes a leave not yet started and, when it had moved the expiry, takes its length
// back. One transaction; returns the new expiry when it changed.
std::optional<QDate> deleteLeave(db::DataModule& dm, long long id, const QDate& today);

} // namespace members
