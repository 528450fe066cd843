#pragma once
// Check-in (健身登记): the admission rules, the reminder text of the confirmation window
// and the recording of a visit.
#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class DataModule;
}

namespace frontdesk {

// The member as the panel shows it: check-in works from these values.
struct PanelMember {
    QString card;
    QString name;
    QString type;
    QString status;
    QString opened;  // 开卡日期 label, empty when the card was never used
    QString expires; // 到期日期 label
    long long visits = 0;    // 累计刷卡
    long long remaining = 0; // 剩余次数
};

struct Admission {
    QString refusal;    // empty: admitted
    bool counted = false; // the card type limits visits by count (计次卡)
    int validDays = 0;    // 有效天数 of the card type (0: none, or no type)
    bool admitted() const { return refusal.isEmpty(); }
};

// The five rules in order; the first that fails gives the refusal.
Admission admit(db::DataModule& dm, const PanelMember& m, const QDateTime& now);

// Whether an event reminder (提醒类型, 提醒时间) is due on `today`.
bool eventDueToday(int type, const QString& when, const QDate& today);

// Whether this year's birthday (会员生日 "mm-dd"; "00-00" or empty: none) is today or within
// `leadDays` days ahead.
bool birthdayDue(const QString& birthday, const QDate& today, int leadDays);

// The end date of the member's current locker rental (the first 租用 row); invalid when none.
QDate rentedLockerEnd(db::DataModule& dm, const QString& card);

// The reminder lines of the confirmation window, each ended by CR LF: birthday, card
// expiry, locker and the event reminders due today.
QString reminderText(db::DataModule& dm, const QString& card, const QDate& today);

// What the confirmation window's memo shows: the reminders, the refusal or the
// first-use note, or "无提醒内容" a few lines down.
QString memoText(const QString& reminders, const Admission& a, const PanelMember& m);

struct VisitResult {
    long long visits = 0;
    long long remaining = 0;
    QString opened;  // the 开卡日期 label afterwards
    QString expires; // the 到期日期 label afterwards
};

// Records an admitted visit in one transaction: first-use activation, the 会员登记
// row with the operator, the counters, and the visits tab rebuilt.
VisitResult recordVisit(db::DataModule& dm, const PanelMember& m, const Admission& a, const QString& operatorName,
                        const QDateTime& now);

} // namespace frontdesk
