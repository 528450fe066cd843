#pragma once
// Check-in (健身登记): the admission rules, the memo of the confirmation window and the
// recording of a visit.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace members {
struct Member;
}

namespace frontdesk {


struct Admission {
    QString refusal;      // empty: admitted
    bool counted = false; // the card type limits visits by count (计次卡)
    int validDays = 0;    // 有效天数 of the card type (0: none, or no type)
    bool admitted() const { return refusal.isEmpty(); }
};

// The five rules in order on the member as the desk holds it (status, expiry, leave
// today, remaining count, time slot); the first that fails gives the refusal.
Admission admit(const members::Member& m, const QDateTime& now);

// What the confirmation window's memo shows: the reminders, the refusal or the
// first-use note, or "无提醒内容" a few lines down.
QString memoText(const QString& reminders, const Admission& a, bool activated);

struct VisitResult {
    long long visits = 0;    // 刷卡次数 afterwards
    long long remaining = 0; // 有效次数 afterwards
    QDate opened;            // 开卡日期 afterwards
    QDate expires;           // 到期日期 afterwards; invalid: none
};

// Records an admitted visit of `m` in one transaction: first-use activation, the
// 会员登记 row with the member's name and type and the operator, the counters counted on
// from the member's row as stored when the visit is written, and the visits tab
// rebuilt. Throws core::Error (nothing written) when the member is gone or the engine
// fails.
VisitResult recordVisit(db::DataModule& dm, const members::Member& m, const Admission& a, const QString& operatorName,
                        const QDateTime& now);

} // namespace frontdesk
